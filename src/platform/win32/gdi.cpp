// Only Win32 calls: GDI devices, bitmaps and palettes, text extents.
#include <windows.h>

#include "sys/calls.h"
#include "sys/gdi.h"

#include <cstddef>
#include <type_traits>

// The test asks for the identical type, not just one of equal size. The wrappers below pass their
// handles on without a cast, which works only while seam and Win32 handle types agree.
static_assert(std::is_same<HFONT, qv::sys::HFONT>::value, "HFONT");

// GetDIBits casts the seam's header to BITMAPINFO, so the API reads and writes it by Win32
// offsets. The two offsets catch a shifted field that an equal total size would hide.
static_assert(sizeof(BITMAPINFOHEADER) == sizeof(qv::sys::BitmapInfoHeader) &&
                  offsetof(BITMAPINFOHEADER, biSizeImage) ==
                      offsetof(qv::sys::BitmapInfoHeader, biSizeImage) &&
                  offsetof(BITMAPINFOHEADER, biClrUsed) ==
                      offsetof(qv::sys::BitmapInfoHeader, biClrUsed),
              "BITMAPINFOHEADER layout");
static_assert(sizeof(BITMAPFILEHEADER) == qv::sys::kBitmapFileHeaderSize, "BITMAPFILEHEADER");
// GetObjectA tells the API it may write sizeof(BITMAP) bytes into a BitmapRecord; a smaller seam
// record would be overrun.
static_assert(sizeof(BITMAP) == sizeof(qv::sys::BitmapRecord) &&
                  offsetof(BITMAP, bmBitsPixel) == offsetof(qv::sys::BitmapRecord, bmBitsPixel),
              "BITMAP layout");
static_assert(sizeof(PALETTEENTRY) == sizeof(qv::sys::PaletteEntry), "PALETTEENTRY layout");
// The offset of the first entry is compared, not the size, because LOGPALETTE already includes one
// entry: its header takes 4 bytes, the whole struct 8.
static_assert(offsetof(LOGPALETTE, palPalEntry) == sizeof(qv::sys::LogPaletteHeader),
              "LOGPALETTE layout");
static_assert(sizeof(SIZE) == sizeof(qv::sys::TextExtent), "SIZE layout");
// GetDeviceCaps forwards its index untranslated, so each seam number has to equal the Win32 one.
static_assert(qv::sys::kHorzRes == HORZRES && qv::sys::kVertRes == VERTRES &&
                  qv::sys::kBitsPixel == BITSPIXEL && qv::sys::kPlanes == PLANES &&
                  qv::sys::kNumColors == NUMCOLORS && qv::sys::kSizePalette == SIZEPALETTE,
              "device capabilities");
static_assert(qv::sys::kBiRgb == BI_RGB && qv::sys::kBiRle8 == BI_RLE8 &&
                  qv::sys::kBiRle4 == BI_RLE4 && qv::sys::kBiBitfields == BI_BITFIELDS,
              "compressions");
static_assert(qv::sys::kGdiError == GDI_ERROR, "GDI_ERROR");
static_assert(qv::sys::kSrcCopy == SRCCOPY && qv::sys::kDibRgbColors == DIB_RGB_COLORS &&
                  qv::sys::kDefaultPalette == DEFAULT_PALETTE,
              "GDI numbers");

namespace qv::sys {

// The context is owned by the caller and ends with DeleteDC; ReleaseDC is only for contexts from
// GetDC.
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
// Returns the object that was selected before. Keep it and select it back before deleting the new
// object or the context.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    return ::SelectObject(dc, object);
}
bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, uint32_t rop) {
    return ::BitBlt(destination, x, y, width, height, source, sourceX, sourceY, rop) != 0;
}
// An object still selected into a device context must be deselected first.
bool DeleteObject(HGDIOBJ object) {
    return ::DeleteObject(object) != 0;
}
HGDIOBJ GetStockObject(int index) {
    return ::GetStockObject(index);
}
int GetObjectA(HBITMAP bitmap, BitmapRecord* record) {
    return ::GetObjectA(bitmap, sizeof(BITMAP), record);
}
// With null bits the API only fills in *info. When a colour table is asked for, it is written
// right behind the header, so the caller's buffer must have room there. The bitmap must not be
// selected into a context during the call.
int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startRow, uint32_t rows, void* bits,
              BitmapInfoHeader* info, uint32_t usage) {
    return ::GetDIBits(dc, bitmap, startRow, rows, bits, reinterpret_cast<BITMAPINFO*>(info),
                       usage);
}

uint32_t GetSystemPaletteEntries(HDC dc, uint32_t start, uint32_t count, PaletteEntry* entries) {
    return ::GetSystemPaletteEntries(dc, start, count, reinterpret_cast<PALETTEENTRY*>(entries));
}
// The cast makes the API read palette entries directly behind the header, as many as the header
// counts, so both must lie in one contiguous buffer.
HPALETTE CreatePalette(const LogPaletteHeader* record) {
    return ::CreatePalette(reinterpret_cast<const LOGPALETTE*>(record));
}
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground) {
    return ::SelectPalette(dc, palette, forceBackground ? TRUE : FALSE);
}
// Acts on the palette last selected with SelectPalette, so that call comes first; kGdiError
// signals failure.
uint32_t RealizePalette(HDC dc) {
    return ::RealizePalette(dc);
}

bool GetTextExtentPointA(HDC dc, const char* text, int length, TextExtent* size) {
    return ::GetTextExtentPointA(dc, text, length, reinterpret_cast<SIZE*>(size)) != 0;
}

// Here length counts UTF-16 units, so a surrogate pair counts as 2. The cast needs wchar_t to be
// as wide as char16_t.
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int length, TextExtent* size) {
    return ::GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(text), length,
                                   reinterpret_cast<SIZE*>(size)) != 0;
}

} // namespace qv::sys
