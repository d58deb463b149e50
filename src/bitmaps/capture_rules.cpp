/*
 * Sizes the block for a packed DIB from a completed header, refusing sizes that cannot be held.
 */
#include "capture_rules.h"

#include <limits>

namespace qv::bitmaps {

uint64_t CaptureBlockSize(const BitmapInfoHeader& completed, uint16_t bitCount, int32_t width,
                          int32_t height) {
    if (completed.biSize < kInfoHeaderSize) {
        return 0;
    }
    uint64_t image = completed.biSizeImage;
    if (image == 0) {
        image = DIBImageSize(CaptureHeader(width, height, bitCount));
    }
    uint64_t fixed = uint64_t{completed.biSize} + DIBColorTableSize(completed);
    // Compared by subtraction, so the sum itself cannot wrap round.
    if (image > std::numeric_limits<size_t>::max() - fixed) {
        return 0;
    }
    return fixed + image;
}

} // namespace qv::bitmaps
