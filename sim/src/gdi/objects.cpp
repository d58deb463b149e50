// Only the simulation: GDI's objects (bitmaps, palettes, fonts, the stock ones among
// them) and what each device context has selected.
#include "gdi_state.h"

namespace qv::sim {

namespace {

// Holds the GDI objects in one handle table and, for each device context, a record of what it has
// selected; the functions in qv::sys work on both through Gdi(). The GdiState constructor makes
// the stock objects, and SelectionOf gives them to a context on first use. A bitmap's place is
// kept twice, in the context's selection and in the bitmap's own selectedIn, and SelectObject and
// ForgetSelections change the two together. Stock objects do not count as resources in use.
const StateArea<GdiState> gArea("gdi", [](Resources& r) {
    Gdi().objects.ForEach<sys::HGDIOBJ>(
        [&](sys::HGDIOBJ, const GdiObject& o) { r[Resource::GdiObjects] += o.stock ? 0 : 1; });
});

// Entries stay in the map after their context is gone, so each one is checked with FindDc: an
// object that only a released context still names can be deleted. Palettes and fonts have no
// selectedIn, hence the scan.
bool SelectedInLiveDc(const void* object) {
    for (auto& [dc, selection] : Gdi().selections) {
        if (FindDc(dc) != nullptr && (selection.bitmap == object || selection.palette == object ||
                                      selection.font == object)) {
            return true;
        }
    }
    return false;
}

} // namespace

GdiState::GdiState() {
    for (int i = 0; i < 256; ++i) {
        // Red equals the index, so all 256 entries differ and a test can tell them apart. Blue
        // wraps at 256: entry 10 is {10, 245, 114, 0}, since 370 - 256 = 114.
        systemPalette.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                                 static_cast<uint8_t>(i * 37), 0});
    }
    GdiObject palette = MakeObject(ObjectKind::Palette, true);
    palette.entries = StaticColours();
    // Added to this state's own table and not through NewObject, which would go through Gdi()
    // while this state is still being built.
    defaultPalette = objects.Add<sys::HPALETTE>(std::move(palette));
    GdiObject bitmap = MakeObject(ObjectKind::Bitmap, true);
    bitmap.width = bitmap.height = bitmap.bitsPerPixel = 1;
    bitmap.pixels.assign(1, 0);
    defaultBitmap = objects.Add<sys::HBITMAP>(std::move(bitmap));
    GdiObject font = MakeObject(ObjectKind::Font, true);
    font.face = "System";
    systemFont = objects.Add<sys::HGDIOBJ>(std::move(font));
}

GdiState& Gdi() {
    return StateOf<GdiState>();
}

GdiObject* FindObject(const void* handle) {
    return Gdi().objects.Find(handle);
}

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

// The table keeps its records in a vector, which may move them as it grows: a GdiObject pointer
// found before this call must not be used after it.
sys::HGDIOBJ NewObject(GdiObject object) {
    return Gdi().objects.Add<sys::HGDIOBJ>(std::move(object));
}

sys::HPALETTE DefaultPalette() {
    return Gdi().defaultPalette;
}

// Does not check that the context is live, so callers do that first; otherwise a dead handle would
// gain an entry. The reference stays good while other contexts are added, since a map does not
// move its elements.
DcSelection& SelectionOf(sys::HDC dc) {
    auto& selections = Gdi().selections;
    auto it = selections.find(dc);
    if (it == selections.end()) {
        it = selections
                 .emplace(dc, DcSelection{Gdi().defaultBitmap, DefaultPalette(), Gdi().systemFont})
                 .first;
    }
    return it->second;
}

// The entry is kept, with its palette and font, because DcsLeftWith looks through the entries of
// contexts that are gone. Only the bitmap goes back to the default.
void ForgetSelections(sys::HDC dc) {
    auto& selections = Gdi().selections;
    auto it = selections.find(dc);
    if (it == selections.end()) {
        return;
    }
    // The bitmap may have moved to another context since this one died; its selectedIn then names
    // that one and must stay.
    if (GdiObject* b = FindBitmap(it->second.bitmap); b != nullptr && b->selectedIn == dc) {
        b->selectedIn = nullptr;
    }
    it->second.bitmap = Gdi().defaultBitmap;
}

// A context that never had a selection made or looked up has no entry and is not counted. The
// callback is a plain function pointer, so a lambda passed here cannot capture.
long DcsLeftWith(bool (*foreign)(const DcSelection& selection)) {
    long count = 0;
    for (auto& [dc, selection] : Gdi().selections) {
        if (FindDc(dc) == nullptr && foreign(selection)) {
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
using sim::ObjectKind;

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    sim::SimDc* d = FindDc(dc);
    GdiObject* o = sim::FindObject(object);
    // Putting a stock object back needs nothing of the platform and does not fail.
    if ((o == nullptr || !o->stock) && sim::ShouldFail(sim::Op::SelectObject)) {
        return nullptr;
    }
    // A font goes into any live context, and one font may be in several at once. A palette passes
    // this branch and then fails as a bitmap, so it gets null: palettes go through SelectPalette.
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
    // A holder that is no longer live does not block the bitmap. The stock bitmap is exempt and
    // may be in many contexts at once.
    if (!bitmap->stock && bitmap->selectedIn != nullptr && bitmap->selectedIn != dc &&
        FindDc(bitmap->selectedIn) != nullptr) {
        return nullptr; // a bitmap is in one device context at a time
    }
    sim::DcSelection& selection = sim::SelectionOf(dc);
    HGDIOBJ previous = selection.bitmap;
    // The old bitmap is freed before the new one is marked. When the same bitmap is selected
    // again, selectedIn is cleared here and set again below; the other order would leave it marked
    // as free.
    if (GdiObject* old = sim::FindBitmap(previous); old != nullptr && !old->stock) {
        old->selectedIn = nullptr;
    }
    selection.bitmap = object;
    if (!bitmap->stock) {
        bitmap->selectedIn = dc;
    }
    return previous;
}

bool DeleteObject(HGDIOBJ object) {
    GdiObject* o = sim::FindObject(object);
    if (o == nullptr) {
        return false;
    }
    // Deleting a stock object reports success but keeps it, so its handle stays good for every
    // context that starts with it.
    if (o->stock) {
        return true;
    }
    if (sim::SelectedInLiveDc(object)) {
        return false; // the platform will not delete an object in use
    }
    return sim::Gdi().objects.Release(object);
}

// Only the default palette is given out here. The stock bitmap and the system font reach a caller
// as the previous object that SelectObject returns.
HGDIOBJ GetStockObject(int index) {
    if (sim::ShouldFail(sim::Op::GetStockObject) || index != kDefaultPalette) {
        return nullptr;
    }
    return sim::DefaultPalette();
}

} // namespace qv::sys
