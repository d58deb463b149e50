/*
 * Splits, rewrites and builds paths by plain character arithmetic in buffers the caller owns.
 * ReplaceLastComponent and JoinPath compare the full length with the size before they write, while
 * the share name is left to snprintf, which cuts it to fit.
 */
#include "path_rules.h"

#include <cstdio>
#include <cstring>

namespace qv::files {

size_t LastComponentStart(const char* path, size_t length) {
    // For "C:\dir\" the length is 7, so the scan starts at index 5, passes over the final
    // backslash and returns 3. The guard keeps a length of 0 from wrapping round.
    for (size_t i = length < 2 ? 0 : length - 1; i > 0; --i) {
        char c = path[i - 1];
        if (c == '\\' || c == ':') {
            return i;
        }
    }
    return 0;
}

bool ReplaceLastComponent(char* path, size_t size, const char* entryName) {
    size_t start = LastComponentStart(path, std::strlen(path));
    size_t nameLength = std::strlen(entryName);
    if (start + nameLength >= size) {
        return false;
    }
    std::memcpy(path + start, entryName, nameLength + 1);
    return true;
}

bool HasDriveLetter(const char* path) {
    char c = path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path[1] == ':';
}

bool FormatAdministrativeShareName(char* output, size_t size, const char* computer,
                                   const char* path) {
    const char* backslash = std::strchr(path, '\\');
    const char* rest = backslash != nullptr ? backslash + 1 : "";
    // "C:\a\b" on PC gives "\\PC\C$\a\b". A name cut to fit still returns true, since snprintf is
    // negative only on an error.
    if (std::snprintf(output, size, "\\\\%s\\%c$\\%s", computer, path[0], rest) < 0) {
        output[0] = '\0';
        return false;
    }
    return true;
}

bool JoinPath(char* output, size_t size, const char* directory, const char* name) {
    size_t d = std::strlen(directory);
    bool separator = d == 0 || directory[d - 1] != '\\';
    size_t n = std::strlen(name);
    size_t total = d + (separator ? 1 : 0) + n;
    if (total >= size) {
        return false;
    }
    std::memcpy(output, directory, d);
    if (separator) {
        output[d++] = '\\';
    }
    std::memcpy(output + d, name, n + 1);
    return true;
}

} // namespace qv::files
