// XPList's default order of names: byte by byte with A to Z folded to a to z, as
// unsigned values, a name before the longer names it begins. The benchmarks give Boost's
// sort this same function.
#pragma once

#include "../strings/ascii_fold.h"

namespace qv::lists {

inline int CompareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int l = strings::FoldAscii(*a);
        int r = strings::FoldAscii(*b);
        if (l != r || l == 0) {
            return l - r;
        }
    }
}

} // namespace qv::lists
