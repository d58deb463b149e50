// The packed-DIB rules: colour counts, table, image and packed sizes, the BMP file
// header, and the plan by which a DIB block of a given size is saved. Plain inputs and
// outputs only.
#pragma once

#include "sys/gdi.h"

#include <array>
#include <cstdint>

namespace qv::bitmaps {

using sys::BitmapInfoHeader;

using sys::kBiBitfields;
using sys::kBiRgb;
using sys::kBiRle4;
using sys::kBiRle8;

inline constexpr uint32_t kInfoHeaderSize = sizeof(BitmapInfoHeader);
inline constexpr uint32_t kFileHeaderSize = sys::kBitmapFileHeaderSize;
inline constexpr uint16_t kBmpType = 0x4D42; // 'B' 'M'

// The largest colour count whose table size (4 bytes an entry) fits 16 bits.
inline constexpr uint32_t kMaxTableColors = 16383;

// biClrUsed when set, else 2, 16 or 256 for 1, 4 and 8 bits, else 0; as a 16-bit count
// (a biClrUsed above 65535 wraps: callers that take outside headers check
// kMaxTableColors first).
uint16_t CountDIBColors(const BitmapInfoHeader& header);

// CountDIBColors × 4, as a 16-bit size.
uint16_t DIBColorTableSize(const BitmapInfoHeader& header);

// Bytes of one row of bitCount × width bits, padded to whole 32-bit words. A negative
// width has no rows to speak of: 0.
uint64_t DIBRowBytes(uint16_t bitCount, int32_t width);

// The size of the pixel bits: biSizeImage for RLE8 and RLE4; otherwise padded rows
// times the number of rows, |biHeight|, so that top-down DIBs (negative height) are
// sized like bottom-up ones. Computed without wrapping; saturates at UINT64_MAX.
uint64_t DIBImageSize(const BitmapInfoHeader& header);

// The 14-byte BITMAPFILEHEADER that precedes a packed DIB of packedSize bytes whose
// pixel bits begin bitsOffset bytes into it.
std::array<uint8_t, kFileHeaderSize> MakeFileHeader(uint32_t packedSize, uint32_t bitsOffset);

// How SaveDIB treats a block of blockSize bytes whose header is given.
enum class SaveVerdict {
    Save,        // write the file header and packedSize bytes of the block
    OtherHeader, // biSize is not 40: nothing is written, and that counts as done
    Refuse,      // the header describes more than the block holds: nothing is written
};
struct SavePlan {
    SaveVerdict verdict;
    uint32_t bitsOffset; // within the packed DIB: header, masks and colour table
    uint32_t packedSize; // header + masks + colour table + image
    bool storeSizeImage; // the image size is computed and belongs in biSizeImage
    uint32_t imageSize;  // what biSizeImage is to hold when storeSizeImage
};

// The plan for a block of blockSize bytes. The header is only read when the block
// holds it: a block of fewer than 4 bytes, or of fewer than 40 with biSize 40, is
// refused. Refused as well: a colour count above kMaxTableColors, a negative width, and
// a packed size (or file size) beyond the block or beyond 32 bits. BI_BITFIELDS DIBs
// carry their three 32-bit masks between the header and the colour table; they are
// counted so that the file's offset and size include them.
SavePlan PlanSave(const uint8_t* block, uint64_t blockSize);

} // namespace qv::bitmaps
