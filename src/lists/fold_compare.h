// XPList's default order of names: byte by byte with A to Z folded to a to z, as
// unsigned values, a name before the longer names it begins. The benchmarks give Boost's
// sort this same function.
#pragma once

namespace qv::lists {

inline int CompareFolded(const char* a, const char* b) {
    const auto* left = reinterpret_cast<const unsigned char*>(a);
    const auto* right = reinterpret_cast<const unsigned char*>(b);
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : int{c}; };
    for (;; ++left, ++right) {
        int l = fold(*left);
        int r = fold(*right);
        if (l != r || l == 0) {
            return l - r;
        }
    }
}

} // namespace qv::lists
