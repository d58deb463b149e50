// Only the simulation: the display and its pixels, bitmaps, palettes, fonts and their
// text metrics, what device contexts have selected, and the GDI operations of window
// capture and of measuring text.
#include "handle_table.h"
#include "window_table.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <utility>

namespace qv::sim {

namespace {

// Keeps a simulated display as an array of pixels and answers GDI calls about it from one
// GdiState. Bitmaps, palettes and fonts live in one handle table, and a separate map records what
// each device context has selected. For a capture, display pixels go through BitBlt into the
// bitmap selected in a memory context, and GetDIBits turns that bitmap into DIB rows once it is
// out of the context. Text is measured from metrics set beforehand for the selected font.
// Selection records outlive their contexts, so a palette or font not put back can still be
// counted.
enum class ObjectKind { Bitmap, Palette, Font };

// One record serves all three kinds, and kind tells which of the fields below mean anything. Reach
// it through FindBitmap, FindPalette or FindFont, which check the kind first.
struct GdiObject {
    ObjectKind kind;
    // A stock object is neither deleted nor counted as a resource, and selecting it is exempt from
    // simulated failures.
    bool stock;
    // Bitmaps: size, format and pixels (0x00RRGGBB), and the device context holding it.
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint32_t> pixels;
    // Set only for bitmaps that are not stock, since the stock bitmap sits in many contexts at
    // once. It may name a context that has since gone, so readers also ask FindDc.
    sys::HDC selectedIn = nullptr;
    // Palettes.
    std::vector<sys::PaletteEntry> entries;
    // Fonts: what their metrics are looked up by.
    std::string face;
    int pointSize = 0;
};

// kind and stock have no default values in GdiObject, so making objects here keeps them from being
// left unset.
GdiObject MakeObject(ObjectKind kind, bool stock) {
    GdiObject object;
    object.kind = kind;
    object.stock = stock;
    return object;
}

// Handles rather than pointers, looked up again at each use.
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
    // Keyed by the whole text, byte for byte; a text that merely contains a key does not match.
    std::map<std::string, sys::TextExtent> extents;
};

// Fonts other than the system font, by typeface (without regard to case) and point size.
using FontKey = std::pair<std::string, int>;
FontKey KeyOf(const std::string& face, int pointSize) {
    std::string lower = face;
    for (char& c : lower) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which a
        // plain char above 127 can be.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return {lower, pointSize};
}

// Serves both as the content of the stock palette and as what DefaultPaletteEntries reports, so
// the two cannot differ.
const std::vector<sys::PaletteEntry>& StaticColours() {
    static const std::vector<sys::PaletteEntry> colours = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
        {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return colours;
}

struct GdiState {
    // Fills its own table directly, because NewObject goes through State(), which stands for the
    // very object being built here.
    GdiState() {
        for (int i = 0; i < 256; ++i) {
            // Gives neighbouring entries clearly different colours. Entry 10 is red 10, green 245
            // and blue 114, as 10 * 37 = 370 wraps to 114 in a byte.
            systemPalette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                     static_cast<uint8_t>(i * 37), 0});
        }
        GdiObject palette = MakeObject(ObjectKind::Palette, true);
        palette.entries = StaticColours();
        defaultPalette = objects.Add<sys::HPALETTE>(std::move(palette));
        GdiObject bitmap = MakeObject(ObjectKind::Bitmap, true);
        // One pixel at one bit, which is what a memory context holds until another bitmap is
        // selected.
        bitmap.width = bitmap.height = bitmap.bitsPerPixel = 1;
        bitmap.pixels.assign(1, 0);
        defaultBitmap = objects.Add<sys::HBITMAP>(std::move(bitmap));
        GdiObject font = MakeObject(ObjectKind::Font, true);
        font.face = "System";
        systemFont = objects.Add<sys::HGDIOBJ>(std::move(font));
    }

