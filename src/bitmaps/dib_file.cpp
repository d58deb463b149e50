/*
 * Writes a packed DIB to disk as a BMP file, and frees DIB blocks. SaveDIB locks the block, lets
 * PlanSave judge it, then writes a file header followed by the block itself, both through
 * WriteFileInChunks. The block stays the caller's, and the lock and file are released in one place
 * at the end.
 */
#include <qvcore/bitmaps.h>

#include "dib_file.h"
#include "dib_rules.h"

#include <cstddef>
#include <cstring>

namespace qv::bitmaps {

namespace {

// A short write counts as a failure even when the platform reports success.
bool WriteAll(sys::FileHandle file, const void* data, uint32_t bytes) {
    uint32_t written = 0;
    return sys::WriteFile(file, data, bytes, &written) && written == bytes;
}

} // namespace

uint32_t WriteFileInChunks(sys::FileHandle file, const void* data, uint32_t count) {
    const auto* next = static_cast<const uint8_t*>(data);
    uint32_t remaining = count;
    // Strictly greater, so the last piece, up to a full chunk, is left for the final write; a
    // count of exactly kWriteChunk is one write.
    while (remaining > kWriteChunk) {
        if (!WriteAll(file, next, kWriteChunk)) {
            return 0;
        }
        next += kWriteChunk;
        remaining -= kWriteChunk;
    }
    return WriteAll(file, next, remaining) ? count : 0;
}

} // namespace qv::bitmaps

using namespace qv;
using namespace qv::bitmaps;

QV_API unsigned short SaveDIB(HGLOBAL dib, const char* fileName) {
    if (dib == nullptr) {
        return SaveDIBNoDIB;
    }
    sys::FileHandle file = sys::CreateFileA(fileName, sys::kGenericWrite, sys::kCreateAlways);
    if (file == sys::InvalidFile()) {
        return SaveDIBWriteFailed;
    }
    auto* block = static_cast<uint8_t*>(sys::GlobalLock(dib));
    if (block == nullptr) {
        sys::CloseHandle(file);
        return SaveDIBUnusable;
    }

    unsigned short result = SaveDIBDone;
    bitmaps::SavePlan plan = bitmaps::PlanSave(block, sys::GlobalSize(dib));
    if (plan.verdict == bitmaps::SaveVerdict::Refuse) {
        result = SaveDIBUnusable;
    } else if (plan.verdict == bitmaps::SaveVerdict::Save) {
        if (plan.storeSizeImage) {
            // The image size goes into the caller's own block, so the header written below carries
            // it.
            std::memcpy(block + offsetof(sys::BitmapInfoHeader, biSizeImage), &plan.imageSize,
                        sizeof plan.imageSize);
        }
        auto fileHeader = bitmaps::MakeFileHeader(plan.packedSize, plan.bitsOffset);
        // A file without its header is no BMP file: a failed header write fails the save.
        if (bitmaps::WriteFileInChunks(file, fileHeader.data(), bitmaps::kFileHeaderSize) == 0 ||
            bitmaps::WriteFileInChunks(file, block, plan.packedSize) == 0) {
            result = SaveDIBWriteFailed;
        }
    }
    sys::GlobalUnlock(dib);
    sys::CloseHandle(file);
    return result;
}

QV_API unsigned short DestroyDIB(HGLOBAL dib) {
    if (dib != nullptr) {
        // The handle is dead afterwards; null is accepted and skipped.
        sys::GlobalFree(dib);
    }
    return 0;
}
