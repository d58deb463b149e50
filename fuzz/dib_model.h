// A second, plain statement of the packed-DIB size rules and of SaveDIB's choices, in
// 128-bit arithmetic that cannot wrap, for the DIB fuzz targets to hold the library to.
#pragma once

#include "sys/gdi.h"

#include <cstdint>
#include <cstring>

namespace qvfuzz {

__extension__ typedef unsigned __int128 Wide;

using Header = qv::sys::BitmapInfoHeader;

inline Header HeaderAt(const uint8_t* bytes) {
    Header header;
    std::memcpy(&header, bytes, sizeof header);
    return header;
}

inline bool IsRle(const Header& h) {
    return h.biCompression == 1 || h.biCompression == 2;
}

// The colour count and table size, as the 16-bit numbers the format defines.
inline uint16_t ModelColors(const Header& h) {
    if (h.biClrUsed != 0) {
        return static_cast<uint16_t>(h.biClrUsed & 0xFFFF);
    }
    return h.biBitCount == 1 ? 2 : h.biBitCount == 4 ? 16 : h.biBitCount == 8 ? 256 : 0;
}
inline uint16_t ModelTableSize(const Header& h) {
    return static_cast<uint16_t>((uint32_t{ModelColors(h)} * 4) & 0xFFFF);
}

// Rows padded to 32-bit words; a negative width has none.
inline Wide ModelRowBytes(uint16_t bitCount, int32_t width) {
    if (width < 0) {
        return 0;
    }
    return (Wide{bitCount} * static_cast<uint32_t>(width) + 31) / 32 * 4;
}

// The pixel bits' size, exact: biSizeImage for RLE, else the rows times |biHeight|.
inline Wide ModelImageSize(const Header& h) {
    if (IsRle(h)) {
        return h.biSizeImage;
    }
    Wide rows = h.biHeight < 0 ? Wide(-int64_t{h.biHeight}) : Wide(h.biHeight);
    return ModelRowBytes(h.biBitCount, h.biWidth) * rows;
}

// What SaveDIB is to do with a block of size bytes.
enum class Verdict { Save, OtherHeader, Refuse };
struct Plan {
    Verdict verdict;
    Wide bitsOffset; // header, bit-field masks and colour table
    Wide packed;     // bitsOffset + image
    Wide image;
};

inline Plan ModelPlan(const uint8_t* block, uint64_t size) {
    Plan plan{Verdict::Refuse, 0, 0, 0};
    if (size < 4) {
        return plan;
    }
    uint32_t biSize;
    std::memcpy(&biSize, block, 4);
    if (biSize != 40) {
        plan.verdict = Verdict::OtherHeader;
        return plan;
    }
    if (size < 40) {
        return plan;
    }
    const Header h = HeaderAt(block);
    plan.bitsOffset = 40 + Wide{ModelTableSize(h)} + (h.biCompression == 3 ? 12 : 0);
    plan.image = ModelImageSize(h);
    plan.packed = plan.bitsOffset + plan.image;
    const bool fits = plan.packed <= size && plan.packed + 14 <= 0xFFFFFFFFu;
    if (h.biClrUsed <= 16383 && h.biWidth >= 0 && fits) {
        plan.verdict = Verdict::Save;
    }
    return plan;
}

inline uint32_t Le32(const uint8_t* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | uint32_t{at[3]} << 24;
}

} // namespace qvfuzz
