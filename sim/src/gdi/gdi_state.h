// Only the simulation: the state of GDI (the display, the objects, what each device
// context has selected, the fonts' metrics), shared by its files.
#pragma once

#include "../handle_table.h"
#include "../user/window_table.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qv::sim {

enum class ObjectKind { Bitmap, Palette, Font };

struct GdiObject {
    ObjectKind kind;
    bool stock;
    // Bitmaps: size, format and pixels (0x00RRGGBB), and the device context holding it.
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint32_t> pixels;
    sys::HDC selectedIn = nullptr;
    // Palettes.
    std::vector<sys::PaletteEntry> entries;
    // Fonts: what their metrics are looked up by.
    std::string face;
    int pointSize = 0;
};

inline GdiObject MakeObject(ObjectKind kind, bool stock) {
    GdiObject object;
    object.kind = kind;
    object.stock = stock;
    return object;
}

struct DcSelection {
    sys::HGDIOBJ bitmap; // memory contexts only
    sys::HPALETTE palette;
    sys::HGDIOBJ font;
};

// How a font measures: a text given an extent measures as that, any other charWidth per
// byte by lineHeight.
struct TextMetrics {
    int charWidth;
    int lineHeight;
    std::map<std::string, sys::TextExtent> extents;
};

// Fonts other than the system font, by typeface (without regard to case) and point size.
using FontKey = std::pair<std::string, int>;

struct GdiState {
    GdiState();

    DisplaySpec display;
    std::vector<uint32_t> displayPixels; // row by row; empty while all black
    std::vector<sys::PaletteEntry> systemPalette;
    bool sizeImageCompleted = true;
    HandleTable<GdiObject, HandleKind::GdiObject> objects;
    sys::HPALETTE defaultPalette; // the stock objects, made first
    sys::HBITMAP defaultBitmap;
    sys::HGDIOBJ systemFont; // every context's own font
    std::map<sys::HDC, DcSelection> selections;
    TextMetrics systemMetrics{7, 16, {}};
    std::map<FontKey, TextMetrics> fontMetrics;
};

GdiState& Gdi();

// The live object of that handle, or null; of that kind, or null.
GdiObject* FindObject(const void* handle);
GdiObject* FindBitmap(const void* handle);
GdiObject* FindPalette(const void* handle);
GdiObject* FindFont(const void* handle);
// A new object, a GDI object until DeleteObject.
sys::HGDIOBJ NewObject(GdiObject object);
sys::HPALETTE DefaultPalette();
// What a live device context has selected; made on first use.
DcSelection& SelectionOf(sys::HDC dc);
// A context that draws from the display (not a memory context).
bool IsDisplayKind(DcKind kind);
// A context being released: the bitmap selected into it is free again.
void ForgetSelections(sys::HDC dc);
// The contexts released or deleted with a selection that `foreign` finds in them.
long DcsLeftWith(bool (*foreign)(const DcSelection& selection));

// The 20 static colours of the stock DEFAULT_PALETTE.
const std::vector<sys::PaletteEntry>& StaticColours();
// The metrics a font measures with.
TextMetrics& MetricsOf(const GdiObject& font);
// A pixel of the display; black outside it.
uint32_t DisplayPixelAt(int x, int y);

} // namespace qv::sim
