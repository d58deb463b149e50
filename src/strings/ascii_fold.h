// The one folding of letters that the library's comparisons use: A to Z to a to z, every
// other byte as it is. ASCII only, so that no comparison changes with the C library's
// locale; the string routines and XPList's default order of names both fold with it, and
// only characters of one byte: the second byte of a double-byte character may be a
// letter, and is compared as it stands.
#pragma once

namespace qv::strings {

inline unsigned char FoldAscii(char c) {
    auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

} // namespace qv::strings
