// Only Win32 calls: processor count, counters, system time and thread timers.
#include <windows.h>

#include "../sys.h"

#include <type_traits>

// The type must match exactly because SetTimer below passes the callback on to Win32 without a
// cast.
static_assert(std::is_same<qv::sys::TimerProc, TIMERPROC>::value, "TIMERPROC");
// GetSystemTime and SystemTimeToFileTime reinterpret the library's struct as a SYSTEMTIME in
// place, so a different size or last-field offset must stop the build.
static_assert(sizeof(SYSTEMTIME) == sizeof(qv::sys::SystemTime) &&
                  offsetof(SYSTEMTIME, wMilliseconds) ==
                      offsetof(qv::sys::SystemTime, wMilliseconds),
              "SYSTEMTIME layout");

namespace qv::sys {

void GetSystemInfo(SystemInfo* info) {
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    info->dwNumberOfProcessors = system.dwNumberOfProcessors;
}

// On failure *frequency is left untouched, so the caller's initial value stays;
// QueryPerformanceCounter treats *count the same way.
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

// Joins the two 32-bit halves: high 1 and low 2 give 0x100000002. The high half is widened before
// the shift, as shifting a 32-bit value by 32 is undefined. On failure *fileTime keeps its old
// value.
bool SystemTimeToFileTime(const SystemTime* time, uint64_t* fileTime) {
    FILETIME value;
    if (::SystemTimeToFileTime(reinterpret_cast<const SYSTEMTIME*>(time), &value) == 0) {
        return false;
    }
    *fileTime = (static_cast<uint64_t>(value.dwHighDateTime) << 32) | value.dwLowDateTime;
    return true;
}

// Returns 0 on failure. With a null window the returned value, not id, is what KillTimer must be
// given.
uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TimerProc proc) {
    return ::SetTimer(window, id, elapse, proc);
}

bool KillTimer(HWND window, uintptr_t id) {
    return ::KillTimer(window, id) != 0;
}

} // namespace qv::sys
