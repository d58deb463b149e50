#include <qvcore/strings.h>

#include "ascii_fold.h"

#include <cstring>

namespace {

using qv::strings::FoldAscii;

// True when find matches at text over find's whole length; a NUL in text first is a
// mismatch.
bool MatchesAt(const char* text, const char* find) {
    for (; *find != '\0'; ++text, ++find) {
        if (*text == '\0' || FoldAscii(*text) != FoldAscii(*find)) {
            return false;
        }
    }
    return true;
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
    for (const char* p = text; *p != '\0'; ++p) {
        if (MatchesAt(p, find)) {
            return const_cast<char*>(p);
        }
    }
    return nullptr;
}

QV_API void remstring(char* text, const char* remove) {
    size_t n = std::strlen(remove);
    if (n == 0) {
        return;
    }
    while (char* match = substr(text, remove)) {
        std::memmove(match, match + n, std::strlen(match + n) + 1);
    }
}
