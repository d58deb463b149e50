// Seam, GDI: device contexts, bitmaps and DIB bits, palettes, fonts and text extents.
#pragma once

#include "base.h"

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

// BITMAPFILEHEADER is packed: 14 bytes, written byte by byte rather than as a record.
inline constexpr uint32_t kBitmapFileHeaderSize = 14;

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
// The version every LOGPALETTE carries.
inline constexpr uint16_t kLogPaletteVersion = 0x300;

// SIZE.
struct TextExtent {
    int32_t cx;
    int32_t cy;
};

// ---- numbers ------------------------------------------------------------------------

// GetDeviceCaps indices.
enum : int {
    kHorzRes = 8,
    kVertRes = 10,
    kBitsPixel = 12,
    kPlanes = 14,
    kNumColors = 24,
    kSizePalette = 104,
};

// Compressions (BI_*).
enum : uint32_t {
    kBiRgb = 0,
    kBiRle8 = 1,
    kBiRle4 = 2,
    kBiBitfields = 3,
};

// SRCCOPY, DIB_RGB_COLORS, and the stock DEFAULT_PALETTE.
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kDibRgbColors = 0;
inline constexpr int kDefaultPalette = 15;

// ---- device contexts and their capabilities -----------------------------------------

// CreateDCA(driver, no device, no output, no mode data).
HDC CreateDCA(const char* driver);
HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);

// ---- objects and bitmaps ------------------------------------------------------------

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Puts a bitmap (into a memory context) or a font (into any context) into dc; the object
// of that kind it replaces, or null on failure.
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

// ---- text -----------------------------------------------------------------------------

// The extent of length characters of text in the font selected into dc (the context's
// own font until another is selected).
bool GetTextExtentPointA(HDC dc, const char* text, int length, TextExtent* size);
// The same for length UTF-16 units.
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int length, TextExtent* size);

} // namespace qv::sys
