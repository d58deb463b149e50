// Only the simulation: the display (its size, depth and palette capability) and its
// pixels.
#include "gdi_state.h"

#include <algorithm>

namespace qv::sim {

uint32_t DisplayPixelAt(int x, int y) {
    const GdiState& s = Gdi();
    if (x < 0 || y < 0 || x >= s.display.width || y >= s.display.height ||
        s.displayPixels.empty()) {
        return 0;
    }
    return s.displayPixels[static_cast<size_t>(y) * s.display.width + x];
}

void SetDisplay(const DisplaySpec& spec) {
    GdiState& s = Gdi();
    s.display = spec;
    s.displayPixels.clear();
}

void FillDisplay(const sys::Rect& rect, uint32_t rgb) {
    GdiState& s = Gdi();
    if (s.displayPixels.empty()) {
        s.displayPixels.assign(
            static_cast<size_t>(std::max(s.display.width, 0)) * std::max(s.display.height, 0), 0);
    }
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, s.display.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, s.display.width); ++x) {
            s.displayPixels[static_cast<size_t>(y) * s.display.width + x] = rgb;
        }
    }
}

} // namespace qv::sim

namespace qv::sys {

using sim::FindDc;

int GetDeviceCaps(HDC dc, int index) {
    if (sim::ShouldFail(sim::Op::GetDeviceCaps) || FindDc(dc) == nullptr) {
        return 0;
    }
    const sim::DisplaySpec& d = sim::Gdi().display;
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

} // namespace qv::sys
