// The clock's arithmetic, apart from the platform readings.
#pragma once

#include <cstdint>

namespace qv::time {

// Which source a reading uses: the high-resolution counter with exactly one processor,
// else only when the shell test allows it (asked only then).
inline bool UseCounter(uint32_t processors, bool (*win95Shell)()) {
    return processors == 1 || win95Shell();
}

// The counter in seconds, both values taken as signed 64-bit integers.
inline double CounterSeconds(int64_t count, int64_t frequency) {
    return static_cast<double>(count) / static_cast<double>(frequency);
}

// A file time in seconds: steps of 1,024 units (102.4 us), rounded down, divided by
// 10,000,000 / 1,024.
inline double WallClockSeconds(uint64_t fileTime) {
    return static_cast<double>(static_cast<int64_t>(fileTime) >> 10) / 9765.625;
}

} // namespace qv::time
