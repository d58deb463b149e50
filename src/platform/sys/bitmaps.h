// Seam: GDI devices, bitmaps and palettes, movable memory blocks, file writing.
#pragma once

#include "types.h"

namespace qv::sys {

// ---- records, with their Win32 layouts --------------------------------------------

// BITMAPINFOHEADER.
struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");

// BITMAP, as GetObjectA describes a bitmap.
struct BitmapRecord {
    int32_t bmType;
    int32_t bmWidth;
    int32_t bmHeight;
    int32_t bmWidthBytes;
    uint16_t bmPlanes;
    uint16_t bmBitsPixel;
    void* bmBits;
};

// PALETTEENTRY, and the fixed start of LOGPALETTE (its entries follow it).
struct PaletteEntry {
    uint8_t peRed;
    uint8_t peGreen;
    uint8_t peBlue;
    uint8_t peFlags;
};
struct LogPaletteHeader {
    uint16_t palVersion;
    uint16_t palNumEntries;
};

// ---- constants --------------------------------------------------------------------

inline constexpr uint32_t kGmemMoveable = 0x0002;
inline constexpr uint32_t kGmemZeroInit = 0x0040;
inline constexpr uint32_t kGhnd = kGmemMoveable | kGmemZeroInit;

inline constexpr int kHorzRes = 8;
inline constexpr int kVertRes = 10;
inline constexpr int kBitsPixel = 12;
inline constexpr int kPlanes = 14;
inline constexpr int kNumColors = 24;
inline constexpr int kSizePalette = 104;

inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kDibRgbColors = 0;
inline constexpr int kDefaultPalette = 15;

inline constexpr uint32_t kGenericWrite = 0x40000000;
inline constexpr uint32_t kCreateAlways = 2;

// ---- movable memory blocks ----------------------------------------------------------

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes);
// The block's bytes, or null; every successful lock needs its GlobalUnlock.
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 for a handle that names no block.
size_t GlobalSize(HGLOBAL block);
// The block resized (and possibly moved: use the handle returned); null on failure,
// and the old block is then still valid.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags);
// Null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// ---- device contexts and their capabilities -----------------------------------------

// CreateDCA(driver, no device, no output, no mode data).
HDC CreateDCA(const char* driver);
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

// ---- bitmaps --------------------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// The object replaced, or null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, uint32_t rop);
bool DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
// Fills the record (sizeof(BitmapRecord) bytes); the bytes stored, 0 on failure.
int GetObjectA(HBITMAP bitmap, BitmapRecord* record);
// info starts with the header, and room for the colour table follows it. Without bits
// only the header (and colour table) is completed and the result is non-zero on
// success; with bits the colour table and the rows are written and the result is the
// number of rows written. 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startRow, uint32_t rows, void* bits,
              BitmapInfoHeader* info, uint32_t usage);

// ---- palettes -------------------------------------------------------------------------

// Entries written; 0 on failure.
uint32_t GetSystemPaletteEntries(HDC dc, uint32_t start, uint32_t count, PaletteEntry* entries);
// record is followed by record->palNumEntries entries.
HPALETTE CreatePalette(const LogPaletteHeader* record);
// The palette replaced, or null on failure.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
// Entries mapped, or all ones (GDI_ERROR) on failure.
uint32_t RealizePalette(HDC dc);

// ---- file writing ---------------------------------------------------------------------

using FileHandle = void*;
// INVALID_HANDLE_VALUE.
inline FileHandle InvalidFile() {
    return reinterpret_cast<FileHandle>(static_cast<intptr_t>(-1));
}

// CreateFileA(name, access, no sharing, no security, disposition, FILE_ATTRIBUTE_NORMAL,
// no template). InvalidFile() on failure.
FileHandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t creationDisposition);
// False on failure; *written receives the bytes written (fewer than asked: a short write).
bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written);
bool CloseHandle(FileHandle file);

} // namespace qv::sys