    DisplaySpec display;
    // The pixel at x, y is at y * width + x, so the content is only meaningful for the width it
    // was filled with; SetDisplay therefore drops it.
    std::vector<uint32_t> displayPixels; // row by row; empty while all black
    std::vector<sys::PaletteEntry> systemPalette;
    // Decides whether a GetDIBits call without a buffer reports the image size or leaves 0 there.
    bool sizeImageCompleted = true;
    HandleTable<GdiObject, HandleKind::GdiObject> objects;
    sys::HPALETTE defaultPalette; // the stock objects, made first
    sys::HBITMAP defaultBitmap;
    sys::HGDIOBJ systemFont; // every context's own font
    // Entries stay after their context is freed. The two DcsLeft counts depend on that, and other
    // readers must check FindDc before taking an entry as current.
    std::map<sys::HDC, DcSelection> selections;
    TextMetrics systemMetrics{7, 16, {}};
    std::map<FontKey, TextMetrics> fontMetrics;
};

// The measure of a font for which no metrics were set.
constexpr int kFontCharWidth = 6;
constexpr int kFontLineHeight = 13;

// 67,108,864 pixels: a bitmap of 8192 by 8192 is still made, one column more is refused.
constexpr long kMaxBitmapPixels = 1L << 26;

GdiState& State() {
    return StateOf<GdiState>();
}

GdiObject* FindObject(const void* handle) {
    return State().objects.Find(handle);
}

// Null for an unknown handle as well as for an object of another kind, so callers need a single
// check.
GdiObject* FindBitmap(const void* handle) {
    GdiObject* o = FindObject(handle);
    return o != nullptr && o->kind == ObjectKind::Bitmap ? o : nullptr;
}

GdiObject* FindPalette(const void* handle) {
    GdiObject* o = FindObject(handle);
    return o != nullptr && o->kind == ObjectKind::Palette ? o : nullptr;
}

GdiObject* FindFont(const void* handle) {
    GdiObject* o = FindObject(handle);
    return o != nullptr && o->kind == ObjectKind::Font ? o : nullptr;
}

// All fonts of the same face and size share one record. try_emplace adds the default only when the
// key is new, so metrics set earlier are kept, and metrics set later reach fonts that already
// exist.
TextMetrics& MetricsOf(const GdiObject& font) {
    if (font.stock) {
        return State().systemMetrics;
    }
    return State()
        .fontMetrics
        .try_emplace(KeyOf(font.face, font.pointSize),
                     TextMetrics{kFontCharWidth, kFontLineHeight, {}})
        .first->second;
}

TextMetrics& MetricsOf(const std::string& face, int pointSize) {
    // A temporary used only for its key; it never enters the handle table, so it is not counted as
    // a live object.
    GdiObject font = MakeObject(ObjectKind::Font, false);
    font.face = face;
    font.pointSize = pointSize;
    return MetricsOf(font);
}

// The single way in for objects that are not stock; each one counts as a GDI resource until
// DeleteObject releases it.
sys::HGDIOBJ NewObject(GdiObject object) {
    return State().objects.Add<sys::HGDIOBJ>(std::move(object));
}

sys::HPALETTE DefaultPalette() {
    return State().defaultPalette;
}

// What a live device context has selected; made on first use.
DcSelection& SelectionOf(sys::HDC dc) {
    // The caller must have checked that the context is live, since any handle passed here gets an
    // entry. The returned reference survives later insertions, as std::map does not move its
    // elements.
    auto& selections = State().selections;
    auto it = selections.find(dc);
    if (it == selections.end()) {
        it = selections
                 .emplace(dc,
                          DcSelection{State().defaultBitmap, DefaultPalette(), State().systemFont})
                 .first;
    }
    return it->second;
}

bool IsDisplayKind(DcKind kind) {
    return kind == DcKind::Display || kind == DcKind::Screen || kind == DcKind::Window;
}

// Leaves out the stock objects, so a state in which nothing was created counts as zero.
const StateArea<GdiState> gArea("gdi", [](Resources& r) {
    State().objects.ForEach<sys::HGDIOBJ>(
        [&](sys::HGDIOBJ, const GdiObject& o) { r[Resource::GdiObjects] += o.stock ? 0 : 1; });
});

// Frees the bitmap for use in another context. The palette and font are left as they were on
// purpose: DcsLeftWithForeignPalette and DcsLeftWithForeignFont read them after the context is
// gone.
void ForgetSelections(sys::HDC dc) {
    auto& selections = State().selections;
    auto it = selections.find(dc);
    if (it == selections.end()) {
        return;
    }
    if (GdiObject* b = FindBitmap(it->second.bitmap); b != nullptr && b->selectedIn == dc) {
        b->selectedIn = nullptr;
    }
    it->second.bitmap = State().defaultBitmap;
}

