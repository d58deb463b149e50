// Only the simulation: text in the simulated ANSI code page and UTF-16, both ways, for
// MultiByteToWideChar and for measuring UTF-16 text in fonts whose extents are given as
// 8-bit text.
#pragma once

#include <string>

namespace qv::sim {

// The bytes of the character at text, of length bytes, in the ANSI code page: as
// ToUtf16 steps, one character to one UTF-16 character.
size_t CharBytes(const char* text, size_t length);

// Bytes in the ANSI code page to UTF-16, as MultiByteToWideChar converts them.
std::u16string ToUtf16(const char* text, size_t length);
// The inverse, for every text ToUtf16 makes (U+FFFD, a character that did not convert,
// becomes '?').
std::string FromUtf16(const char16_t* text, size_t length);

} // namespace qv::sim
