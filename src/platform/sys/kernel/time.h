// Seam, kernel: the high-resolution counter and the system time.
#pragma once

#include "../base.h"

namespace qv::sys {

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

} // namespace qv::sys