bool SelectedInLiveDc(const void* object) {
    for (auto& [dc, selection] : State().selections) {
        // Without the FindDc test, a palette or font left in a deleted context could never be
        // deleted.
        if (FindDc(dc) != nullptr && (selection.bitmap == object || selection.palette == object ||
                                      selection.font == object)) {
            return true;
        }
    }
    return false;
}

uint32_t DisplayPixelAt(int x, int y) {
    const GdiState& s = State();
    // Points off the display read as black, and so does a display nobody has painted, whose pixel
    // array is empty.
    if (x < 0 || y < 0 || x >= s.display.width || y >= s.display.height ||
        s.displayPixels.empty()) {
        return 0;
    }
    return s.displayPixels[static_cast<size_t>(y) * s.display.width + x];
}

// A colour table and the entries already matched to colours.
struct ColourTable {
    std::vector<sys::PaletteEntry> entries;
    // Spares a search of the whole table for each pixel. It holds only for these entries, so they
    // must be complete before the first PutPixel.
    std::map<uint32_t, unsigned> matched;
};

// Least squared distance over red, green and blue. The first of equal entries wins: in a table
// padded with black, a black pixel gets the first black entry, not a padding one. With the static
// colours, 0xFF0000 gives index 13. An empty table gives 0.
size_t NearestEntry(const std::vector<sys::PaletteEntry>& table, uint32_t rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    size_t best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        long dr = table[i].peRed - r, dg = table[i].peGreen - g, db = table[i].peBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The row must be zeroed beforehand, because the depths of 8 bits and fewer only add bits to it.
// The table is used for those depths alone.
void PutPixel(uint8_t* row, int x, int bitCount, uint32_t rgb, ColourTable& table) {
    auto r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8),
         b = static_cast<uint8_t>(rgb);
    switch (bitCount) {
    case 32:
        row[4 * x] = b;
        row[4 * x + 1] = g;
        row[4 * x + 2] = r;
        row[4 * x + 3] = 0;
        return;
    case 24:
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
        return;
    case 16: {
        // Five bits per colour, low byte first. 0xFF8040 gives 31, 16 and 8, which make 0x7E08,
        // stored as 08 then 7E.
        auto value = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        row[2 * x] = static_cast<uint8_t>(value);
        row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
        return;
    }
    default: {
        auto found = table.matched.find(rgb);
        if (found == table.matched.end()) {
            found =
                table.matched.emplace(rgb, static_cast<unsigned>(NearestEntry(table.entries, rgb)))
                    .first;
        }
        unsigned index = found->second;
        int perByte = 8 / bitCount;
        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by 0;
        // at 1 bit, x = 9 is in byte 1 with a shift of 6.
        int shift = 8 - bitCount * (x % perByte + 1);
        row[x / perByte] = static_cast<uint8_t>(row[x / perByte] | (index << shift));
        return;
    }
    }
}

} // namespace

void SetDisplay(const DisplaySpec& spec) {
    GdiState& s = State();
    s.display = spec;
    // The old pixels were laid out for the old width; the new display starts black. Bitmaps
    // already made keep their size and depth.
    s.displayPixels.clear();
}

void FillDisplay(const sys::Rect& rect, uint32_t rgb) {
    GdiState& s = State();
    // The array is made at the first fill. A negative width or height counts as 0, so the size
    // cannot wrap to a huge number.
    if (s.displayPixels.empty()) {
        s.displayPixels.assign(
            static_cast<size_t>(std::max(s.display.width, 0)) * std::max(s.display.height, 0), 0);
    }
    // Right and bottom are exclusive, and the rectangle is clipped: on a display 640 wide, 630 to
    // 650 paints columns 630 to 639.
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, s.display.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, s.display.width); ++x) {
            s.displayPixels[static_cast<size_t>(y) * s.display.width + x] = rgb;
        }
    }
}

void SetSystemPalette(const std::vector<sys::PaletteEntry>& entries) {
    // Seen through GetSystemPaletteEntries only while the display's sizePalette is not 0.
    State().systemPalette = entries;
}
const std::vector<sys::PaletteEntry>& SystemPalette() {
    return State().systemPalette;
}
const std::vector<sys::PaletteEntry>& DefaultPaletteEntries() {
    return StaticColours();
}

