// XPList's default order of names: byte by byte with A to Z folded to a to z, as unsigned
// values, a name before the longer names it begins. Only characters of one byte are
// folded: in a double-byte code page the second byte of a character may be a letter (in
// 932 the characters 83 41 and 83 61 differ only there), and is compared as it stands.
// The benchmarks give Boost's sort this same function.
#pragma once

#include "../core/code_page.h"
#include "../strings/ascii_fold.h"

namespace qv::lists {

// The order where every byte is a character of its own, and in UTF-8, where an ASCII
// byte always is one and no other byte is a letter.
inline int CompareFolded(const char* a, const char* b) {
    for (;; ++a, ++b) {
        int l = strings::FoldAscii(*a);
        int r = strings::FoldAscii(*b);
        if (l != r || l == 0) {
            return l - r;
        }
    }
}

// In a double-byte code page. Up to the first difference both names hold the same
// bytes, so a byte of one is a second byte exactly when the same byte of the other is.
inline int CompareFoldedDoubleByte(const core::CodePage& cp, const char* a, const char* b) {
    for (bool second = false;; ++a, ++b) {
        int l = static_cast<unsigned char>(*a);
        int r = static_cast<unsigned char>(*b);
        if (!second) {
            l = strings::FoldAscii(*a);
            r = strings::FoldAscii(*b);
        }
        if (l != r || l == 0) {
            return l - r;
        }
        second = !second && cp.IsLead(static_cast<unsigned char>(l));
    }
}

inline int CompareFolded(const core::CodePage& cp, const char* a, const char* b) {
    return cp.kind == core::TextKind::DoubleByte ? CompareFoldedDoubleByte(cp, a, b)
                                                 : CompareFolded(a, b);
}

} // namespace qv::lists
