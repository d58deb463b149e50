// SaveDIB over any header bytes and any block size, through the simulated movable
// blocks (each exactly its size, so that a read beyond one shows) and file table, with
// any one of its platform calls failing: every result is one of the documented codes,
// nothing is left open or locked, nothing but biSizeImage in the block changes, and the
// file holds nothing, what it held before, or the file header and the block's first
// bytes as the size rules say.
//
// Input: flags (bit 0: a null handle; bit 1: the file exists beforehand), the fallible
// call to fail (0: none), the block size (32 bits, modulo 128 KiB + 1), then the
// block's first bytes; each byte of the rest holds its offset's low 8 bits.
#include <qvcore/bitmaps.h>

#include <qvsim/sim.h>

#include "dib_model.h"
#include "fuzz_input.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using namespace qvfuzz;
using Bytes = std::vector<uint8_t>;

constexpr char kFile[] = "C:\\out\\fuzz.bmp";
constexpr uint32_t kMaxBlock = 128 * 1024; // room for four chunks of 32767
constexpr size_t kSizeImageAt = 20;

// Bytes counting up from 0, made once: a loop per input would spend the run on the
// fuzzer's tracing of its comparisons.
Bytes CountingBytes(size_t size) {
    static const Bytes counting = [] {
        Bytes bytes(kMaxBlock);
        for (size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<uint8_t>(i);
        }
        return bytes;
    }();
    return Bytes(counting.begin(), counting.begin() + static_cast<std::ptrdiff_t>(size));
}

Bytes BlockBytes(HGLOBAL block, size_t size) {
    auto* bytes = static_cast<uint8_t*>(sys::GlobalLock(block));
    Bytes copy(bytes, bytes + size);
    sys::GlobalUnlock(block);
    return copy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const uint8_t flags = input.Byte();
    const uint8_t fault = input.Byte();
    const uint32_t blockSize = input.U32() % (kMaxBlock + 1);
    const std::string head = input.Take(blockSize);

    sim::Reset();
    const Bytes old = {'o', 'l', 'd'};
    if ((flags & 2) != 0) {
        sim::PutDiskFile(kFile, old);
    }
    HGLOBAL dib = nullptr;
    Bytes before;
    if ((flags & 1) == 0) {
        dib = sys::GlobalAlloc(sys::kGmemMoveable, blockSize);
        QV_FUZZ_CHECK(dib != nullptr);
        before = CountingBytes(blockSize);
        std::copy(head.begin(), head.end(), before.begin());
        if (blockSize != 0) {
            std::memcpy(sys::GlobalLock(dib), before.data(), blockSize);
            sys::GlobalUnlock(dib);
        }
    }
    sim::ClearFaults();
    if (fault != 0) {
        sim::FailAnyCall(fault);
    }

    const unsigned short result = SaveDIB(dib, kFile);

    const std::optional<sim::Op> failed = sim::LastFailedCall();
    sim::ClearFaults();
    QV_FUZZ_CHECK(result == SaveDIBDone || result == SaveDIBUnusable ||
                  result == SaveDIBWriteFailed || result == SaveDIBNoDIB);
    const sim::Resources left = sim::Outstanding();
    QV_FUZZ_CHECK(left[sim::Resource::OpenFiles] == 0 && left[sim::Resource::GlobalLocks] == 0);
    QV_FUZZ_CHECK(left[sim::Resource::GlobalBlocks] == (dib != nullptr ? 1 : 0));

    const auto file = sim::DiskFile(kFile);
    if (dib == nullptr) {
        QV_FUZZ_CHECK(result == SaveDIBNoDIB);
        QV_FUZZ_CHECK(sim::FileOpenRequests().empty());
        return 0;
    }
    QV_FUZZ_CHECK(sim::FileOpenRequests().size() == 1);
    if (failed == sim::Op::CreateFileA) {
        QV_FUZZ_CHECK(result == SaveDIBWriteFailed);
        QV_FUZZ_CHECK((flags & 2) != 0 ? file == old : !file.has_value());
        return 0;
    }
    QV_FUZZ_CHECK(file.has_value());
    const Bytes after = blockSize != 0 ? BlockBytes(dib, blockSize) : Bytes{};
    // Only biSizeImage may change.
    const size_t kept = std::min<size_t>(blockSize, kSizeImageAt);
    const size_t rest = std::min<size_t>(blockSize, kSizeImageAt + 4);
    QV_FUZZ_CHECK(std::equal(after.begin(), after.begin() + kept, before.begin()));
    QV_FUZZ_CHECK(std::equal(after.begin() + rest, after.end(), before.begin() + rest));

    const Plan model = ModelPlan(before.data(), blockSize);
    const bool unlocked = failed == sim::Op::GlobalLock || failed == sim::Op::GlobalSize;
    if (blockSize == 0 || unlocked) {
        QV_FUZZ_CHECK(result == SaveDIBUnusable && file->empty() && after == before);
        return 0;
    }
    if (model.verdict != Verdict::Save) {
        QV_FUZZ_CHECK(result ==
                      (model.verdict == Verdict::OtherHeader ? SaveDIBDone : SaveDIBUnusable));
        QV_FUZZ_CHECK(file->empty() && after == before);
        return 0;
    }

    // Saved, or cut short by a failed write: the file header, then the block's bytes.
    const Header h = HeaderAt(after.data());
    if (!IsRle(h)) {
        QV_FUZZ_CHECK(h.biSizeImage == model.image);
    }
    Bytes expected = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto fileSize = static_cast<uint32_t>(model.packed + 14);
    const auto bitsAt = static_cast<uint32_t>(model.bitsOffset + 14);
    for (int i = 0; i < 4; ++i) {
        expected[2 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
        expected[10 + i] = static_cast<uint8_t>(bitsAt >> (8 * i));
    }
    expected.insert(expected.end(), after.begin(),
                    after.begin() + static_cast<size_t>(model.packed));
    // The file header in one write, then the packed DIB in chunks of 32767 bytes.
    std::vector<uint32_t> writes = {14};
    auto remaining = static_cast<uint32_t>(model.packed);
    for (; remaining > 32767; remaining -= 32767) {
        writes.push_back(32767);
    }
    writes.push_back(remaining);
    const std::vector<uint32_t>& made = sim::WriteRequests();
    if (failed == sim::Op::WriteFile) {
        QV_FUZZ_CHECK(result == SaveDIBWriteFailed);
        QV_FUZZ_CHECK(file->size() < expected.size());
        QV_FUZZ_CHECK(std::equal(file->begin(), file->end(), expected.begin()));
        // Stopped at the write that came up short.
        QV_FUZZ_CHECK(!made.empty() && made.size() <= writes.size());
        QV_FUZZ_CHECK(std::equal(made.begin(), made.end(), writes.begin()));
        return 0;
    }
    QV_FUZZ_CHECK(made == writes);
    QV_FUZZ_CHECK(!failed); // SaveDIB makes no other fallible call
    QV_FUZZ_CHECK(result == SaveDIBDone);
    QV_FUZZ_CHECK(*file == expected);
    return 0;
}
