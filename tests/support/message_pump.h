// The message pump of the Windows tests and benchmarks: it dispatches what is queued now,
// or goes on for a while (until a condition holds), and counts the timer messages on
// the way, which it can also drop instead of dispatching. Windows only.
#pragma once

#include <windows.h>

#include <functional>
#include <set>

namespace qvtest {

// What a pump saw of the timer messages.
struct Pumped {
    int timerMessages = 0;
    std::set<UINT_PTR> timerIds;
};

enum class TimerMessages {
    Dispatch,
    Drop, // counted only: their procedure may be gone with an unloaded library
};

// Dispatches this thread's messages: those queued now and then, for about `ms`
// milliseconds, those that come, until `until` (asked before each round) holds.
inline Pumped PumpMessages(DWORD ms = 0, const std::function<bool()>& until = nullptr,
                           TimerMessages timers = TimerMessages::Dispatch) {
    Pumped pumped;
    const DWORD start = GetTickCount();
    while (!(until && until())) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_TIMER) {
                ++pumped.timerMessages;
                pumped.timerIds.insert(message.wParam);
                if (timers == TimerMessages::Drop) {
                    continue;
                }
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (GetTickCount() - start >= ms) {
            break;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return pumped;
}

} // namespace qvtest
