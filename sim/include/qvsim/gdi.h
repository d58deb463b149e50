// The simulated platform's control interface, GDI: the display, its palettes, fonts and
// their text metrics, and what device contexts were left holding.
#pragma once

#include "world.h"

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

// ---- fonts and text metrics -----------------------------------------------------------
//
// Every device context starts with its own font selected, the stock system font, and
// SelectObject puts any font into any context. GetTextExtentPointA measures in the font
// selected: a text given an extent for that font measures as that, any other text
// charWidth per byte by lineHeight. GetTextExtentPoint32W measures UTF-16 text the same
// way, charWidth per unit; its extents are given as the text in the ANSI code page (the
// conversion of MultiByteToWideChar, read back).

// The system font's metrics: by default 7 by 16.
void SetTextMetrics(int charWidth, int lineHeight);
void SetTextExtent(const std::string& text, int cx, int cy);
// Every other font measures by its typeface (without regard to case) and point size: by
// default 6 by 13, as the dialog manager's and a test's fonts of that face and size do.
void SetFontMetrics(const std::string& face, int pointSize, int charWidth, int lineHeight);
void SetFontTextExtent(const std::string& face, int pointSize, const std::string& text, int cx,
                       int cy);
// A new font, a GDI object until DeleteObject.
sys::HFONT MakeFont(const std::string& face, int pointSize);

// Device contexts that were released or deleted while a font other than their own was
// still selected into them.
long DcsLeftWithForeignFont();

} // namespace qv::sim
