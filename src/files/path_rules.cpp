#include "path_rules.h"

#include <cstdio>
#include <cstring>

namespace qv::files {

size_t LastComponentStart(const char* path, size_t length, const core::CodePage& cp) {
    size_t start = 0;
    for (size_t i = 0; i < length;) {
        size_t n = core::CharLength(cp, path + i);
        if (n == 1 && (path[i] == '\\' || path[i] == ':') && i + 1 < length) {
            start = i + 1;
        }
        i += n;
    }
    return start;
}

bool ReplaceLastComponent(char* path, size_t size, const char* entryName,
                          const core::CodePage& cp) {
    size_t start = LastComponentStart(path, std::strlen(path), cp);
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
                                   const char* path, const core::CodePage& cp) {
    const char* rest = "";
    for (const char* p = path; *p != '\0'; p += core::CharLength(cp, p)) {
        if (*p == '\\') {
            rest = p + 1;
            break;
        }
    }
    int length = std::snprintf(output, size, "\\\\%s\\%c$\\%s", computer, path[0], rest);
    if (length < 0) {
        output[0] = '\0';
        return false;
    }
    if (static_cast<size_t>(length) >= size) {
        size_t kept = core::CutLength(cp, output, size);
        std::memset(output + kept, 0, size - 1 - kept);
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
