// Only the runtime layer, in its program form: the stream formatters that libstdc++'s
// headers route printf and fprintf to, on the Universal C runtime's formatter.
#include <stdio.h>

#include <stdarg.h>

extern "C" int __cdecl __mingw_vfprintf(FILE* stream, const char* format, va_list args) {
    return __stdio_common_vfprintf(_CRT_INTERNAL_LOCAL_PRINTF_OPTIONS, stream, format, nullptr,
                                   args);
}
