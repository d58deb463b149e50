/*
 * Turns a DIB block and its size into the numbers and bytes needed to save it as a BMP file.
 * PlanSave reads the header, adds up header, masks, colour table and image, and accepts only a
 * total that the block holds. MakeFileHeader then takes the packed size and bits offset of such a
 * plan. Sizes are worked out in 64 bits and saturate, so an absurd header compares as too large
 * instead of wrapping to something small. No state is kept between calls.
 */
#include "dib_rules.h"

#include <cstring>
#include <limits>

namespace qv::bitmaps {

namespace {

constexpr uint64_t kSaturated = std::numeric_limits<uint64_t>::max();

uint64_t SaturatingMultiply(uint64_t a, uint64_t b) {
    // b > max / a holds exactly when a × b needs more than 64 bits; a is tested first because it
    // is the divisor.
    if (a != 0 && b > kSaturated / a) {
        return kSaturated;
    }
    return a * b;
}

bool IsRle(uint32_t compression) {
    return compression == kBiRle8 || compression == kBiRle4;
}

void PutLe16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void PutLe32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

} // namespace

uint16_t CountDIBColors(const BitmapInfoHeader& header) {
    if (header.biClrUsed != 0) {
        return static_cast<uint16_t>(header.biClrUsed);
    }
    switch (header.biBitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint16_t DIBColorTableSize(const BitmapInfoHeader& header) {
    return static_cast<uint16_t>(CountDIBColors(header) * 4u);
}

uint64_t DIBRowBytes(uint16_t bitCount, int32_t width) {
    if (width < 0) {
        return 0;
    }
    // Adding 31 rounds up to whole words: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    return (uint64_t{bitCount} * static_cast<uint64_t>(width) + 31) / 32 * 4;
}

uint64_t DIBImageSize(const BitmapInfoHeader& header) {
    if (IsRle(header.biCompression)) {
        return header.biSizeImage;
    }
    // Widened before negating, because the magnitude of -2147483648 does not fit an int32_t.
    uint64_t rows = header.biHeight < 0 ? 0 - static_cast<uint64_t>(int64_t{header.biHeight})
                                        : static_cast<uint64_t>(header.biHeight);
    return SaturatingMultiply(DIBRowBytes(header.biBitCount, header.biWidth), rows);
}

std::array<uint8_t, kFileHeaderSize> MakeFileHeader(uint32_t packedSize, uint32_t bitsOffset) {
    std::array<uint8_t, kFileHeaderSize> bytes{};
    PutLe16(&bytes[0], kBmpType);
    PutLe32(&bytes[2], packedSize + kFileHeaderSize);
    // bfReserved1 and bfReserved2 stay 0.
    PutLe32(&bytes[10], bitsOffset + kFileHeaderSize);
    return bytes;
}

SavePlan PlanSave(const uint8_t* block, uint64_t blockSize) {
    SavePlan plan{SaveVerdict::Refuse, 0, 0, false, 0};
    if (blockSize < sizeof(uint32_t)) {
        return plan;
    }
    uint32_t biSize;
    std::memcpy(&biSize, block, sizeof biSize);
    if (biSize != kInfoHeaderSize) {
        plan.verdict = SaveVerdict::OtherHeader;
        return plan;
    }
    if (blockSize < kInfoHeaderSize) {
        return plan;
    }
    BitmapInfoHeader header;
    std::memcpy(&header, block, sizeof header);
    // Has to precede DIBColorTableSize, whose 16-bit result wraps: 16383 colours take 65532 bytes,
    // 16384 would give 0.
    if (header.biClrUsed > kMaxTableColors || header.biWidth < 0) {
        return plan;
    }

    uint64_t bitsOffset = kInfoHeaderSize + uint64_t{DIBColorTableSize(header)};
    if (header.biCompression == kBiBitfields) {
        bitsOffset += 3 * sizeof(uint32_t);
    }
    uint64_t image = DIBImageSize(header);
    // Compared by subtraction, since a saturated image plus the offset would wrap.
    uint64_t packed = image > kSaturated - bitsOffset ? kSaturated : bitsOffset + image;
    // The second limit leaves room for the kFileHeaderSize that MakeFileHeader adds in 32 bits.
    if (packed > blockSize || packed > std::numeric_limits<uint32_t>::max() - kFileHeaderSize) {
        return plan;
    }

    plan.verdict = SaveVerdict::Save;
    plan.bitsOffset = static_cast<uint32_t>(bitsOffset);
    plan.packedSize = static_cast<uint32_t>(packed);
    plan.storeSizeImage = !IsRle(header.biCompression);
    plan.imageSize = static_cast<uint32_t>(image);
    return plan;
}

} // namespace qv::bitmaps
