// The simulated platform's control interface, kernel: the high-resolution counter and
// the UTC clock.
#pragma once

#include "../world.h"

namespace qv::sim {

// The high-resolution counter: 10,000,000 ticks per second (as Wine) and the value 0 by
// default. Each call of QueryPerformanceFrequency or QueryPerformanceCounter can be
// failed ("QueryPerformanceFrequency", "QueryPerformanceCounter").
void SetPerformanceFrequency(int64_t ticksPerSecond);
void SetPerformanceCounter(int64_t value);
int64_t PerformanceCounter();
// After each answer, QueryPerformanceCounter moves the counter on by `ticks` (0 by
// default), so that two readings in a row differ.
void SetPerformanceCounterStep(int64_t ticks);

// The UTC clock as a file time (100 ns units since 1601-01-01 00:00 UTC); by default
// 2001-01-01 00:00. GetSystemTime answers it to the millisecond, as the platform's
// SYSTEMTIME does, and SystemTimeToFileTime converts a valid record back (it can be
// failed: "SystemTimeToFileTime").
void SetFileTime(uint64_t fileTime);
uint64_t FileTime();

// Moves both the counter and the UTC clock on by `seconds` (back, when negative).
void AdvanceClocks(double seconds);

// The calendar conversions the simulation's clock uses, for tests that check them.
sys::SystemTime SystemTimeOf(uint64_t fileTime);

} // namespace qv::sim
