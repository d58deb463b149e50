// A reference model of 8-bit text in a Windows code page, for tests and fuzz targets: it
// decodes a text into characters first and answers every question from the characters,
// plainly and slowly, so that rules that step through bytes can be held against it.
//
// A code page is data: single-byte, double-byte with its lead-byte ranges (as CPINFO
// gives them), or UTF-8. Characters:
//   - single-byte: every byte is a character;
//   - double-byte: a lead byte and the byte after it are one character, whatever that
//     byte is, unless it is the terminating NUL: a lead byte at the end of a text is a
//     (broken) character of its own. This is how the platform steps (CharNextExA) and
//     converts (MultiByteToWideChar) such text;
//   - UTF-8: a well-formed sequence (Unicode's table of well-formed byte sequences: no
//     overlong forms, no surrogates, nothing above U+10FFFF) is one character; any other
//     byte, a stray continuation byte or the first byte of a cut or broken sequence, is
//     a character of its own.
// Texts are NUL-terminated. Nothing here allocates or needs a compiled C++ runtime: the
// Visual C++-ABI test programs use it too. No <windows.h>.
#pragma once

#include <cstddef>

namespace qvmodel {

enum class CodePageKind { kSingleByte, kDoubleByte, kUtf8 };

struct CodePage {
    unsigned id;
    CodePageKind kind;
    // Lead-byte ranges, first and last byte of each, ended by a pair of zeros: the form of
    // CPINFO's LeadByte. All zero unless the kind is kDoubleByte.
    unsigned char leadBytes[12];
};

constexpr unsigned kUtf8CodePage = 65001;

// A code page from what GetCPInfo reports for it (MaxCharSize, LeadByte). Lead bytes are
// taken from 0x80 up (ASCII is a character of its own in every ANSI code page): a range
// that reaches below starts at 0x80.
inline CodePage CodePageFromInfo(unsigned id, unsigned maxCharSize,
                                 const unsigned char* leadBytes) {
    CodePage cp{id, CodePageKind::kSingleByte, {}};
    if (id == kUtf8CodePage) {
        cp.kind = CodePageKind::kUtf8;
    } else if (maxCharSize == 2) {
        cp.kind = CodePageKind::kDoubleByte;
        int n = 0;
        for (int i = 0; i + 1 < 12 && (leadBytes[i] != 0 || leadBytes[i + 1] != 0); i += 2) {
            if (leadBytes[i + 1] >= 0x80) {
                cp.leadBytes[n++] = leadBytes[i] < 0x80 ? 0x80 : leadBytes[i];
                cp.leadBytes[n++] = leadBytes[i + 1];
            }
        }
    }
    return cp;
}

// The code pages the tests run in, as Windows (and Wine) define them: 932 Japanese
// (Shift JIS), 936 Simplified Chinese (GBK), 949 Korean (Unified Hangul Code), 950
// Traditional Chinese (Big5), 65001 UTF-8; every other id is taken as single-byte (1252,
// 1251, ...).
inline CodePage KnownCodePage(unsigned id) {
    static const unsigned char kJapanese[12] = {0x81, 0x9F, 0xE0, 0xFC};
    static const unsigned char kChineseOrKorean[12] = {0x81, 0xFE};
    static const unsigned char kNone[12] = {};
    switch (id) {
    case 932:
        return CodePageFromInfo(id, 2, kJapanese);
    case 936:
    case 949:
    case 950:
        return CodePageFromInfo(id, 2, kChineseOrKorean);
    case kUtf8CodePage:
        return CodePageFromInfo(id, 4, kNone);
    default:
        return CodePageFromInfo(id, 1, kNone);
    }
}

inline bool SameCodePage(const CodePage& a, const CodePage& b) {
    if (a.id != b.id || a.kind != b.kind) {
        return false;
    }
    for (int i = 0; i < 12; ++i) {
        if (a.leadBytes[i] != b.leadBytes[i]) {
            return false;
        }
    }
    return true;
}

// A lead byte of a double-byte code page (never in the other kinds).
inline bool IsLeadByte(const CodePage& cp, unsigned char byte) {
    if (cp.kind != CodePageKind::kDoubleByte) {
        return false;
    }
    for (int i = 0; i + 1 < 12 && (cp.leadBytes[i] != 0 || cp.leadBytes[i + 1] != 0); i += 2) {
        if (byte >= cp.leadBytes[i] && byte <= cp.leadBytes[i + 1]) {
            return true;
        }
    }
    return false;
}

namespace detail {

inline bool InRange(unsigned char b, unsigned lo, unsigned hi) {
    return b >= lo && b <= hi;
}

// The length of the well-formed UTF-8 sequence at s, or 0 when there is none.
inline size_t Utf8SequenceLength(const unsigned char* s) {
    unsigned char b = s[0];
    if (b < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned secondLo = 0x80;
    unsigned secondHi = 0xBF;
    if (InRange(b, 0xC2, 0xDF)) {
        length = 2;
    } else if (InRange(b, 0xE0, 0xEF)) {
        length = 3;
        if (b == 0xE0) {
            secondLo = 0xA0; // below: overlong
        } else if (b == 0xED) {
            secondHi = 0x9F; // above: surrogates
        }
    } else if (InRange(b, 0xF0, 0xF4)) {
        length = 4;
        if (b == 0xF0) {
            secondLo = 0x90; // below: overlong
        } else if (b == 0xF4) {
            secondHi = 0x8F; // above: beyond U+10FFFF
        }
    } else {
        return 0;
    }
    if (!InRange(s[1], secondLo, secondHi)) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!InRange(s[i], 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

inline unsigned char FoldAscii(unsigned char b) {
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

inline size_t Length(const char* text) {
    size_t n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    return n;
}

} // namespace detail

// The length in bytes of the character that begins at text, which is not its NUL.
inline size_t CharLength(const CodePage& cp, const char* text) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    switch (cp.kind) {
    case CodePageKind::kDoubleByte:
        return IsLeadByte(cp, s[0]) && s[1] != 0 ? 2 : 1;
    case CodePageKind::kUtf8: {
        size_t length = detail::Utf8SequenceLength(s);
        return length != 0 ? length : 1;
    }
    case CodePageKind::kSingleByte:
        break;
    }
    return 1;
}

// True when a character begins at byte `at` of text, or `at` is the text's end (its
// NUL): the places where a text may be cut or a match may begin or end.
inline bool IsBoundary(const CodePage& cp, const char* text, size_t at) {
    size_t i = 0;
    while (i < at && text[i] != '\0') {
        i += CharLength(cp, text + i);
    }
    return i == at;
}

inline size_t CharCount(const CodePage& cp, const char* text) {
    size_t count = 0;
    for (size_t i = 0; text[i] != '\0'; i += CharLength(cp, text + i)) {
        ++count;
    }
    return count;
}

// The bytes of the longest run of whole characters from text's start that fits in a
// buffer of size bytes with its NUL: at most size - 1, fewer when the next character
// does not fit whole; 0 for a size of 0 or 1.
inline size_t CutLength(const CodePage& cp, const char* text, size_t size) {
    size_t fits = 0;
    for (size_t i = 0; text[i] != '\0';) {
        size_t next = i + CharLength(cp, text + i);
        if (next + 1 > size) {
            break;
        }
        fits = i = next;
    }
    return fits;
}

// CutLength when no more than the first size - 1 bytes of text may be read (the text may
// end sooner): the cut that holds whatever follows them, the shortest CutLength of those
// bytes and any continuation. In a double-byte code page a lead byte last among them may
// have its second byte after them; in UTF-8 a sequence that they cut may go on. The
// continuations tried complete any such character (a second byte, or bytes of each range
// that a UTF-8 sequence's second byte may take).
inline size_t BoundedCutLength(const CodePage& cp, const char* text, size_t size) {
    if (size == 0) {
        return 0;
    }
    char bytes[8192]; // texts of the tests and fuzz targets are shorter
    size_t n = 0;
    while (n + 1 < size && text[n] != '\0' && n + 8 < sizeof bytes) {
        bytes[n] = text[n];
        ++n;
    }
    bytes[n] = '\0';
    size_t shortest = CutLength(cp, bytes, size);
    if (n + 1 < size) {
        return shortest; // the text ends within them
    }
    static const char kNext[] = {'A', '\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF'};
    for (char next : kNext) {
        bytes[n] = bytes[n + 1] = bytes[n + 2] = next;
        bytes[n + 3] = '\0';
        size_t cut = CutLength(cp, bytes, size);
        shortest = cut < shortest ? cut : shortest;
    }
    return shortest;
}

// Where the last component of a path begins: just after the rightmost separator (any
// byte of `separators`) that begins a character and is not the path's last character;
// 0 when there is none. With "\\:" this is the file names' rule; PathFindFileNameA also
// takes '/', and agrees on paths that do not end in a separator.
inline size_t LastComponentStart(const CodePage& cp, const char* path, const char* separators) {
    size_t start = 0;
    for (size_t i = 0; path[i] != '\0';) {
        size_t next = i + CharLength(cp, path + i);
        bool single = next == i + 1;
        bool separator = false;
        for (const char* s = separators; single && *s != '\0'; ++s) {
            separator = separator || path[i] == *s;
        }
        if (separator && path[next] != '\0') {
            start = next;
        }
        i = next;
    }
    return start;
}

// Whether the characters of find begin at text: the same characters in turn, each of the
// same length and the same bytes, a single-byte character compared with ASCII letters
// folded (never a byte of a longer character). Text must not end first.
inline bool MatchesAt(const CodePage& cp, const char* text, const char* find) {
    size_t t = 0;
    for (size_t f = 0; find[f] != '\0';) {
        if (text[t] == '\0') {
            return false;
        }
        size_t lengthF = CharLength(cp, find + f);
        size_t lengthT = CharLength(cp, text + t);
        if (lengthF != lengthT) {
            return false;
        }
        for (size_t k = 0; k < lengthF; ++k) {
            auto a = static_cast<unsigned char>(text[t + k]);
            auto b = static_cast<unsigned char>(find[f + k]);
            if (lengthF == 1) {
                a = detail::FoldAscii(a);
                b = detail::FoldAscii(b);
            }
            if (a != b) {
                return false;
            }
        }
        t += lengthT;
        f += lengthF;
    }
    return true;
}

// The first match of find in text that begins at a character and ends at a boundary, or
// null; an empty text gives null, an empty find matches at the start of any other text.
inline const char* FindMatch(const CodePage& cp, const char* text, const char* find) {
    for (size_t i = 0; text[i] != '\0'; i += CharLength(cp, text + i)) {
        if (MatchesAt(cp, text + i, find)) {
            return text + i;
        }
    }
    return nullptr;
}

// Removes every match of remove from text, searching again from the start after each
// removal; an empty remove leaves the text as it is.
inline void RemoveMatches(const CodePage& cp, char* text, const char* remove) {
    size_t length = detail::Length(remove);
    if (length == 0) {
        return;
    }
    for (const char* match = FindMatch(cp, text, remove); match != nullptr;
         match = FindMatch(cp, text, remove)) {
        char* at = text + (match - text);
        size_t i = 0;
        do {
            at[i] = at[i + length];
        } while (at[i++] != '\0');
    }
}

// The order of names without regard to case: the texts' bytes compared as unsigned values
// after folding the ASCII letters of single-byte characters only, up to the first
// difference; a text that begins the other comes first. Negative, 0 or positive.
inline int CompareFolded(const CodePage& cp, const char* a, const char* b) {
    size_t i = 0;
    size_t j = 0;
    size_t endA = 0; // end of the character that holds byte i (or j)
    size_t endB = 0;
    bool singleA = true;
    bool singleB = true;
    for (;; ++i, ++j) {
        if (i == endA && a[i] != '\0') {
            endA = i + CharLength(cp, a + i);
            singleA = endA == i + 1;
        }
        if (j == endB && b[j] != '\0') {
            endB = j + CharLength(cp, b + j);
            singleB = endB == j + 1;
        }
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[j]);
        x = singleA ? detail::FoldAscii(x) : x;
        y = singleB ? detail::FoldAscii(y) : y;
        if (x != y || x == 0) {
            return static_cast<int>(x) - static_cast<int>(y);
        }
    }
}

} // namespace qvmodel
