// The packed-DIB size rules and the capture's arithmetic over any header and sizes,
// held to a plain 128-bit model: colour counts, table, row and image sizes, the save
// plan for a block of any size, the BMP file header, the capture's block size, clipping
// and bit depth.
//
// Input: 40 header bytes, the block size (32 bits), then for the capture: a rectangle and
// a display size (six signed 32-bit numbers), planes and bits per pixel (16 bits each),
// a bit count (16 bits) and a bitmap width and height (signed 32 bits).
#include "bitmaps/capture_rules.h"
#include "bitmaps/dib_rules.h"

#include "dib_model.h"
#include "fuzz_input.h"

#include <algorithm>
#include <limits>

namespace {

namespace bm = qv::bitmaps;
using namespace qvfuzz;

constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();

void CheckSizes(const Header& h) {
    QV_FUZZ_CHECK(bm::CountDIBColors(h) == ModelColors(h));
    QV_FUZZ_CHECK(bm::DIBColorTableSize(h) == ModelTableSize(h));
    QV_FUZZ_CHECK(bm::DIBRowBytes(h.biBitCount, h.biWidth) ==
                  ModelRowBytes(h.biBitCount, h.biWidth));
    const Wide image = ModelImageSize(h);
    QV_FUZZ_CHECK(bm::DIBImageSize(h) == (image > kMost ? kMost : static_cast<uint64_t>(image)));
}

void CheckFileHeader(uint32_t packed, uint32_t bitsOffset) {
    const auto bytes = bm::MakeFileHeader(packed, bitsOffset);
    QV_FUZZ_CHECK(bytes[0] == 'B' && bytes[1] == 'M');
    QV_FUZZ_CHECK(Le32(&bytes[2]) == packed + 14);
    QV_FUZZ_CHECK(bytes[6] == 0 && bytes[7] == 0 && bytes[8] == 0 && bytes[9] == 0);
    QV_FUZZ_CHECK(Le32(&bytes[10]) == bitsOffset + 14);
}

// PlanSave reads nothing but the header: the block it is given holds no more than that,
// whatever size it is said to have, so that a read beyond the header shows.
void CheckPlan(const std::string& headerBytes, uint32_t blockSize) {
    Block block(std::min<size_t>(blockSize, headerBytes.size()));
    std::memcpy(block.Bytes(), headerBytes.data(), block.Size());
    const bm::SavePlan plan = bm::PlanSave(block.Bytes(), blockSize);
    const auto* whole = reinterpret_cast<const uint8_t*>(headerBytes.data());
    const Plan model = ModelPlan(whole, blockSize);

    switch (model.verdict) {
    case Verdict::OtherHeader:
        QV_FUZZ_CHECK(plan.verdict == bm::SaveVerdict::OtherHeader);
        return;
    case Verdict::Refuse:
        QV_FUZZ_CHECK(plan.verdict == bm::SaveVerdict::Refuse);
        return;
    case Verdict::Save:
        break;
    }
    const Header h = HeaderAt(whole);
    QV_FUZZ_CHECK(plan.verdict == bm::SaveVerdict::Save);
    QV_FUZZ_CHECK(plan.bitsOffset == model.bitsOffset);
    QV_FUZZ_CHECK(plan.packedSize == model.packed);
    QV_FUZZ_CHECK(plan.packedSize <= blockSize);
    QV_FUZZ_CHECK(plan.storeSizeImage == !IsRle(h));
    if (plan.storeSizeImage) {
        QV_FUZZ_CHECK(plan.imageSize == model.image);
    }
    CheckFileHeader(plan.packedSize, plan.bitsOffset);
}

void CheckCapture(Input& input, const Header& completed) {
    qv::sys::Rect rect;
    rect.left = static_cast<int32_t>(input.U32());
    rect.top = static_cast<int32_t>(input.U32());
    rect.right = static_cast<int32_t>(input.U32());
    rect.bottom = static_cast<int32_t>(input.U32());
    const auto displayWidth = static_cast<int32_t>(input.U32());
    const auto displayHeight = static_cast<int32_t>(input.U32());
    const uint16_t planes = input.U16();
    const uint16_t bitsPixel = input.U16();
    const uint16_t bitCount = input.U16();
    const auto width = static_cast<int32_t>(input.U32());
    const auto height = static_cast<int32_t>(input.U32());

    QV_FUZZ_CHECK(bm::RectIsEmpty(rect) == (rect.right <= rect.left || rect.bottom <= rect.top));
    const bm::ClippedRect clip = bm::ClipToDisplay(rect, displayWidth, displayHeight);
    const int32_t left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    QV_FUZZ_CHECK(clip.left == left && clip.top == top);
    QV_FUZZ_CHECK(clip.width == int64_t{std::min(rect.right, displayWidth)} - left);
    QV_FUZZ_CHECK(clip.height == int64_t{std::min(rect.bottom, displayHeight)} - top);

    const auto bits = static_cast<uint16_t>(uint32_t{planes} * bitsPixel);
    const uint16_t depth = bits <= 1 ? 1 : bits <= 4 ? 4 : bits <= 8 ? 8 : 24;
    QV_FUZZ_CHECK(bm::DibBitCountFor(planes, bitsPixel) == depth);

    // The block the capture asks for once the platform has completed the header.
    Wide size = 0;
    if (completed.biSize >= 40) {
        const Wide image = completed.biSizeImage != 0
                               ? Wide{completed.biSizeImage}
                               : ModelImageSize(bm::CaptureHeader(width, height, bitCount));
        size = Wide{completed.biSize} + ModelTableSize(completed) + image;
        if (size > std::numeric_limits<size_t>::max()) {
            size = 0;
        }
    }
    QV_FUZZ_CHECK(bm::CaptureBlockSize(completed, bitCount, width, height) == size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    std::string headerBytes = input.Take(40);
    headerBytes.resize(40, '\0');
    const uint32_t blockSize = input.U32();

    const Header header = HeaderAt(reinterpret_cast<const uint8_t*>(headerBytes.data()));
    CheckSizes(header);
    CheckPlan(headerBytes, blockSize);
    CheckFileHeader(blockSize, header.biSizeImage);
    CheckCapture(input, header);
    return 0;
}
