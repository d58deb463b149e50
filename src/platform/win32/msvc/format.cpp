// Only the runtime layer: the formatters the library's objects call, on the Universal C
// runtime's one formatter, __stdio_common_vsprintf. MinGW's import library would bring
// its own wrappers for some of them, which are not built for this ABI.
#include <stdio.h>

#include <stdarg.h>
#include <stddef.h>

namespace {

// As the runtime's headers give a Visual C++ host's own calls.
constexpr unsigned long long kLocalOptions = _CRT_INTERNAL_LOCAL_PRINTF_OPTIONS;

} // namespace

extern "C" {

// libstdc++'s headers route std::snprintf and std::vsnprintf here: C99's results (the
// length the whole output needs, a NUL always written when `count` is not 0).
int __cdecl __mingw_vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
    int result =
        __stdio_common_vsprintf(kLocalOptions | _CRT_INTERNAL_PRINTF_STANDARD_SNPRINTF_BEHAVIOR,
                                buffer, count, format, nullptr, args);
    return result < 0 ? -1 : result;
}

// The legacy results: -1 when the output does not fit (the first `count` bytes written,
// no NUL), the length when it fits exactly (no NUL), and a null buffer with a count of 0
// measures.
int __cdecl _vsnprintf(char* buffer, size_t count, const char* format, va_list args) {
    int result = __stdio_common_vsprintf(kLocalOptions |
                                             _CRT_INTERNAL_PRINTF_LEGACY_VSPRINTF_NULL_TERMINATION,
                                         buffer, count, format, nullptr, args);
    return result < 0 ? -1 : result;
}

// The length of the output, or -1 on an error.
int __cdecl _vscprintf(const char* format, va_list args) {
    int result =
        __stdio_common_vsprintf(kLocalOptions | _CRT_INTERNAL_PRINTF_STANDARD_SNPRINTF_BEHAVIOR,
                                nullptr, 0, format, nullptr, args);
    return result < 0 ? -1 : result;
}

} // extern "C"
