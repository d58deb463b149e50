// Only the simulation: the high-resolution counter and the UTC clock.
#include "../world.h"

namespace qv::sim {

namespace {

constexpr int64_t kUnitsPerMs = 10000;
constexpr int64_t kMsPerDay = 86400000;
// Days from 1601-01-01 (a Monday) to 1970-01-01.
constexpr int64_t kDays1601To1970 = 134774;
constexpr uint64_t k2001 = 126227808000000000ull;

struct TimeState {
    int64_t frequency = 10000000;
    int64_t counter = 0;
    int64_t counterStep = 0;
    uint64_t fileTime = k2001;
};

TimeState& State() {
    return StateOf<TimeState>();
}

const StateArea<TimeState> gArea("time");

// Howard Hinnant's civil calendar algorithms, on days since 1970-01-01.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int64_t* year, unsigned* month, unsigned* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *day = doy - (153 * mp + 2) / 5 + 1;
    *month = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int64_t>(yoe) + era * 400 + (*month <= 2);
}

bool IsLeap(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(unsigned year, unsigned month) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

} // namespace

sys::SystemTime SystemTimeOf(uint64_t fileTime) {
    const int64_t ms = static_cast<int64_t>(fileTime / kUnitsPerMs);
    const int64_t days = ms / kMsPerDay;
    const int64_t inDay = ms % kMsPerDay;
    int64_t year;
    unsigned month, day;
    CivilFromDays(days - kDays1601To1970, &year, &month, &day);
    sys::SystemTime t;
    t.wYear = static_cast<uint16_t>(year);
    t.wMonth = static_cast<uint16_t>(month);
    t.wDayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    t.wDay = static_cast<uint16_t>(day);
    t.wHour = static_cast<uint16_t>(inDay / 3600000);
    t.wMinute = static_cast<uint16_t>(inDay / 60000 % 60);
    t.wSecond = static_cast<uint16_t>(inDay / 1000 % 60);
    t.wMilliseconds = static_cast<uint16_t>(inDay % 1000);
    return t;
}

void SetPerformanceFrequency(int64_t ticksPerSecond) {
    State().frequency = ticksPerSecond;
}
void SetPerformanceCounter(int64_t value) {
    State().counter = value;
}
int64_t PerformanceCounter() {
    return State().counter;
}
void SetPerformanceCounterStep(int64_t ticks) {
    State().counterStep = ticks;
}
void SetFileTime(uint64_t fileTime) {
    State().fileTime = fileTime;
}
uint64_t FileTime() {
    return State().fileTime;
}

void AdvanceClocks(double seconds) {
    TimeState& s = State();
    s.counter += static_cast<int64_t>(seconds * static_cast<double>(s.frequency));
    s.fileTime += static_cast<uint64_t>(static_cast<int64_t>(seconds * 1e7));
}

} // namespace qv::sim

namespace qv::sys {

bool QueryPerformanceFrequency(int64_t* frequency) {
    if (sim::ShouldFail(sim::Op::QueryPerformanceFrequency)) {
        return false;
    }
    *frequency = sim::State().frequency;
    return true;
}

bool QueryPerformanceCounter(int64_t* count) {
    if (sim::ShouldFail(sim::Op::QueryPerformanceCounter)) {
        return false;
    }
    sim::TimeState& s = sim::State();
    *count = s.counter;
    s.counter += s.counterStep;
    return true;
}

void GetSystemTime(SystemTime* time) {
    *time = sim::SystemTimeOf(sim::State().fileTime);
}

bool SystemTimeToFileTime(const SystemTime* time, uint64_t* fileTime) {
    const SystemTime& t = *time;
    if (sim::ShouldFail(sim::Op::SystemTimeToFileTime) || t.wYear < 1601 || t.wYear > 30827 ||
        t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
        t.wDay > sim::DaysInMonth(t.wYear, t.wMonth) || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return false;
    }
    const int64_t days = sim::DaysFromCivil(t.wYear, t.wMonth, t.wDay) + sim::kDays1601To1970;
    const int64_t ms = days * sim::kMsPerDay + t.wHour * 3600000LL + t.wMinute * 60000LL +
                       t.wSecond * 1000LL + t.wMilliseconds;
    *fileTime = static_cast<uint64_t>(ms) * sim::kUnitsPerMs;
    return true;
}

} // namespace qv::sys
