/*
 * Translates system error numbers to XPError codes and back by scanning one table, and turns a
 * number into text. The text comes from the platform's formatter, or is built from the number when
 * that gives none. It lands in one static buffer, so a pointer returned earlier shows the newest
 * call's text.
 */
#include "ansi_code_page.h"
#include "error_table.h"

#include "sys/sys.h"

#include <cstdio>
#include <cstring>

namespace qv::core {

namespace {
char gErrorText[256];
}

void CopyErrorText(const char* text, int32_t sysError, char* dest, size_t size) {
    if (text == nullptr) {
        // A formatter that fails may leave the buffer as it was, with an earlier call's
        // text: the empty text instead.
        if (std::snprintf(dest, size, "Windows Error #%d", static_cast<int>(sysError)) < 0) {
            dest[0] = '\0';
        }
        return;
    }
    size_t n = 0;
    while (n + 1 < size && text[n] != '\0') {
        dest[n] = text[n];
        ++n;
    }
    // A text cut short keeps whole characters only.
    size_t kept = text[n] != '\0' ? KeptOfCut(text, size) : n;
    // One call writes the terminator at n and clears a half-copied character before it: with size
    // 4 and "abcdef", n is 3, and if 2 bytes are kept, dest[2] and dest[3] become zero.
    std::memset(dest + kept, 0, n - kept + 1);
}

void FormatErrorText(int32_t sysError, char* dest, size_t size) {
    char* text = nullptr;
    uint32_t length = sys::FormatMessageA(kMessageFlags, static_cast<uint32_t>(sysError),
                                          kMessageLanguage, &text);
    CopyErrorText(length != 0 ? text : nullptr, sysError, dest, size);
    if (text != nullptr) {
        sys::LocalFree(text);
    }
}

} // namespace qv::core

using qv::core::kErrorTable;

QV_API XPError XPGetError(qv_long sysError) {
    for (const auto& row : kErrorTable) {
        if (row.sysError == static_cast<int32_t>(sysError)) {
            return row.error;
        }
    }
    return XPErrUnmapped;
}

// Not a strict inverse of XPGetError: XPErrNoAccess gives kErrorAccessDenied, which maps back to
// XPErrAccessDenied.
QV_API qv_long XPGetSysError(XPError error) {
    for (const auto& row : kErrorTable) {
        if (row.error == error) {
            return row.sysError;
        }
    }
    return 0;
}

QV_API const char* XPGetErrorString(qv_long sysError) {
    qv::core::FormatErrorText(static_cast<int32_t>(sysError), qv::core::gErrorText,
                              sizeof qv::core::gErrorText);
    return qv::core::gErrorText;
}
