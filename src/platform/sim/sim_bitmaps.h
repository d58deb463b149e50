// Simulation control: the bitmaps family (the display and its pixels, GDI objects and
// their selection, movable memory blocks, the file table that file writes go to).
#pragma once

#include "../sys.h"

#include <optional>
#include <string>
#include <vector>

namespace qv::sim {

// ---- the display -------------------------------------------------------------------

// The display that CreateDCA("DISPLAY") and GetDC(nullptr) draw from. By default
// 1280 × 1024 at 32 bits per pixel with no palette (SIZEPALETTE 0, NUMCOLORS -1), as Wine
// reports under Xvfb.
struct DisplaySpec {
    int width = 1280;
    int height = 1024;
    int bitsPerPixel = 32;
    int sizePalette = 0;
    int numColors = -1;
};
// Sets the display and paints it black.
void SetDisplay(const DisplaySpec& spec);
// Paints a rectangle of the display (clipped to it) with a colour 0x00RRGGBB.
void FillDisplay(const sys::Rect& rect, uint32_t rgb);

// The system palette that GetSystemPaletteEntries reads. By default 256 entries, entry i
// being red i, green 255 - i, blue (i × 37) mod 256.
void SetSystemPalette(const std::vector<sys::PaletteEntry>& entries);
const std::vector<sys::PaletteEntry>& SystemPalette();
// The entries of the stock DEFAULT_PALETTE (the 20 static colours).
const std::vector<sys::PaletteEntry>& DefaultPaletteEntries();

// Whether GetDIBits without a bits buffer fills in biSizeImage, as Windows and Wine do
// (the default); off, it leaves biSizeImage at 0, which the platform may.
void SetDibSizeImageCompleted(bool completed);

// Device contexts that were released or deleted while a palette other than the stock
// default palette was still selected into them.
long DcsLeftWithForeignPalette();

// ---- movable memory blocks ----------------------------------------------------------

// The lock count of a live block, or -1 when the handle names none.
int GlobalLockCount(HGLOBAL block);

// ---- the file table -----------------------------------------------------------------

// Files that CreateFileA and WriteFile work on, by exact name; empty at Reset.
void PutDiskFile(const std::string& name, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> DiskFile(const std::string& name);

struct FileOpenRequest {
    std::string name;
    uint32_t desiredAccess;
    uint32_t creationDisposition;
};
const std::vector<FileOpenRequest>& FileOpenRequests();
// The byte count each WriteFile call asked for, in order. A WriteFile fault is a short
// write: half the bytes (rounded down) are written and reported.
const std::vector<uint32_t>& WriteRequests();

} // namespace qv::sim
