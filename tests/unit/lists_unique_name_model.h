// MakeUniqueName's rules, restated plainly over strings: the template as prefix, number
// slot and suffix, then each candidate in turn, searched for among the taken names, until
// one fits below the size and is free. Where the rules leave the result open, the
// library's decisions: a suffix used up shortens the prefix, the empty string when not
// even the padded number fits (a size of 0 included), candidates held to 1,023
// characters, a counter of any length. Text is read a character of a code page at a
// time (the reference model's characters), and shortening drops whole characters. The
// unit tests and the fuzz target hold the library to it.
#pragma once

#include "../support/code_page_model.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qvmodel {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number of any length, without leading zeros, plus one.
inline void Increment(std::string& number) {
    for (size_t i = number.size(); i-- > 0;) {
        if (number[i] != '9') {
            ++number[i];
            return;
        }
        number[i] = '0';
    }
    number.insert(number.begin(), '1');
}

// Text kept with the lengths of its characters, so that its last one can be dropped.
struct Characters {
    std::string text;
    std::vector<size_t> lengths;

    bool empty() const { return lengths.empty(); }
    void push_back(const std::string& c) {
        text += c;
        lengths.push_back(c.size());
    }
    void pop_back() {
        text.resize(text.size() - lengths.back());
        lengths.pop_back();
    }
};

// `taken(name)` says whether a name of the list is exactly `name`. base holds no NUL.
template <typename Taken>
std::string PlainUniqueName(const CodePage& cp, const std::string& base, uint64_t size,
                            const Taken& taken) {
    constexpr size_t kTemplateStop = 997;   // stored bytes at which reading stops
    constexpr size_t kCandidateSize = 1024; // a candidate holds at most 1023 bytes
    Characters prefix, suffix;
    std::string counter;
    bool haveRun = false;
    size_t width = 0;
    size_t stored = 0;
    for (size_t i = 0; i < base.size() && stored < kTemplateStop;) {
        const size_t n = CharLength(cp, base.c_str() + i);
        if (!haveRun && n == 1 && IsDigit(base[i])) {
            size_t end = i;
            while (end < base.size() && IsDigit(base[end])) {
                ++end;
            }
            haveRun = true;
            width = end - i;
            counter = base.substr(i, width);
            counter.erase(0, std::min(counter.find_first_not_of('0'), counter.size() - 1));
            stored += 4;
            i = end;
            continue;
        }
        (haveRun ? suffix : prefix).push_back(base.substr(i, n));
        stored += base[i] == '%' ? 2 : n;
        i += n;
    }
    if (!haveRun) {
        counter = taken(base) ? "2" : "1";
    }
    const uint64_t limit = std::min<uint64_t>(size, kCandidateSize);
    for (;;) {
        std::string number = counter;
        if (number.size() < width) {
            number.insert(0, width - number.size(), '0');
        }
        if (number.size() >= limit) {
            return "";
        }
        const std::string candidate = prefix.text + number + suffix.text;
        if (candidate.size() >= limit) {
            if (haveRun && !suffix.empty()) {
                suffix.pop_back();
            } else {
                prefix.pop_back();
            }
            continue;
        }
        if (!taken(candidate)) {
            return candidate;
        }
        Increment(counter);
    }
}

// Every byte a character of its own.
template <typename Taken>
std::string PlainUniqueName(const std::string& base, uint64_t size, const Taken& taken) {
    return PlainUniqueName(KnownCodePage(1252), base, size, taken);
}

} // namespace qvmodel
