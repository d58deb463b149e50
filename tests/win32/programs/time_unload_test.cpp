// Frees qvcore.dll with two periodicals repeating. A probe DLL, made by the test, links
// qvcore.dll and starts two periodicals made with `new`; loading the probe loads
// qvcore.dll, and freeing it frees both. At unload the shared timer must be killed and
// both periodicals deleted: their destructors run, and no timer message arrives any more
// (one would call into code that is gone). Exit code 0 passes.
#include <windows.h>

#include <cstdio>

namespace {

struct Counters {
    int ticks;
    int destroyed;
};

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "unhandled exception 0x%08lx\n", info->ExceptionRecord->ExceptionCode);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Dispatches messages for about `ms` milliseconds; returns the number of timer messages
// seen, which are dispatched only when `dispatchTimers`.
int Pump(DWORD ms, bool dispatchTimers) {
    int timers = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) {
                ++timers;
                if (!dispatchTimers) {
                    continue;
                }
            }
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return timers;
}

} // namespace

int main() {
    SetUnhandledExceptionFilter(OnUnhandled);
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };

    HMODULE probe = LoadLibraryA("periodical_probe.dll");
    check(probe != nullptr, "LoadLibrary of the probe");
    if (probe == nullptr) {
        return 1;
    }
    check(GetModuleHandleA("qvcore.dll") != nullptr, "qvcore.dll came with the probe");
    auto start = reinterpret_cast<int (*)(Counters*)>(
        reinterpret_cast<void*>(GetProcAddress(probe, "StartProbePeriodicals")));
    check(start != nullptr, "the probe's start function");
    if (start == nullptr) {
        return 1;
    }
    static Counters counters = {0, 0};
    check(start(&counters) == 1, "both periodicals start repeating");
    int seen = Pump(500, true);
    check(seen > 0 && counters.ticks > 0, "the shared timer ticked and reached the periodicals");
    check(counters.destroyed == 0, "nothing destroyed before unload");

    check(FreeLibrary(probe) != 0, "FreeLibrary");
    check(GetModuleHandleA("periodical_probe.dll") == nullptr, "the probe is gone");
    check(GetModuleHandleA("qvcore.dll") == nullptr, "qvcore.dll is gone");
    check(counters.destroyed == 2, "both periodicals were deleted at unload");
    int ticksBefore = counters.ticks;
    int late = Pump(400, false);
    check(late == 0, "no timer message after unload");
    check(counters.ticks == ticksBefore, "no call after unload");

    std::printf("time unload: %s (%d ticks, %d timer messages before unload)\n",
                failures == 0 ? "passed" : "FAILED", counters.ticks, seen);
    return failures == 0 ? 0 : 1;
}
