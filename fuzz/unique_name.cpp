// XPList::MakeUniqueName over any list of names, base name and size (0 and 1 among
// them): the result is the one a plain restatement of the rules gives (one search per
// candidate), it is shorter than the size and no name of the list (unless it is the empty
// string, given when not even the number fits), the caller's buffer is written only once
// the name is found and nowhere beyond the result's NUL, the same result comes back when
// the buffer holds the base name itself, and the search walks the names no more often
// than its windows of counter values require.
//
// Names are read in the code page that the input picks, characters of a double-byte code
// page and of UTF-8 among them.
//
// Input: flags (bit 0: the exported call writes into the buffer that holds the base
// name; bit 1: the size is 64 bits, else 16; bits 2 to 4: the search's window, the
// library's own for 0; bits 5 to 7: the code page, 1252 for 0 and 6 and 7, then 932, 936,
// 949, 950, 65001), the size, the number of names, each name ended by a NUL byte,
// then a series: its count (8 bits), its first number (16 bits) and, when the count is
// not 0, its pattern ended by a NUL byte (the pattern's first run of '#' becomes each
// number of the series in turn, zero-padded to the run's length), then the base name,
// ended by a NUL byte or the input.
#include <qvcore/lists.h>

#include "core/ansi_code_page.h"
#include "lists/unique_name.h"
#include <qvsim/sim.h>

#include "../tests/unit/lists_unique_name_model.h"
#include "fuzz_input.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace qvfuzz;

constexpr uint8_t kUnwritten = 0xEE;
constexpr size_t kCandidateSize = 1024; // a candidate holds at most 1023 characters

std::string Model(const qvmodel::CodePage& cp, const std::string& base, uint64_t size,
                  const std::set<std::string>& names) {
    return qvmodel::PlainUniqueName(
        cp, base, size, [&](const std::string& name) { return names.count(name) != 0; });
}

// A named node whose name lives in a block of its exact size.
struct Named : XPNamedNode {
    explicit Named(const std::string& text) : name(Block::Of(text)) { SetName(name.Chars()); }
    Block name;
};

// The buffer after a call: the result and its NUL, then what was there before.
void CheckWritten(const Block& buffer, const std::string& before, const std::string& result,
                  uint64_t size) {
    const std::string after = buffer.Text(0, buffer.Size());
    if (size == 0) {
        QV_FUZZ_CHECK(after == before);
        return;
    }
    QV_FUZZ_CHECK(after.compare(0, result.size() + 1, result + '\0') == 0);
    QV_FUZZ_CHECK(after.compare(result.size() + 1, std::string::npos, before, result.size() + 1,
                                std::string::npos) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const uint8_t flags = input.Byte();
    const uint64_t bufferSize = (flags & 2) != 0 ? input.U64() : input.U16();
    std::vector<std::string> names;
    for (unsigned n = input.Byte(); n > 0; --n) {
        names.push_back(input.Until(0));
    }
    const unsigned seriesCount = input.Byte();
    const unsigned seriesStart = input.U16();
    if (seriesCount != 0) {
        const std::string pattern = input.Until(0);
        const size_t at = pattern.find('#');
        size_t run = 0;
        if (at != std::string::npos) {
            run = std::min(pattern.find_first_not_of('#', at), pattern.size()) - at;
        }
        for (unsigned i = 0; i < seriesCount; ++i) {
            std::string number = std::to_string(seriesStart + i);
            if (number.size() < run) {
                number.insert(0, run - number.size(), '0');
            }
            names.push_back(at == std::string::npos
                                ? pattern + number
                                : pattern.substr(0, at) + number + pattern.substr(at + run));
        }
    }
    const std::string base = input.Until(0);
    const std::set<std::string> taken(names.begin(), names.end());

    static const unsigned kCodePages[] = {1252, 932, 936, 949, 950, 65001, 1252, 1252};
    const unsigned id = kCodePages[flags >> 5];
    qv::sim::SetCodePage(id);
    const std::string expected = Model(qvmodel::KnownCodePage(id), base, bufferSize, taken);
    QV_FUZZ_CHECK(bufferSize == 0 || expected.size() < bufferSize);
    QV_FUZZ_CHECK(expected.empty() || taken.count(expected) == 0);

    // The caller's buffer is as large as the size says, but need not be larger than the
    // longest candidate: nothing is written beyond that.
    const size_t outSize = static_cast<size_t>(std::min<uint64_t>(bufferSize, kCandidateSize));

    // The search itself, with the window the input picks, watched while it walks.
    {
        static const size_t kWindows[] = {qv::lists::kWindow, 1, 2, 3, 7, 64, 100, 1000};
        const size_t window = kWindows[(flags >> 2) & 7];
        Block base0 = Block::Of(base);
        Block out(outSize, kUnwritten);
        const std::string before = out.Text(0, outSize);
        qv::lists::UniqueName search(base0.Chars(), bufferSize, window, qv::core::AnsiCodePage());
        size_t walks = 0;
        while (search.Walking()) {
            for (const std::string& name : names) {
                search.Offer(name.c_str());
            }
            search.EndWalk();
            ++walks;
            QV_FUZZ_CHECK(out.Text(0, outSize) == before);
        }
        // A window needs another walk only when names take each of its values (the
        // first one's lowest value may lie below the counter's start).
        QV_FUZZ_CHECK(walks <= (taken.size() + 1) / window + 1);
        search.Write(out.Chars());
        CheckWritten(out, before, expected, bufferSize);
    }

    // The exported member on a list of those names, into a buffer of its own or into the
    // one that holds the base name.
    XPList list;
    for (const std::string& name : names) {
        list.AddTail(new Named(name));
    }
    const bool inPlace = (flags & 1) != 0;
    Block base1 = Block::Of(base);
    Block out(inPlace ? std::max(outSize, base.size() + 1) : outSize, kUnwritten);
    if (inPlace) {
        std::memcpy(out.Bytes(), base.c_str(), base.size() + 1);
    }
    const std::string before = out.Text(0, out.Size());
    list.MakeUniqueName(inPlace ? out.Chars() : base1.Chars(), out.Chars(), bufferSize);
    CheckWritten(out, before, expected, bufferSize);
    return 0;
}