void SetDibSizeImageCompleted(bool completed) {
    State().sizeImageCompleted = completed;
}

long DcsLeftWithForeignPalette() {
    long count = 0;
    for (auto& [dc, selection] : State().selections) {
        // Counts contexts that are gone but whose last selected palette was not the stock one.
        // Live contexts are not counted, whatever they hold.
        if (FindDc(dc) == nullptr && selection.palette != DefaultPalette()) {
            ++count;
        }
    }
    return count;
}

void SetTextMetrics(int charWidth, int lineHeight) {
    // Changes only the fallback measure; extents set for particular texts stay in force.
    State().systemMetrics.charWidth = charWidth;
    State().systemMetrics.lineHeight = lineHeight;
}
void SetTextExtent(const std::string& text, int cx, int cy) {
    State().systemMetrics.extents[text] = {cx, cy};
}
void SetFontMetrics(const std::string& face, int pointSize, int charWidth, int lineHeight) {
    TextMetrics& m = MetricsOf(face, pointSize);
    m.charWidth = charWidth;
    m.lineHeight = lineHeight;
}
void SetFontTextExtent(const std::string& face, int pointSize, const std::string& text, int cx,
                       int cy) {
    MetricsOf(face, pointSize).extents[text] = {cx, cy};
}

// The caller owns the font and gives it back with DeleteObject. No metrics are needed first, as
// MetricsOf supplies defaults when the font is first measured.
sys::HFONT MakeFont(const std::string& face, int pointSize) {
    GdiObject font = MakeObject(ObjectKind::Font, false);
    font.face = face;
    font.pointSize = pointSize;
    return static_cast<sys::HFONT>(NewObject(std::move(font)));
}

long DcsLeftWithForeignFont() {
    long count = 0;
    for (auto& [dc, selection] : State().selections) {
        if (FindDc(dc) == nullptr && selection.font != State().systemFont) {
            ++count;
        }
    }
    return count;
}

} // namespace qv::sim

