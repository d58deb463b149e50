// Only the C runtime's calls: its formatter (the heap is reached in place, from the seam).
#include <cstdio>

#include "sys/runtime.h"

namespace qv::sys {

int _vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    return ::_vsnprintf(buffer, size, format, args);
}
int _vscprintf(const char* format, va_list args) {
    return ::_vscprintf(format, args);
}

} // namespace qv::sys
