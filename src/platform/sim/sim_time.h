// Simulation control: the time family (processors, counters, the UTC clock, thread
// timers).
#pragma once

#include "../sys.h"

#include <vector>

namespace qv::sim {

// ---- processors and clocks -------------------------------------------------------

// What GetSystemInfo reports: 1 processor by default.
void SetProcessorCount(uint32_t count);
unsigned SystemInfoCalls();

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

// ---- thread timers ---------------------------------------------------------------

struct SimTimer {
    HWND window;
    uintptr_t id;
    uint32_t elapse;
    sys::TimerProc proc;
    uintptr_t requestedId; // what SetTimer was given (ignored without a window)
};

// The live timers, in the order they were made ("SetTimer" can be failed). Identifiers
// of timers without a window are never reused in a process. SetTimer and KillTimer report
// the events "SetTimer <id>" and "KillTimer <id>" (decimal identifiers).
std::vector<SimTimer> LiveTimers();

// Delivers one tick (WM_TIMER) to every timer alive when called, in the order they were
// made; a timer killed before its turn gets none. A timer procedure may call this again
// (a modal loop inside a tick). Returns the number of ticks delivered.
int FireTimers();

} // namespace qv::sim