namespace qv::sys {

using sim::DcKind;
using sim::FindDc;
using sim::GdiObject;
using sim::MakeObject;
using sim::ObjectKind;

HDC CreateDCA(const char* driver) {
    if (sim::ShouldFail(sim::Op::CreateDCA) || driver == nullptr) {
        return nullptr;
    }
    return sim::SameText(driver, "DISPLAY") ? sim::NewDc(DcKind::Display, nullptr) : nullptr;
}

HDC CreateCompatibleDC(HDC dc) {
    // A null context is accepted, but a handle that is not null must be live.
    if (sim::ShouldFail(sim::Op::CreateCompatibleDC) || (dc != nullptr && FindDc(dc) == nullptr)) {
        return nullptr;
    }
    HDC memory = sim::NewDc(DcKind::Memory, nullptr);
    sim::SelectionOf(memory);
    return memory;
}

bool DeleteDC(HDC dc) {
    sim::SimDc* d = FindDc(dc);
    // Contexts of the other kinds are refused and stay alive.
    if (d == nullptr || (d->kind != DcKind::Display && d->kind != DcKind::Memory)) {
        return false;
    }
    sim::ForgetSelections(dc);
    return sim::FreeDc(dc);
}

int GetDeviceCaps(HDC dc, int index) {
    if (sim::ShouldFail(sim::Op::GetDeviceCaps) || FindDc(dc) == nullptr) {
        // The same 0 answers a failure, a dead context and an index not handled below, so a caller
        // cannot tell them apart.
        return 0;
    }
    const sim::DisplaySpec& d = sim::State().display;
    switch (index) {
    case kHorzRes:
        return d.width;
    case kVertRes:
        return d.height;
    case kBitsPixel:
        return d.bitsPerPixel;
    case kPlanes:
        return 1;
    case kSizePalette:
        return d.sizePalette;
    case kNumColors:
        return d.numColors;
    default:
        return 0;
    }
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    sim::SimDc* d = FindDc(dc);
    if (sim::ShouldFail(sim::Op::CreateCompatibleBitmap) || d == nullptr || width < 0 ||
        height < 0) {
        return nullptr;
    }
    if (width == 0 || height == 0) {
        // An empty size yields the shared stock bitmap, not null. Passing it to DeleteObject
        // succeeds and changes nothing.
        return sim::State().defaultBitmap;
    }
    if (static_cast<long>(width) * height > sim::kMaxBitmapPixels) {
        return nullptr;
    }
    int bits = sim::State().display.bitsPerPixel;
    if (d->kind == DcKind::Memory) {
        // A memory context lends the depth of its selected bitmap, so a fresh one gives 1 bit per
        // pixel, not the display's depth. The lookup finds a bitmap because DeleteObject refuses
        // one that a live context holds.
        bits = sim::FindBitmap(sim::SelectionOf(dc).bitmap)->bitsPerPixel;
    }
    GdiObject bitmap = MakeObject(ObjectKind::Bitmap, false);
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = bits;
    // Never drawn into yet: a colour no capture test paints.
    bitmap.pixels.assign(static_cast<size_t>(width) * height, 0x123456);
    return static_cast<HBITMAP>(sim::NewObject(std::move(bitmap)));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    sim::SimDc* d = FindDc(dc);
    GdiObject* o = sim::FindObject(object);
    // Putting a stock object back needs nothing of the platform and does not fail.
    if ((o == nullptr || !o->stock) && sim::ShouldFail(sim::Op::SelectObject)) {
        return nullptr;
    }
    // Fonts go into any kind of live context, while bitmaps need a memory context. A palette
    // handle falls through to the bitmap lookup and gets null; palettes go through SelectPalette.
    if (o != nullptr && o->kind == ObjectKind::Font) {
        if (d == nullptr) {
            return nullptr;
        }
        sim::DcSelection& selection = sim::SelectionOf(dc);
        HGDIOBJ previous = selection.font;
        selection.font = object;
        return previous;
    }
    GdiObject* bitmap = sim::FindBitmap(object);
    if (d == nullptr || d->kind != DcKind::Memory || bitmap == nullptr) {
        return nullptr;
    }
    if (!bitmap->stock && bitmap->selectedIn != nullptr && bitmap->selectedIn != dc &&
        FindDc(bitmap->selectedIn) != nullptr) {
        return nullptr; // a bitmap is in one device context at a time
    }
    sim::DcSelection& selection = sim::SelectionOf(dc);
    HGDIOBJ previous = selection.bitmap;
    // The old bitmap is released before the new one is marked. When both are the same bitmap, the
    // other order would leave it selected but unmarked.
    if (GdiObject* old = sim::FindBitmap(previous); old != nullptr && !old->stock) {
        old->selectedIn = nullptr;
    }
    selection.bitmap = object;
    if (!bitmap->stock) {
        bitmap->selectedIn = dc;
    }
    return previous;
}

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, uint32_t rop) {
    sim::SimDc* to = FindDc(destination);
    sim::SimDc* from = FindDc(source);
    // Only a plain copy from a display, screen or window context into a memory context is carried
    // out.
    if (sim::ShouldFail(sim::Op::BitBlt) || to == nullptr || from == nullptr || rop != kSrcCopy ||
        to->kind != DcKind::Memory || !sim::IsDisplayKind(from->kind)) {
        return false;
    }
    GdiObject* bitmap = sim::FindBitmap(sim::SelectionOf(destination).bitmap);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            int bx = x + column, by = y + row;
            // Pixels that fall outside the bitmap are skipped without shifting the rest: with x =
            // -2, bitmap column 0 receives source column sourceX + 2. Source points off the
            // display copy as black.
            if (bx >= 0 && by >= 0 && bx < bitmap->width && by < bitmap->height) {
                bitmap->pixels[static_cast<size_t>(by) * bitmap->width + bx] =
                    sim::DisplayPixelAt(sourceX + column, sourceY + row);
            }
        }
    }
    return true;
}

bool DeleteObject(HGDIOBJ object) {
    GdiObject* o = sim::FindObject(object);
    if (o == nullptr) {
        return false;
    }
    if (o->stock) {
        // Reports success but keeps the object, as every context falls back on the stock handles.
        return true;
    }
    if (sim::SelectedInLiveDc(object)) {
        return false; // the platform will not delete an object in use
    }
    return sim::State().objects.Release(object);
}

