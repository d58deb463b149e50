// RealityCheckFileName over any path and any buffer size, with a simulated file table
// and the file search failing when the input says: the path is either left exactly as
// it was or has its last component replaced by the entry's name when that fits, nothing
// is written at or beyond the size (nor before the last component), and no search is
// left open.
//
// Input: flags (bit 0: the search fails), the size (64 bits), the number of table
// entries (modulo 5), each entry's path ended by a NUL byte ('|' starts its short
// name), then the path, ended by a NUL byte or the input.
#include <qvcore/files.h>

#include <qvsim/sim.h>

#include "fuzz_input.h"

#include <algorithm>
#include <string>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using namespace qvfuzz;

constexpr size_t kMaxPath = 1024;
constexpr size_t kLongestName = 259; // what the find-data record can hold
constexpr uint8_t kUnwritten = 0xEE;

// Where the last component begins: after the rightmost backslash or colon among all
// characters but the last.
size_t ComponentStart(const std::string& path) {
    for (size_t i = path.size() < 2 ? 0 : path.size() - 1; i > 0; --i) {
        if (path[i - 1] == '\\' || path[i - 1] == ':') {
            return i;
        }
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const uint8_t flags = input.Byte();
    const uint64_t bufferSize = input.U64();
    const unsigned entries = input.Byte() % 5;

    sim::Reset();
    for (unsigned i = 0; i < entries; ++i) {
        const std::string entry = input.Until(0).substr(0, kMaxPath);
        const size_t bar = entry.find('|');
        sim::AddFile(entry.substr(0, bar), 0,
                     bar != std::string::npos ? entry.substr(bar + 1) : "");
    }
    const std::string path = input.Until(0).substr(0, kMaxPath);

    // What the search reports for the path, asked beforehand.
    std::string name;
    bool found = false;
    if ((flags & 1) == 0) {
        sys::FindData record{};
        sys::SearchHandle search = sys::FindFirstFileA(path.c_str(), &record);
        if (search != sys::InvalidSearchHandle()) {
            found = true;
            record.cFileName[kLongestName] = '\0';
            name = record.cFileName;
            sys::FindClose(search);
        }
    }

    // The caller's buffer: the path, then bytes it has not written. It is as large as
    // the size says, but never needs to be larger than the longest path a rewrite can
    // make; when the size is smaller than the path, the bytes beyond it stand for what
    // lies after the caller's buffer.
    const size_t needed = path.size() + 1 + kLongestName;
    const size_t blockSize =
        std::max(path.size() + 1, static_cast<size_t>(std::min<uint64_t>(bufferSize, needed)));
    Block buffer(blockSize, kUnwritten);
    std::memcpy(buffer.Bytes(), path.c_str(), path.size() + 1);
    const std::string before = buffer.Text(0, blockSize);

    sim::ClearFaults();
    if ((flags & 1) != 0) {
        sim::FailCall(sim::Op::FindFirstFileA);
    }
    RealityCheckFileName(buffer.Chars(), bufferSize);
    QV_FUZZ_CHECK(sim::Outstanding()[sim::Resource::FindHandles] == 0);
    QV_FUZZ_CHECK(sim::SearchRequests().back() == path);

    const std::string after = buffer.Text(0, blockSize);
    const size_t start = ComponentStart(path);
    const uint64_t newLength = start + name.size();
    if (!found || newLength >= bufferSize) {
        QV_FUZZ_CHECK(after == before);
        return 0;
    }
    std::string expected = path.substr(0, start) + name + '\0';
    QV_FUZZ_CHECK(after.compare(0, expected.size(), expected) == 0);
    // Beyond the new NUL: the old path's tail, or bytes never written.
    QV_FUZZ_CHECK(after.compare(expected.size(), std::string::npos, before, expected.size(),
                                std::string::npos) == 0);
    return 0;
}
