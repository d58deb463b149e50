#include "ansi_code_page.h"

#include "sys/sys.h"

#include <atomic>

namespace qv::core {
namespace {

// The code page learnt last, in one word: its number in the top 16 bits, below them up
// to three lead-byte ranges of 16 bits each (first byte, last byte), 0 before anything is
// learnt. Any thread may call the string routines, so it is one atomic word, read and
// written without a lock: threads that learn it at the same time learn the same answer
// (the process's code page never changes) and store the same word, and a reader sees
// either nothing yet or all of it. It is keyed by the number GetACP gives, which costs no
// lookup, rather than learnt once at load, so that a platform whose code page can change
// (the simulation, for each test) never meets a stale one. A code page that the word
// cannot hold (more ranges, a larger number) is learnt afresh each time.
std::atomic<uint64_t> gLearnt{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "one word, without a lock");

constexpr int kPackedRanges = 3;

CodePage Unpack(uint32_t id, uint64_t word) {
    uint8_t leadBytes[12] = {};
    for (int i = 0; i < kPackedRanges; ++i) {
        leadBytes[2 * i] = static_cast<uint8_t>(word >> (32 - 16 * i + 8));
        leadBytes[2 * i + 1] = static_cast<uint8_t>(word >> (32 - 16 * i));
    }
    return CodePageFromInfo(id, (word & 0xFFFFFFFFFFFF) != 0 ? 2 : 1, leadBytes);
}

// The word for what GetCPInfo reported, or 0 when it cannot hold it.
uint64_t Pack(uint32_t id, const sys::CpInfo& info) {
    if (id == 0 || id > 0xFFFF) {
        return 0;
    }
    uint64_t word = uint64_t{id} << 48;
    if (id == kUtf8CodePage || info.MaxCharSize != 2) {
        return word;
    }
    int ranges = 0;
    for (int i = 0; i + 1 < 12 && (info.LeadByte[i] != 0 || info.LeadByte[i + 1] != 0); i += 2) {
        if (info.LeadByte[i + 1] < 0x80) {
            continue; // below ASCII's end: never taken
        }
        if (ranges == kPackedRanges) {
            return 0;
        }
        word |= uint64_t{info.LeadByte[i]} << (32 - 16 * ranges + 8);
        word |= uint64_t{info.LeadByte[i + 1]} << (32 - 16 * ranges);
        ++ranges;
    }
    return word;
}

} // namespace

CodePage AnsiCodePage() {
    const uint32_t id = sys::GetACP();
    const uint64_t word = gLearnt.load(std::memory_order_relaxed);
    if (word != 0 && word >> 48 == id) {
        return Unpack(id, word);
    }
    sys::CpInfo info{};
    if (id == kUtf8CodePage) {
        info.MaxCharSize = 4; // UTF-8 is known by its number
    } else if (!sys::GetCPInfo(sys::kCpAcp, &info)) {
        return CodePage{};
    }
    if (uint64_t learnt = Pack(id, info); learnt != 0) {
        gLearnt.store(learnt, std::memory_order_relaxed);
    }
    return CodePageFromInfo(id, info.MaxCharSize, info.LeadByte);
}

CodePage CodePageFor(const char* text) {
    return FirstNonAscii(text) != nullptr ? AnsiCodePage() : CodePage{};
}

CodePage CodePageFor(const char* a, const char* b) {
    return FirstNonAscii(a) != nullptr || FirstNonAscii(b) != nullptr ? AnsiCodePage() : CodePage{};
}

size_t KeptOfCut(const char* text, size_t size) {
    if (size < 2 || static_cast<unsigned char>(text[size - 2]) < 0x80) {
        return size == 0 ? 0 : size - 1;
    }
    return CutLength(AnsiCodePage(), text, size);
}

} // namespace qv::core