HGDIOBJ GetStockObject(int index) {
    if (sim::ShouldFail(sim::Op::GetStockObject) || index != kDefaultPalette) {
        return nullptr;
    }
    return sim::DefaultPalette();
}

int GetObjectA(HBITMAP bitmap, BitmapRecord* record) {
    // The row size in the record is rounded up to 2 bytes: 3 pixels at 24 bits are 72 bits, giving
    // 10 bytes. GetDIBits rounds to 4 bytes and gives 12, so the two must not be mixed.
    GdiObject* b = sim::FindBitmap(bitmap);
    if (sim::ShouldFail(sim::Op::GetObjectA) || b == nullptr) {
        return 0;
    }
    *record = {0,         b->width,
               b->height, (b->width * b->bitsPerPixel + 15) / 16 * 2,
               1,         static_cast<uint16_t>(b->bitsPerPixel),
               nullptr};
    return static_cast<int>(sizeof *record);
}

int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startRow, uint32_t rows, void* bits,
              BitmapInfoHeader* info, uint32_t usage) {
    GdiObject* b = sim::FindBitmap(bitmap);
    if (sim::ShouldFail(sim::Op::GetDIBits) || FindDc(dc) == nullptr || b == nullptr ||
        info == nullptr || usage != kDibRgbColors) {
        return 0;
    }
    if (b->selectedIn != nullptr && FindDc(b->selectedIn) != nullptr) {
        return 0; // the bitmap must not be in a device context
    }
    BitmapInfoHeader header;
    // Works on a copy of the header; info itself is changed only by the colour table and, in a
    // call without a buffer, by the finished header.
    std::memcpy(&header, info, sizeof header);
    const int bitCount = header.biBitCount;
    // Width and height must equal the bitmap's own: there is no scaling, and a negative height for
    // top-down rows is refused.
    if (header.biSize != sizeof header || header.biCompression != 0 || header.biWidth != b->width ||
        header.biHeight != b->height ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
         bitCount != 32)) {
        return 0;
    }
    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits take (72 + 31) / 32 * 4 = 12
    // bytes.
    const size_t stride = (static_cast<size_t>(bitCount) * b->width + 31) / 32 * 4;

    // The colour table, for 8 bits or fewer: the palette selected into the context.
    sim::ColourTable colours;
    std::vector<PaletteEntry>& table = colours.entries;
    if (bitCount <= 8) {
        const GdiObject* palette = sim::FindPalette(sim::SelectionOf(dc).palette);
        // A biClrUsed of 0 means the full table, 256 entries at 8 bits. Info must have room for
        // that many 4-byte entries after the header, in the call without a buffer too.
        size_t entries = header.biClrUsed != 0 ? header.biClrUsed : size_t{1} << bitCount;
        table.assign(entries, PaletteEntry{0, 0, 0, 0});
        // Entries past the end of the palette stay black: the stock palette fills 20 of 256.
        for (size_t i = 0; i < entries && palette != nullptr && i < palette->entries.size(); ++i) {
            table[i] = palette->entries[i];
        }
        auto* quads = reinterpret_cast<uint8_t*>(info) + sizeof header;
        for (size_t i = 0; i < entries; ++i) {
            // The DIB table stores blue first, the reverse of PaletteEntry, so the entries cannot
            // be copied as a block.
            quads[4 * i] = table[i].peBlue;
            quads[4 * i + 1] = table[i].peGreen;
            quads[4 * i + 2] = table[i].peRed;
            quads[4 * i + 3] = 0;
        }
    }

    // Without a buffer this is a size query. It returns 1 for success, not a number of rows, and a
    // biSizeImage of 0 leaves the caller to work out the size.
    if (bits == nullptr) {
        header.biSizeImage =
            sim::State().sizeImageCompleted ? static_cast<uint32_t>(stride * b->height) : 0;
        std::memcpy(info, &header, sizeof header);
        return 1;
    }
    int written = 0;
    // Stops at the top of the image: with height 10, start 8 and 5 rows asked for, 2 are written
    // and 2 is returned. The first row asked for goes to the start of the buffer, whatever
    // startRow is.
    for (uint32_t row = startRow; row < startRow + rows && row < uint32_t(b->height); ++row) {
        auto* out = static_cast<uint8_t*>(bits) + stride * (row - startRow);
        // Clears the padding too, and gives PutPixel the zeroed row it needs.
        std::memset(out, 0, stride);
        int y = b->height - 1 - static_cast<int>(row); // bottom-up
        for (int x = 0; x < b->width; ++x) {
            sim::PutPixel(out, x, bitCount, b->pixels[static_cast<size_t>(y) * b->width + x],
                          colours);
        }
        ++written;
    }
    return written;
}

