// Only the MinGW DLL: the pieces of the C++ runtime the library's objects still ask for,
// in place of libstdc++'s and libmingwex's, which would bring the rest of those runtimes
// with them (exception handling, the POSIX-threads layer, locale and floating-point
// formatting with their locks and allocations).
#include <cstdarg>
#include <cstddef>
#include <cstdio>

extern "C" {

// A pure virtual function called while its object is being made or ended. libstdc++'s
// version prints and calls std::terminate, which brings the exception runtime.
void __cxa_pure_virtual() {
    __builtin_trap();
}

// What std::snprintf calls in MinGW's C++ mode. The library formats only %d, %c and %s,
// which the C runtime's own formatter writes alike; C99's answer: the length the whole
// text takes, and at most size - 1 characters written with a NUL. A formatter that fails
// leaves the empty string and gives -1.
int __mingw_vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    int needed = ::_vscprintf(format, again);
    va_end(again);
    if (size == 0) {
        return needed;
    }
    if (needed < 0) {
        buffer[0] = '\0';
        return -1;
    }
    int written = ::_vsnprintf(buffer, size - 1, format, args);
    if (written >= 0) {
        buffer[written] = '\0';
    } else if (static_cast<size_t>(needed) < size) {
        // It fitted, so -1 was no short buffer: the formatter failed.
        buffer[0] = '\0';
        return -1;
    } else {
        buffer[size - 1] = '\0';
    }
    return needed;
}

} // extern "C"
