// Only the simulation: the registry of areas and the fault check every fallible
// operation makes.
#pragma once

#include <qvsim/sim.h>

namespace qv::sim {

// One area of the simulation (heap, windows, loader, ...). Each area defines one static
// Area, which registers itself; Reset and Outstanding visit every area.
struct Resources;
struct Area {
    Area(const char* name, void (*reset)(), void (*count)(Resources&));
    const char* name;
    void (*reset)();
    void (*count)(Resources&);
    Area* next;
};

// The state of one area: made on first use, set to the area's defaults by its reset
// function (when it has one), and kept for the whole process, so that nothing of the
// simulation ends while a library that uses it is still unloading.
template <typename State>
State& AreaState(void (*reset)() = nullptr) {
    static State* state = nullptr;
    if (state == nullptr) {
        state = new State;
        if (reset != nullptr) {
            reset();
        }
    }
    return *state;
}

// Every fallible simulated operation calls this first, with its Win32 name, and
// fails when it answers true.
bool ShouldFail(const char* op);

} // namespace qv::sim