uint32_t GetSystemPaletteEntries(HDC dc, uint32_t start, uint32_t count, PaletteEntry* entries) {
    const sim::GdiState& s = sim::State();
    if (sim::ShouldFail(sim::Op::GetSystemPaletteEntries) || FindDc(dc) == nullptr ||
        s.display.sizePalette == 0) {
        return 0;
    }
    uint32_t written = 0;
    // Ends with the palette: from 250, a count of 10 yields 6 of 256 entries. They are written
    // from the start of the caller's array.
    for (uint32_t i = start; i < start + count && i < s.systemPalette.size(); ++i) {
        entries[written++] = s.systemPalette[i];
    }
    return written;
}

HPALETTE CreatePalette(const LogPaletteHeader* record) {
    if (sim::ShouldFail(sim::Op::CreatePalette) || record == nullptr) {
        return nullptr;
    }
    LogPaletteHeader head;
    std::memcpy(&head, record, sizeof head);
    if (head.palVersion != kLogPaletteVersion || head.palNumEntries == 0) {
        return nullptr;
    }
    GdiObject palette = MakeObject(ObjectKind::Palette, false);
    palette.entries.resize(head.palNumEntries);
    // The entries follow the header directly, and the caller must supply as many as palNumEntries
    // says. Copying them leaves the new palette independent of the caller's record.
    std::memcpy(palette.entries.data(), reinterpret_cast<const uint8_t*>(record) + sizeof head,
                sizeof(PaletteEntry) * head.palNumEntries);
    return static_cast<HPALETTE>(sim::NewObject(std::move(palette)));
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool /*forceBackground*/) {
    GdiObject* p = sim::FindPalette(palette);
    // Putting a stock palette back needs nothing of the platform and does not fail.
    if ((p == nullptr || !p->stock) && sim::ShouldFail(sim::Op::SelectPalette)) {
        return nullptr;
    }
    if (FindDc(dc) == nullptr || p == nullptr) {
        return nullptr;
    }
    // Any kind of live context will do, and one palette may be in several at once. The returned
    // handle is what the caller selects again before deleting its own palette.
    sim::DcSelection& selection = sim::SelectionOf(dc);
    HPALETTE previous = selection.palette;
    selection.palette = palette;
    return previous;
}

uint32_t RealizePalette(HDC dc) {
    if (sim::ShouldFail(sim::Op::RealizePalette) || FindDc(dc) == nullptr) {
        // Kept apart from 0, which is a possible answer of a call that worked.
        return 0xFFFFFFFF;
    }
    const GdiObject* p = sim::FindPalette(sim::SelectionOf(dc).palette);
    // Reports the size of the selected palette, 20 for the stock one; the system palette is not
    // changed.
    return p != nullptr ? static_cast<uint32_t>(p->entries.size()) : 0;
}

bool GetTextExtentPointA(HDC dc, const char* text, int length, TextExtent* size) {
    if (sim::ShouldFail(sim::Op::GetTextExtentPointA) || FindDc(dc) == nullptr || length < 0) {
        return false;
    }
    const GdiObject* font = sim::FindFont(sim::SelectionOf(dc).font);
    const sim::TextMetrics& m =
        font != nullptr ? sim::MetricsOf(*font) : sim::State().systemMetrics;
    // Takes exactly length bytes, so the text need not end in a zero byte.
    std::string line(text, static_cast<size_t>(length));
    auto it = m.extents.find(line);
    // A text with a set extent gets that; otherwise 5 bytes in the system font at its initial 7 by
    // 16 measure 35 by 16, and in a font without metrics 30 by 13.
    if (it != m.extents.end()) {
        *size = it->second;
    } else {
        *size = {m.charWidth * length, m.lineHeight};
    }
    return true;
}

} // namespace qv::sys
