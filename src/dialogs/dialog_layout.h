// The message dialog's layout as one pure function from the measured inputs to the
// rectangles.
#pragma once

#include <cstdint>

namespace qv::dialogs {

// All in pixels. icon* are 0 without an icon; margin/pad/gap are the converted right
// and bottom of {0, 0, 12, 6}, {0, 0, 6, 6} and {0, 0, 10, 14} dialog units; minW and
// minH the smallest window with a caption that the platform makes (SM_CXMIN, SM_CYMIN).
struct LayoutInputs {
    int32_t iconW, iconH;
    int32_t screenW, screenH;
    int32_t frameW, frameH;
    int32_t textW, textH;
    int32_t labelW, labelH;
    int32_t marginX, marginY;
    int32_t padX, padY;
    int32_t gapX, gapY;
    int32_t numButtons;
    int32_t minW, minH;
};

struct Placement {
    int32_t x, y, cx, cy;
};

struct DialogLayout {
    int32_t contentH, buttonW, buttonH, rowW, clientW, clientH, windowW, windowH, buttonY;
    Placement dialog; // screen coordinates
    Placement icon;   // client coordinates, as every control
    Placement message;
};

namespace layout_detail {
// The layout's sums and products are 32-bit; wrap them as the platform's arithmetic
// does instead of overflowing.
constexpr int32_t Wrap(int64_t v) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
constexpr int32_t Add(int32_t a, int32_t b) {
    return Wrap(static_cast<int64_t>(a) + b);
}
constexpr int32_t Sub(int32_t a, int32_t b) {
    return Wrap(static_cast<int64_t>(a) - b);
}
constexpr int32_t Mul(int32_t a, int32_t b) {
    return Wrap(static_cast<int64_t>(a) * b);
}
constexpr int32_t Max(int32_t a, int32_t b) {
    return a > b ? a : b;
}
// Signed halving, truncated toward zero.
constexpr int32_t Half(int32_t a) {
    return a / 2;
}
} // namespace layout_detail

// The offset of the index-th (from 0) of count items of the given width spread across
// span: the first at 0, the last at span - width, the others evenly between, each
// truncated toward zero; a single item is centred. The product d * index is taken in 64
// bits, so large spans do not wrap; meant for count >= 1 and 0 <= index < count.
constexpr int32_t SpreadPosition(int32_t span, int32_t width, int32_t count, int32_t index) {
    int64_t d = static_cast<int64_t>(span) - width;
    if (count == 1) {
        return layout_detail::Wrap(d / 2);
    }
    return layout_detail::Wrap(d * index / (static_cast<int64_t>(count) - 1));
}

constexpr DialogLayout LayoutDialog(const LayoutInputs& in) {
    using namespace layout_detail;
    DialogLayout l{};
    l.contentH = Max(in.textH, in.iconH);
    l.buttonW = Add(in.labelW, in.padX);
    l.buttonH = Add(in.labelH, in.padY);
    l.rowW = Add(Mul(Add(in.gapX, l.buttonW), in.numButtons), in.gapX);
    l.clientW = Add(Max(Add(in.marginX, in.textW), l.rowW), Mul(2, in.iconW));
    l.clientH = Add(Add(Add(l.contentH, in.marginY), in.gapY), l.buttonH);
    l.windowW = Add(l.clientW, in.frameW);
    l.windowH = Add(l.clientH, in.frameH);
    // The platform widens a smaller window after it is placed, which would leave it off
    // centre and its buttons off their places: lay it out at that size from the start.
    // Every window at least that large is laid out as it always was.
    if (l.windowW < in.minW) {
        l.clientW = Sub(in.minW, in.frameW);
        l.windowW = in.minW;
    }
    if (l.windowH < in.minH) {
        l.clientH = Sub(in.minH, in.frameH);
        l.windowH = in.minH;
    }
    l.buttonY = Sub(Sub(l.clientH, l.buttonH), 6);
    l.dialog = {Half(Sub(in.screenW, l.windowW)), Half(Sub(in.screenH, l.windowH)), l.windowW,
                l.windowH};
    l.icon = {Half(in.iconW), Add(Half(Sub(l.contentH, in.iconH)), Half(in.marginY)), in.iconW,
              in.iconH};
    l.message = {Add(Mul(2, in.iconW), Half(in.marginX)), Half(in.marginY),
                 Sub(Sub(l.clientW, Mul(2, in.iconW)), in.marginX), l.contentH};
    return l;
}

// The i-th button (from 0, in text order).
constexpr Placement ButtonPlacement(const DialogLayout& l, const LayoutInputs& in, int32_t i) {
    using namespace layout_detail;
    int32_t span = Sub(l.clientW, in.gapX);
    return {Add(SpreadPosition(span, l.buttonW, in.numButtons, i), Half(in.gapX)), l.buttonY,
            l.buttonW, l.buttonH};
}

} // namespace qv::dialogs
