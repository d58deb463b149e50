// The arithmetic of window capture: rectangles, clipping, bit depth and block sizes.
// Plain inputs and outputs only.
#pragma once

#include "dib_rules.h"

#include <cstdint>

namespace qv::bitmaps {

using sys::Rect;

// The rectangle spanned by two corners, whatever their order. A mirrored window
// (right-to-left layout) has its client origin at the right edge, so its client corners
// convert to screen points with left and right swapped.
constexpr Rect RectFromCorners(const sys::Point& a, const sys::Point& b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x < b.x ? b.x : a.x,
            a.y < b.y ? b.y : a.y};
}

// True when the rectangle has no area: right not beyond left, or bottom not below top.
constexpr bool RectIsEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The part of a screen rectangle on a display of the given size, each bound clipped in
// signed arithmetic; width and height are computed in 64 bits, so a rectangle wholly
// outside the display has a width or height of 0 or less rather than a wrapped one.
struct ClippedRect {
    int32_t left;
    int32_t top;
    int64_t width;
    int64_t height;
};
constexpr ClippedRect ClipToDisplay(const Rect& r, int32_t displayWidth, int32_t displayHeight) {
    int32_t left = r.left > 0 ? r.left : 0;
    int32_t top = r.top > 0 ? r.top : 0;
    int32_t right = r.right < displayWidth ? r.right : displayWidth;
    int32_t bottom = r.bottom < displayHeight ? r.bottom : displayHeight;
    return {left, top, int64_t{right} - left, int64_t{bottom} - top};
}

// The DIB bit count for a bitmap of planes × bitsPixel bits per pixel (a 16-bit
// product): 1 or less gives 1, 2 to 4 gives 4, 5 to 8 gives 8, more gives 24.
constexpr uint16_t DibBitCountFor(uint16_t planes, uint16_t bitsPixel) {
    // In unsigned arithmetic: two 16-bit numbers promoted to int can overflow it.
    auto bits = static_cast<uint16_t>(uint32_t{planes} * bitsPixel);
    if (bits <= 1) {
        return 1;
    }
    if (bits <= 4) {
        return 4;
    }
    if (bits <= 8) {
        return 8;
    }
    return 24;
}

// The header a capture starts from: biSize 40, the bitmap's size, one plane, the bit
// count, BI_RGB, everything else 0.
constexpr BitmapInfoHeader CaptureHeader(int32_t width, int32_t height, uint16_t bitCount) {
    return {kInfoHeaderSize, width, height, 1, bitCount, kBiRgb, 0, 0, 0, 0, 0};
}

// The size of the block that holds the packed DIB once the platform has completed its
// header: its biSize, its colour table and its biSizeImage, or when that is 0 the
// padded rows of bitCount bits for the bitmap's width and height. 0 when the size
// would not fit size_t or the completed header cannot be placed in a block at all.
uint64_t CaptureBlockSize(const BitmapInfoHeader& completed, uint16_t bitCount, int32_t width,
                          int32_t height);

} // namespace qv::bitmaps
