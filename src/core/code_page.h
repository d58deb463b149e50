// 8-bit text in a Windows ANSI code page, a character at a time: the code page as plain
// data (what the platform reports of it), the length of the character at any place, and
// the cut of a text to a buffer that never ends inside a character. Every text rule of
// the library steps with these, so each can be tried for any code page. Pure: the
// process's own code page is learnt in ansi_code_page.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::core {

enum class TextKind : uint8_t {
    SingleByte, // every byte is a character (1252, 1251, ...)
    DoubleByte, // a lead byte and the byte after it are one character (932, 936, 949, 950)
    Utf8,       // 65001
};

struct CodePage {
    TextKind kind = TextKind::SingleByte;
    // DoubleByte: bit b (of word b / 64) set for each lead byte b.
    uint64_t leads[4] = {};

    bool IsLead(unsigned char b) const { return ((leads[b >> 6] >> (b & 63)) & 1) != 0; }
};

inline constexpr uint32_t kUtf8CodePage = 65001;

// A code page from what the platform reports of it: its number (GetACP) and GetCPInfo's
// MaxCharSize and LeadByte (pairs of first and last byte, ended by two zeros). UTF-8 by
// its number; double-byte when MaxCharSize is 2, with those lead bytes; single-byte
// otherwise. Lead bytes are taken from 0x80 up only: ASCII is a character of its own in
// every ANSI code page, which is what lets ASCII text be stepped without asking.
CodePage CodePageFromInfo(uint32_t id, uint32_t maxCharSize, const uint8_t leadBytes[12]);

// The first byte of a text that is not ASCII, or null when it is all ASCII (such a text
// steps alike in every code page).
const char* FirstNonAscii(const char* text);

namespace code_page_detail {
// The bytes of the well-formed UTF-8 sequence at text that only its first `available`
// bytes decide (the NUL ends it), or 0 when there is none; *open is set when those
// bytes begin a sequence that goes on beyond them.
size_t Utf8Sequence(const unsigned char* text, size_t available, bool* open);
} // namespace code_page_detail

// The bytes of the character that begins at text, which is not its NUL: 1 for ASCII and
// for every byte of a single-byte code page; in a double-byte code page 2 for a lead byte
// with a byte after it (any byte but the NUL: a lead byte at the end is a broken
// character of its own), as the platform steps (CharNextExA); in UTF-8 the length of a
// well-formed sequence (no overlong form, no surrogate, nothing above U+10FFFF), and 1
// for every other byte: each byte of a broken or cut sequence, and a stray continuation
// byte, is a character of its own.
inline size_t CharLength(const CodePage& cp, const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    if (s[0] < 0x80 || cp.kind == TextKind::SingleByte) {
        return 1;
    }
    if (cp.kind == TextKind::DoubleByte) {
        return cp.IsLead(s[0]) && s[1] != 0 ? 2 : 1;
    }
    bool open = false;
    size_t n = code_page_detail::Utf8Sequence(s, 4, &open);
    return n != 0 ? n : 1;
}

// How many bytes of text fit in a buffer of size bytes with its NUL when no more than
// its first size - 1 bytes may be read (the text may end sooner): whole characters only,
// so a cut never ends inside one. A character fits when it ends within those bytes
// whatever follows them, so a cut that only they decide stops before a lead byte in the
// last of them, and before the start of a UTF-8 sequence that they cut. At most
// size - 1; 0 for a size of 0 or 1.
size_t CutLength(const CodePage& cp, const char* text, size_t size);

} // namespace qv::core
