// Only the simulation: the system palette, the stock default palette, and logical
// palettes selected into device contexts and realized.
#include "gdi_state.h"

#include <cstring>

namespace qv::sim {

// Keeps the system palette, which is replaced as a whole and read back in slices, and makes
// logical palettes as objects in the shared GDI table. A palette is created from a record,
// selected into a live context, realized, and replaced by the one that SelectPalette returned
// before it is deleted. Realizing only reports a size here: it leaves the system palette as it
// was.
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

void SetSystemPalette(const std::vector<sys::PaletteEntry>& entries) {
    Gdi().systemPalette = entries;
}
const std::vector<sys::PaletteEntry>& SystemPalette() {
    return Gdi().systemPalette;
}
const std::vector<sys::PaletteEntry>& DefaultPaletteEntries() {
    return StaticColours();
}

// Compares handles, not colours: a logical palette with the same 20 colours as the default still
// counts if its context ended with it selected.
long DcsLeftWithForeignPalette() {
    return DcsLeftWith([](const DcSelection& s) { return s.palette != DefaultPalette(); });
}

} // namespace qv::sim

namespace qv::sys {

using sim::FindDc;
using sim::GdiObject;
using sim::MakeObject;
using sim::ObjectKind;

uint32_t GetSystemPaletteEntries(HDC dc, uint32_t start, uint32_t count, PaletteEntry* entries) {
    const sim::GdiState& s = sim::Gdi();
    if (sim::ShouldFail(sim::Op::GetSystemPaletteEntries) || FindDc(dc) == nullptr ||
        s.display.sizePalette == 0) {
        return 0;
    }
    uint32_t written = 0;
    // Stops at the end of the system palette, while the output fills from index 0. With 256
    // entries, start 250 and count 10 give 6 entries; a start of 256 gives 0.
    for (uint32_t i = start; i < start + count && i < s.systemPalette.size(); ++i) {
        entries[written++] = s.systemPalette[i];
    }
    return written;
}

HPALETTE CreatePalette(const LogPaletteHeader* record) {
    if (sim::ShouldFail(sim::Op::CreatePalette) || record == nullptr) {
        return nullptr;
    }
    // Copied out rather than read in place, so the record may lie at any alignment.
    LogPaletteHeader head;
    std::memcpy(&head, record, sizeof head);
    if (head.palVersion != kLogPaletteVersion || head.palNumEntries == 0) {
        return nullptr;
    }
    GdiObject palette = MakeObject(ObjectKind::Palette, false);
    palette.entries.resize(head.palNumEntries);
    // The entries follow the header directly. The caller must supply as many as palNumEntries
    // says, since the record carries no other length.
    std::memcpy(palette.entries.data(), reinterpret_cast<const uint8_t*>(record) + sizeof head,
                sizeof(PaletteEntry) * head.palNumEntries);
    return static_cast<HPALETTE>(sim::NewObject(std::move(palette)));
}

// Unlike a bitmap, a palette has no single holder: it may be in several contexts, of any kind, at
// once. Null means failure, as a context starts with the default palette and so has a previous one
// to return.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool /*forceBackground*/) {
    GdiObject* p = sim::FindPalette(palette);
    // Putting a stock palette back needs nothing of the platform and does not fail.
    if ((p == nullptr || !p->stock) && sim::ShouldFail(sim::Op::SelectPalette)) {
        return nullptr;
    }
    if (FindDc(dc) == nullptr || p == nullptr) {
        return nullptr;
    }
    sim::DcSelection& selection = sim::SelectionOf(dc);
    HPALETTE previous = selection.palette;
    selection.palette = palette;
    return previous;
}

uint32_t RealizePalette(HDC dc) {
    if (sim::ShouldFail(sim::Op::RealizePalette) || FindDc(dc) == nullptr) {
        return static_cast<uint32_t>(kGdiError);
    }
    // A context that never selected a palette realizes the default one and gets 20. Failure is
    // kGdiError, so it is distinct from a count of 0.
    const GdiObject* p = sim::FindPalette(sim::SelectionOf(dc).palette);
    return p != nullptr ? static_cast<uint32_t>(p->entries.size()) : 0;
}

} // namespace qv::sys
