// Only Win32 calls: GDI devices, bitmaps and palettes, movable memory blocks, file writing.
#include <windows.h>

#include "../sys.h"

#include <cstddef>

// Hands GDI, global memory and file output calls on to the Win32 functions of the same names,
// turning BOOL answers into bool. Records declared by the seam go to the system by pointer cast,
// without copying, so these compile-time checks are what keeps the casts correct. The leading ::
// in the bodies matters: without it a wrapper would find itself and recurse. A capture typically
// runs from a device context through a compatible bitmap, SelectObject and BitBlt to GetDIBits
// into a locked global block.
static_assert(sizeof(BITMAPINFOHEADER) == sizeof(qv::sys::BitmapInfoHeader) &&
                  offsetof(BITMAPINFOHEADER, biSizeImage) ==
                      offsetof(qv::sys::BitmapInfoHeader, biSizeImage) &&
                  offsetof(BITMAPINFOHEADER, biClrUsed) ==
                      offsetof(qv::sys::BitmapInfoHeader, biClrUsed),
              "BITMAPINFOHEADER layout");
// GetObjectA below passes sizeof(BITMAP) with a pointer to a BitmapRecord, so a smaller record
// would be written past its end.
static_assert(sizeof(BITMAP) == sizeof(qv::sys::BitmapRecord) &&
                  offsetof(BITMAP, bmBitsPixel) == offsetof(qv::sys::BitmapRecord, bmBitsPixel),
              "BITMAP layout");
static_assert(sizeof(PALETTEENTRY) == sizeof(qv::sys::PaletteEntry), "PALETTEENTRY layout");
// The header must end exactly where the entries begin, because callers lay the palette entries
// directly behind it.
static_assert(offsetof(LOGPALETTE, palPalEntry) == sizeof(qv::sys::LogPaletteHeader),
              "LOGPALETTE layout");
static_assert(qv::sys::kGhnd == GHND && qv::sys::kSrcCopy == SRCCOPY &&
                  qv::sys::kDefaultPalette == DEFAULT_PALETTE &&
                  qv::sys::kSizePalette == SIZEPALETTE && qv::sys::kNumColors == NUMCOLORS &&
                  qv::sys::kHorzRes == HORZRES && qv::sys::kVertRes == VERTRES &&
                  qv::sys::kGenericWrite == GENERIC_WRITE &&
                  qv::sys::kCreateAlways == CREATE_ALWAYS,
              "constants");

namespace qv::sys {

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes) {
    return ::GlobalAlloc(flags, bytes);
}
void* GlobalLock(HGLOBAL block) {
    return ::GlobalLock(block);
}
// False is also the normal answer when the last lock goes: after two GlobalLock calls the first
// unlock gives true and the second false.
bool GlobalUnlock(HGLOBAL block) {
    return ::GlobalUnlock(block) != 0;
}
size_t GlobalSize(HGLOBAL block) {
    return ::GlobalSize(block);
}
// On failure the answer is null and the old block stays valid, so keep the old handle until the
// result has been checked.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags) {
    return ::GlobalReAlloc(block, bytes, flags);
}
// Null means success; a block that could not be freed comes back as its own handle.
HGLOBAL GlobalFree(HGLOBAL block) {
    return ::GlobalFree(block);
}

HDC CreateDCA(const char* driver) {
    return ::CreateDCA(driver, nullptr, nullptr, nullptr);
}
HDC CreateCompatibleDC(HDC dc) {
    return ::CreateCompatibleDC(dc);
}
bool DeleteDC(HDC dc) {
    return ::DeleteDC(dc) != 0;
}
int GetDeviceCaps(HDC dc, int index) {
    return ::GetDeviceCaps(dc, index);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    return ::CreateCompatibleBitmap(dc, width, height);
}
// Returns the object selected before, which has to be selected again before the new one is
// deleted.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return ::SelectObject(dc, object);
}
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, uint32_t rop) {
    return ::BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop) != 0;
}
bool DeleteObject(HGDIOBJ object) {
    return ::DeleteObject(object) != 0;
}
HGDIOBJ GetStockObject(int index) {
    return ::GetStockObject(index);
}
int GetObjectA(HBITMAP bitmap, BitmapRecord* record) {
    return ::GetObjectA(bitmap, sizeof(BITMAP), record);
}
// Null bits ask only for the bitmap's description in info. With a colour table format, GDI writes
// the table behind the header, so info must then point into a block with room for it.
int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startRow, uint32_t rows, void* bits,
              BitmapInfoHeader* info, uint32_t usage) {
    return ::GetDIBits(dc, bitmap, startRow, rows, bits, reinterpret_cast<BITMAPINFO*>(info),
                       usage);
}

uint32_t GetSystemPaletteEntries(HDC dc, uint32_t start, uint32_t count, PaletteEntry* entries) {
    return ::GetSystemPaletteEntries(dc, start, count, reinterpret_cast<PALETTEENTRY*>(entries));
}
HPALETTE CreatePalette(const LogPaletteHeader* record) {
    return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(record));
}
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground) {
    return ::SelectPalette(dc, palette, forceBackground ? TRUE : FALSE);
}
uint32_t RealizePalette(HDC dc) {
    return ::RealizePalette(dc);
}

// Share mode 0 keeps others from opening the file until the handle is closed. Failure gives
// INVALID_HANDLE_VALUE, not null.
FileHandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t creationDisposition) {
    return ::CreateFileA(fileName, desiredAccess, 0, nullptr, creationDisposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}
// The count goes through a local because DWORD is unsigned long, a different type from uint32_t.
// It is stored on failure too, so written must not be null.
bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written) {
    DWORD count = 0;
    BOOL ok = ::WriteFile(file, data, bytes, &count, nullptr);
    *written = count;
    return ok != 0;
}
bool CloseHandle(FileHandle file) {
    return ::CloseHandle(file) != 0;
}

} // namespace qv::sys
