// Seam: processor count, counters, system time and thread timers.
#pragma once

#include "types.h"

namespace qv::sys {

// SYSTEM_INFO, reduced to what the clock reads.
struct SystemInfo {
    uint32_t dwNumberOfProcessors;
};
void GetSystemInfo(SystemInfo* info);

// Ticks per second, and the counter's value; false on failure.
bool QueryPerformanceFrequency(int64_t* frequency);
bool QueryPerformanceCounter(int64_t* count);

// SYSTEMTIME, with its Win32 layout.
struct SystemTime {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};
static_assert(sizeof(SystemTime) == 16, "SYSTEMTIME is 16 bytes");

// The current date and time in UTC.
void GetSystemTime(SystemTime* time);
// That date and time as 100 ns intervals since 1601-01-01 00:00 UTC; false (and
// *fileTime unchanged) when the record is not a valid date and time.
bool SystemTimeToFileTime(const SystemTime* time, uint64_t* fileTime);

// TIMERPROC: the window, WM_TIMER, the timer's identifier and the tick count.
#if defined(_WIN32)
#define QV_CALLBACK __stdcall
#else
#define QV_CALLBACK
#endif
using TimerProc = void(QV_CALLBACK*)(HWND window, unsigned int message, uintptr_t id,
                                     qv_ulong time);

// A timer of the calling thread: with no window, `id` is ignored and a new identifier
// (never 0) is returned; 0 on failure. Its ticks arrive as messages that the thread's
// dispatching turns into calls of proc.
uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TimerProc proc);
bool KillTimer(HWND window, uintptr_t id);

} // namespace qv::sys
