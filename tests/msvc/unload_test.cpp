// Frees a host DLL built in this ABI, and qvcore.dll with it, while two periodicals of the
// host DLL repeat: qvcore.dll releases its network provider first, then destroys its
// statics, the last made first: the timer's holder kills the shared timer, then the queue
// deletes the periodicals from its head. qvcore.dll is then gone, and no timer message
// arrives any more (one would call code that is gone). Exit code 0 passes.
#include <windows.h>

#include "probes/unload_record.h"
#include "support/check.h"

namespace {

// Dispatches messages for about `ms` milliseconds (timer messages only when
// `dispatchTimers`); returns the number of thread-timer messages seen.
int Pump(DWORD ms, bool dispatchTimers, UINT_PTR* timerId) {
    int timers = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_TIMER && message.hwnd == nullptr) {
                ++timers;
                if (timerId != nullptr) {
                    *timerId = message.wParam;
                }
                if (!dispatchTimers) {
                    continue;
                }
            }
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return timers;
}

} // namespace

int main() {
    qvmsvc::StartTest();
    QV_CHECK(GetModuleHandleA("qvcore.dll") == nullptr);
    QV_CHECK(GetModuleHandleA("mpr.dll") == nullptr);
    HMODULE probe = LoadLibraryA("unload_probe.dll");
    QV_CHECK(probe != nullptr);
    if (probe == nullptr) {
        return qvmsvc::EndTest("unload");
    }
    QV_CHECK(GetModuleHandleA("qvcore.dll") != nullptr);
    auto start = reinterpret_cast<int (*)(UnloadRecord*)>(
        reinterpret_cast<void*>(GetProcAddress(probe, "StartProbe")));
    QV_CHECK(start != nullptr);
    if (start == nullptr) {
        return qvmsvc::EndTest("unload");
    }
    static UnloadRecord record = {};
    QV_CHECK(start(&record) == 1);
    QV_CHECK(record.provider != nullptr);
    int seen = Pump(400, true, &record.timerId);
    QV_CHECK(seen > 0 && record.ticks > 0 && record.timerId != 0);
    QV_CHECK(record.destroyed == 0);

    QV_CHECK(FreeLibrary(probe) != 0);
    QV_CHECK(GetModuleHandleA("unload_probe.dll") == nullptr);
    QV_CHECK(GetModuleHandleA("qvcore.dll") == nullptr);
    QV_CHECK(GetModuleHandleA("mpr.dll") == nullptr);
    // The provider first, then the timer's holder, then the queue from its head.
    QV_CHECK(record.providerReleasedAt != 0 && record.providerReleasedAt < record.destroyedAt[0]);
    QV_CHECK(record.timerGone);
    QV_CHECK(record.destroyed == 2 && record.order[0] == 1 && record.order[1] == 2);
    QV_CHECK(record.destroyedAt[0] < record.destroyedAt[1]);
    int ticks = record.ticks;
    QV_CHECK(Pump(400, false, nullptr) == 0);
    QV_CHECK(record.ticks == ticks);
    std::printf("unload: %d ticks and %d timer messages before the unload\n", ticks, seen);
    return qvmsvc::EndTest("unload");
}
