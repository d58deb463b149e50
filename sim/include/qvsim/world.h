// The simulated platform's control interface, the world: reset, outstanding resources,
// faults (the operations the simulation can fail, made from the list of the platform's
// calls) and events. Every area's control header includes it; tests include sim.h.
#pragma once

#include "sys/calls.h"
#include "sys/sys.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv::sim {

// Restores every area of the simulation to its defaults and clears all faults.
void Reset();

// ---- outstanding resources -------------------------------------------------------

// The kinds of resource the simulation counts while they are allocated and not released,
// one line each: X(kind) with what it counts.
// clang-format off
#define QVSIM_RESOURCES(X)                                                                \
    X(HeapBlocks)      /* runtime heap blocks (AllocMemory and friends) */                 \
    X(LocalBlocks)     /* texts allocated by FormatMessageA, not yet LocalFree'd */        \
    X(GlobalBlocks)    /* movable global memory blocks */                                  \
    X(GlobalLocks)     /* lock count summed over the global blocks */                      \
    X(DeviceContexts)  /* GetDC, CreateDCA, CreateCompatibleDC */                          \
    X(GdiObjects)      /* bitmaps and palettes (stock objects excluded) */                 \
    X(Timers)          /* thread timers alive */                                           \
    X(Modules)         /* LoadLibraryA loads not yet released */                           \
    X(DisabledWindows) /* windows created enabled that are now disabled */                 \
    X(OpenFiles)       /* file handles not closed */                                       \
    X(FindHandles)     /* file searches not closed */                                      \
    X(Windows)         /* windows alive (dialogs included) */
// clang-format on

#define QVSIM_ENUMERATOR(name) name,
#define QVSIM_ONE(name) +1
enum class Resource : int { QVSIM_RESOURCES(QVSIM_ENUMERATOR) };
inline constexpr int kResourceKinds = 0 QVSIM_RESOURCES(QVSIM_ONE);

// The kind's name as written above; std::invalid_argument for a value that is no kind.
const char* NameOf(Resource kind);

// What is allocated and not released, a count per kind. A test asserts that an operation
// leaves these as it found them.
class Resources {
public:
    // std::out_of_range for a value that is no kind.
    long& operator[](Resource kind) { return counts_.at(static_cast<size_t>(kind)); }
    long operator[](Resource kind) const { return counts_.at(static_cast<size_t>(kind)); }

    Resources& operator+=(const Resources& other) {
        for (size_t i = 0; i < counts_.size(); ++i) {
            counts_[i] += other.counts_[i];
        }
        return *this;
    }
    friend Resources operator+(Resources a, const Resources& b) { return a += b; }
    friend bool operator==(const Resources& a, const Resources& b) {
        return a.counts_ == b.counts_;
    }
    friend bool operator!=(const Resources& a, const Resources& b) { return !(a == b); }

private:
    std::array<long, kResourceKinds> counts_{};
};
Resources Outstanding();
// The counts that are not 0, by name ("GlobalBlocks 1, Windows 2"), or "nothing".
std::string Describe(const Resources& r);
std::ostream& operator<<(std::ostream& out, const Resources& r);

// ---- faults ----------------------------------------------------------------------

// Every operation the simulation can fail, under its Win32 (or C runtime) name: the
// platform's calls (sys/calls.h) whose faults the simulation gives, in the list's order.
// A fault names one of these, so a misspelt target does not compile.
#define QVSIM_OP_ENUMERATOR(name, area, seam, library, faults, ...) QV_CALL_SIM_##faults(name, )
#define QVSIM_OP_ONE(name, area, seam, library, faults, ...) QV_CALL_SIM_##faults(+1)
enum class Op : int { QV_PLATFORM_CALLS(QVSIM_OP_ENUMERATOR) };
inline constexpr int kOpCount = 0 QV_PLATFORM_CALLS(QVSIM_OP_ONE);
#undef QVSIM_OP_ENUMERATOR
#undef QVSIM_OP_ONE
#undef QVSIM_ENUMERATOR
#undef QVSIM_ONE

// The operation's name as the list writes it; std::invalid_argument for a value that is
// no operation.
const char* NameOf(Op op);
// The operation of that exact name, for tools that read names; none for any other text.
std::optional<Op> OpNamed(const std::string& name);
std::ostream& operator<<(std::ostream& out, Op op);

// The nth call of op (1 = the next one), counted from now, fails; with persistent, it
// and every later call of op fail. An n of 0, or a value that is no operation, is an
// error (std::invalid_argument), never a fault that silently does nothing.
void FailCall(Op op, unsigned n = 1, bool persistent = false);
// The nth fallible call of any operation, counted from now, fails (for sweeps).
void FailAnyCall(unsigned n, bool persistent = false);
void ClearFaults();
// Faults that fired since the last Reset or ClearFaults.
unsigned FaultsFired();
// The operation whose call the last of them failed (none when none fired).
std::optional<Op> LastFailedCall();
// A fault armed that has not fired: the operation (none for FailAnyCall) and the calls
// still to come before it does. A test that arms a fault the run never meets finds it
// here, in the order armed.
struct ArmedFault {
    std::optional<Op> op;
    unsigned callsToGo;
};
std::vector<ArmedFault> UnfiredFaults();
// Fallible calls made since the last Reset or ClearFaults, and those of one operation.
unsigned FallibleCalls();
unsigned FallibleCalls(Op op);

// ---- events ----------------------------------------------------------------------

// Observes what the simulation does where a test cannot look afterwards (a shared
// library being unloaded): every event is a short text such as "FreeLibrary mpr.dll".
// The sink lives outside the library; null turns it off. Reset leaves it as it is.
void SetEventSink(void (*sink)(const char* event));
// Hands an event to the sink (the simulation's own, and a test probe's), if one is set.
void Event(const char* event);

} // namespace qv::sim
