// Only the C runtime's calls: its formatter (the heap is reached in place, from the seam).
#include <cstdio>

#include "sys/runtime.h"

namespace qv::sys {

int _vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    // Microsoft's headers deprecate it for _vsnprintf_s, whose results differ: the
    // formatter is built on this one's.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#endif
    return ::_vsnprintf(buffer, size, format, args);
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
}
int _vscprintf(const char* format, va_list args) {
    return ::_vscprintf(format, args);
}

} // namespace qv::sys
