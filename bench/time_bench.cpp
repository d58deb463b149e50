// XPGetCurrentTime against one raw QueryPerformanceCounter, and against the very calls
// that one reading makes, made here directly in the same order (the Windows build only:
// the real counters answer). The single calls are measured too, to show where a reading
// spends its time.
#include <windows.h>

#include <qvcore/time.h>

#include "bench_support.h"

namespace {

void Clock_XPGetCurrentTime(benchmark::State& state) {
    for (auto _ : state) {
        double now = XPGetCurrentTime();
        benchmark::DoNotOptimize(now);
    }
}

// One platform call timed alone: each time it fills a record of its own.
template <typename Record, typename Call>
void TimeCall(benchmark::State& state, Call call) {
    for (auto _ : state) {
        Record record;
        call(&record);
        benchmark::DoNotOptimize(record);
    }
}

void Raw_QueryPerformanceCounter(benchmark::State& state) {
    TimeCall<LARGE_INTEGER>(state, [](LARGE_INTEGER* count) { QueryPerformanceCounter(count); });
}

// A reading's calls: the processor count; with more than one processor the version
// (the shell test); then the counter's frequency and value, or the wall clock.
void Raw_ClockCalls(benchmark::State& state) {
    bool counter = false;
    for (auto _ : state) {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        counter = system.dwNumberOfProcessors == 1;
        if (!counter) {
            OSVERSIONINFOA version{};
            version.dwOSVersionInfoSize = sizeof version;
            bool ok = GetVersionExA(&version) != 0;
            counter = ok && version.dwPlatformId != 0 &&
                      (version.dwPlatformId != 2 || version.dwMajorVersion >= 4);
        }
        if (counter) {
            LARGE_INTEGER frequency;
            LARGE_INTEGER count;
            if (QueryPerformanceFrequency(&frequency) && QueryPerformanceCounter(&count)) {
                double now =
                    static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
                benchmark::DoNotOptimize(now);
                continue;
            }
        }
        SYSTEMTIME utc;
        GetSystemTime(&utc);
        FILETIME fileTime{};
        SystemTimeToFileTime(&utc, &fileTime);
        benchmark::DoNotOptimize(fileTime);
    }
    state.SetLabel(counter ? "counter source" : "wall-clock source");
}

void Raw_GetSystemInfo(benchmark::State& state) {
    TimeCall<SYSTEM_INFO>(state, [](SYSTEM_INFO* system) { GetSystemInfo(system); });
}

void Raw_GetVersionExA(benchmark::State& state) {
    TimeCall<OSVERSIONINFOA>(state, [](OSVERSIONINFOA* version) {
        *version = OSVERSIONINFOA{};
        version->dwOSVersionInfoSize = sizeof *version;
        GetVersionExA(version);
    });
}

void Raw_QueryPerformanceFrequency(benchmark::State& state) {
    TimeCall<LARGE_INTEGER>(state,
                            [](LARGE_INTEGER* frequency) { QueryPerformanceFrequency(frequency); });
}

const bool kRegistered = [] {
    qvbench::Group({QVBENCH_CASE(Clock_XPGetCurrentTime), QVBENCH_CASE(Raw_QueryPerformanceCounter),
                    QVBENCH_CASE(Raw_ClockCalls), QVBENCH_CASE(Raw_GetSystemInfo),
                    QVBENCH_CASE(Raw_GetVersionExA), QVBENCH_CASE(Raw_QueryPerformanceFrequency)});
    return true;
}();

} // namespace
