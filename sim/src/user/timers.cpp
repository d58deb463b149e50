// Only the simulation: the thread timers and their ticks.
#include "../world.h"

#include <string>

namespace qv::sim {

namespace {

struct TimersState {
    std::vector<SimTimer> timers;
};

TimersState& State() {
    return StateOf<TimersState>();
}

// The identifiers of timers without a window, never reused in a process: not reset.
uintptr_t gNextTimerId = 0x7F01;

const StateArea<TimersState> gArea("timers", [](Resources& r) {
    r[Resource::Timers] += static_cast<long>(State().timers.size());
});

} // namespace

std::vector<SimTimer> LiveTimers() {
    return State().timers;
}

int FireTimers() {
    const std::vector<SimTimer> due = State().timers;
    int delivered = 0;
    for (const SimTimer& timer : due) {
        bool alive = false;
        for (const SimTimer& live : State().timers) {
            alive = alive || (live.window == timer.window && live.id == timer.id);
        }
        if (alive) {
            ++delivered;
            const auto tickCount = static_cast<qv_ulong>(PerformanceCounter() / 10000);
            timer.proc(timer.window, sys::kWmTimer, timer.id, tickCount);
        }
    }
    return delivered;
}

} // namespace qv::sim

namespace qv::sys {

uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TimerProc proc) {
    sim::TimersState& s = sim::State();
    if (sim::ShouldFail(sim::Op::SetTimer)) {
        return 0;
    }
    const uintptr_t requested = id;
    if (window == nullptr) {
        id = sim::gNextTimerId++;
    } else {
        // A window's timer is named by the window and the caller's identifier; setting it
        // again replaces it.
        KillTimer(window, id);
    }
    s.timers.push_back({window, id, elapse, proc, requested});
    sim::Event(("SetTimer " + std::to_string(id)).c_str());
    return id;
}

bool KillTimer(HWND window, uintptr_t id) {
    sim::TimersState& s = sim::State();
    sim::Event(("KillTimer " + std::to_string(id)).c_str());
    for (auto it = s.timers.begin(); it != s.timers.end(); ++it) {
        if (it->window == window && it->id == id) {
            s.timers.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace qv::sys
