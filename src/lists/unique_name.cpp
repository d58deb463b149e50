#include "unique_name.h"

#include <cstring>

namespace qv::lists {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The base name as a template: the text of prefix and suffix with the number slot at
// `slot`, and the counter as decimal digits (no leading zeros), so that it never
// overflows.
struct Template {
    char text[kTemplateSize];
    size_t length = 0;
    size_t slot = 0;
    size_t width = 0;
    char digits[kCandidateSize];
    size_t digitCount = 0;
    bool numberTooLong = false; // more digits than any candidate can hold
};

void SetCounter(Template& t, const char* run, size_t runLength) {
    while (runLength > 1 && *run == '0') {
        ++run;
        --runLength;
    }
    if (runLength >= kCandidateSize) {
        t.numberTooLong = true;
        return;
    }
    std::memcpy(t.digits, run, runLength);
    t.digitCount = runLength;
}

void Increment(Template& t) {
    for (size_t i = t.digitCount; i-- > 0;) {
        if (t.digits[i] != '9') {
            ++t.digits[i];
            return;
        }
        t.digits[i] = '0';
    }
    // Every digit carried: one more digit in front.
    if (t.digitCount + 1 >= kCandidateSize) {
        t.numberTooLong = true;
        return;
    }
    std::memmove(t.digits + 1, t.digits, t.digitCount);
    t.digits[0] = '1';
    ++t.digitCount;
}

void ReadTemplate(Template& t, const char* base, NameTaken taken, const void* context) {
    size_t stored = 0;
    bool haveRun = false;
    for (const char* at = base; *at != '\0' && stored < kTemplateStop;) {
        if (!haveRun && IsDigit(*at)) {
            const char* end = at;
            while (IsDigit(*end)) {
                ++end;
            }
            haveRun = true;
            t.slot = t.length;
            t.width = static_cast<size_t>(end - at);
            SetCounter(t, at, t.width);
            stored += 4;
            at = end;
            continue;
        }
        stored += *at == '%' ? 2 : 1;
        t.text[t.length++] = *at++;
    }
    if (!haveRun) {
        t.slot = t.length;
        t.width = 0;
        SetCounter(t, taken(base, context) ? "2" : "1", 1);
    }
}

} // namespace

void MakeUniqueName(const char* base, char* out, size_t size, NameTaken taken,
                    const void* context) {
    if (size == 0) {
        return;
    }
    Template t;
    ReadTemplate(t, base, taken, context);

    const size_t limit = size < kCandidateSize ? size : kCandidateSize;
    char candidate[kCandidateSize];
    for (;;) {
        size_t number = t.digitCount > t.width ? t.digitCount : t.width;
        if (t.numberTooLong || number >= limit) {
            out[0] = '\0'; // not even the number fits
            return;
        }
        if (t.length + number >= limit) {
            // The last character of the text goes: of the suffix while there is one,
            // else of the prefix.
            --t.length;
            if (t.slot > t.length) {
                t.slot = t.length;
            }
            continue;
        }
        char* at = candidate;
        std::memcpy(at, t.text, t.slot);
        at += t.slot;
        std::memset(at, '0', number - t.digitCount);
        at += number - t.digitCount;
        std::memcpy(at, t.digits, t.digitCount);
        at += t.digitCount;
        std::memcpy(at, t.text + t.slot, t.length - t.slot);
        at += t.length - t.slot;
        *at = '\0';
        if (!taken(candidate, context)) {
            std::memcpy(out, candidate, static_cast<size_t>(at - candidate) + 1);
            return;
        }
        Increment(t);
    }
}

} // namespace qv::lists
