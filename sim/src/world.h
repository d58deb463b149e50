// Only the simulation: the registry of areas, the state each area keeps, and the fault
// check every fallible operation makes.
#pragma once

#include <qvsim/sim.h>

#include <string_view>

namespace qv::sim {

// One area of the simulation (heap, windows, loader, ...). Each area defines one static
// Area, which registers itself; Reset and Outstanding visit every area.
struct Area {
    Area(const char* name, void (*reset)(), void (*count)(Resources&));
    const char* name;
    void (*reset)();
    void (*count)(Resources&);
    Area* next;
};

// The state of one area: made on first use with State's defaults, and kept for the
// whole process, so that nothing of the simulation ends while a library that uses it is
// still unloading.
template <typename State>
State& StateOf() {
    static State* state = new State;
    return *state;
}

// The common area: Reset puts a new State in place of its state; count (if any) adds
// what the state holds to the outstanding resources.
template <typename State>
struct StateArea : Area {
    explicit StateArea(const char* name, void (*count)(Resources&) = nullptr)
        : Area(
              name, [] { StateOf<State>() = State{}; }, count) {}
};

// Whether two names are the same without regard to case, as the platform compares file,
// module and device names.
bool SameText(std::string_view a, std::string_view b);

// Every fallible simulated operation calls this first and fails when it answers true.
bool ShouldFail(Op op);

} // namespace qv::sim
