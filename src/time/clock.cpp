/*
 * Gives the current time in seconds, from the performance counter when UseCounter allows it and
 * both counter calls succeed, otherwise from the system time. The two sources count from different
 * starting points, so readings from different sources cannot be compared.
 */
#include <qvcore/time.h>
#include <qvcore/version.h>

#include "sys/sys.h"
#include "clock_rules.h"

namespace qv::time {
namespace {

bool AskShell() {
    return IsWin95Shell();
}

double WallClock() {
    sys::SystemTime now;
    sys::GetSystemTime(&now);
    // The conversion's result is not consulted; a failed one leaves 0, never an
    // indeterminate value.
    uint64_t fileTime = 0;
    sys::SystemTimeToFileTime(&now, &fileTime);
    // One second, 10,000,000 units, shifts down to 9,765 steps and gives 0.999936.
    return WallClockSeconds(fileTime);
}

} // namespace
} // namespace qv::time

QV_API double XPGetCurrentTime() {
    qv::sys::SystemInfo info;
    qv::sys::GetSystemInfo(&info);
    if (qv::time::UseCounter(info.dwNumberOfProcessors, &qv::time::AskShell)) {
        int64_t frequency = 0;
        int64_t count = 0;
        if (qv::sys::QueryPerformanceFrequency(&frequency) &&
            qv::sys::QueryPerformanceCounter(&count)) {
            return qv::time::CounterSeconds(count, frequency);
        }
    }
    return qv::time::WallClock();
}
