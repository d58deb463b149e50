#include <qvcore/strings.h>

#include "ascii_fold.h"

#include "../core/ansi_code_page.h"

#include <cstring>

namespace {

using qv::core::CodePage;
using qv::strings::FoldAscii;

// True when the characters of find begin at text: the same characters in turn, a
// single-byte one with ASCII letters folded, a longer one byte for byte; so the match
// ends where a character of text ends. A NUL in text first is a mismatch.
bool MatchesAt(const CodePage& cp, const char* text, const char* find) {
    while (*find != '\0') {
        if (*text == '\0') {
            return false;
        }
        size_t length = qv::core::CharLength(cp, find);
        if (qv::core::CharLength(cp, text) != length) {
            return false;
        }
        if (length == 1 ? FoldAscii(*text) != FoldAscii(*find)
                        : std::memcmp(text, find, length) != 0) {
            return false;
        }
        text += length;
        find += length;
    }
    return true;
}

// The first match of find that begins at a character of text.
char* Find(const CodePage& cp, const char* text, const char* find) {
    for (const char* p = text; *p != '\0'; p += qv::core::CharLength(cp, p)) {
        if (MatchesAt(cp, p, find)) {
            return const_cast<char*>(p);
        }
    }
    return nullptr;
}

} // namespace

QV_API char* strnzcpy(char* dest, const char* source, size_t size) {
    if (size == 0) {
        return dest;
    }
    size_t i = 0;
    for (; i < size - 1 && source[i] != '\0'; ++i) {
        dest[i] = source[i];
    }
    // A source cut short keeps whole characters only: the rest of its last one goes.
    if (i == size - 1 && i != 0) {
        i = qv::core::KeptOfCut(source, size);
    }
    std::memset(dest + i, 0, size - i);
    return dest;
}

QV_API char* strins(char* at, const char* insert) {
    size_t n = std::strlen(insert);
    size_t m = std::strlen(at);
    std::memmove(at + n, at, m + 1);
    std::memcpy(at, insert, n);
    return at;
}

QV_API char* substr(const char* text, const char* find) {
    return Find(qv::core::CodePageFor(text, find), text, find);
}

QV_API void remstring(char* text, const char* remove) {
    size_t n = std::strlen(remove);
    if (n == 0) {
        return;
    }
    // A removal only takes bytes away: the code page chosen at first serves every search.
    const CodePage cp = qv::core::CodePageFor(text, remove);
    while (char* match = Find(cp, text, remove)) {
        std::memmove(match, match + n, std::strlen(match + n) + 1);
    }
}
