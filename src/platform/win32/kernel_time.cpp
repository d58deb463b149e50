// Only Win32 calls: the high-resolution counter and the system time.
#include <windows.h>

#include "sys/kernel/time.h"

#include <cstddef>

// Reads the performance counter and the UTC system time, handing 64-bit results out as plain
// integers.
static_assert(sizeof(SYSTEMTIME) == sizeof(qv::sys::SystemTime) &&
                  offsetof(SYSTEMTIME, wMilliseconds) ==
                      offsetof(qv::sys::SystemTime, wMilliseconds),
              "SYSTEMTIME layout");

namespace qv::sys {

// *frequency is ticks per second: a counter difference divided by it gives seconds. It is left
// untouched on failure.
bool QueryPerformanceFrequency(int64_t* frequency) {
    LARGE_INTEGER value;
    if (::QueryPerformanceFrequency(&value) == 0) {
        return false;
    }
    *frequency = value.QuadPart;
    return true;
}

bool QueryPerformanceCounter(int64_t* count) {
    LARGE_INTEGER value;
    if (::QueryPerformanceCounter(&value) == 0) {
        return false;
    }
    *count = value.QuadPart;
    return true;
}

void GetSystemTime(SystemTime* time) {
    ::GetSystemTime(reinterpret_cast<SYSTEMTIME*>(time));
}

// Joins the two 32-bit halves into a count of 100-nanosecond units since 1601. The high half is
// widened before the shift, or its bits would be lost: high 1 and low 5 give 4294967301.
bool SystemTimeToFileTime(const SystemTime* time, uint64_t* fileTime) {
    FILETIME value;
    if (::SystemTimeToFileTime(reinterpret_cast<const SYSTEMTIME*>(time), &value) == 0) {
        return false;
    }
    *fileTime = (static_cast<uint64_t>(value.dwHighDateTime) << 32) | value.dwLowDateTime;
    return true;
}

} // namespace qv::sys
