// Simulation control: reset, faults, outstanding resources, version record, message
// table, last error, heap.
#pragma once

#include "../sys.h"

#include <string>
#include <vector>

namespace qv::sim {

// ---- the world -------------------------------------------------------------------

// Restores every area of the simulation to its defaults and clears all faults.
void Reset();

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

// What is allocated and not released, area by area. A test asserts that an operation
// leaves these as it found them.
struct Resources {
    long heapBlocks = 0;      // runtime heap (AllocMemory and friends)
    long localBlocks = 0;     // texts allocated by FormatMessageA, not yet LocalFree'd
    long globalBlocks = 0;    // movable global memory blocks
    long lockedBlocks = 0;    // lock count summed over global blocks
    long deviceContexts = 0;  // GetDC, CreateDCA, CreateCompatibleDC
    long gdiObjects = 0;      // bitmaps and palettes (stock objects excluded)
    long timers = 0;          // thread timers alive
    long modules = 0;         // LoadLibraryA loads not yet released
    long disabledWindows = 0; // windows created enabled that are now disabled
    long openFiles = 0;       // file handles not closed
    long findHandles = 0;     // file searches not closed
    long windows = 0;         // windows alive (dialogs included)
};
Resources Outstanding();
bool operator==(const Resources& a, const Resources& b);
std::string Describe(const Resources& r);

// ---- faults ----------------------------------------------------------------------

// Every fallible simulated operation calls this first, with its Win32 name, and
// fails when it answers true.
bool ShouldFail(const char* op);

// The nth call of op (1 = the next one), counted from now, fails; with persistent, it
// and every later call of op fail.
void FailCall(const char* op, unsigned n = 1, bool persistent = false);
// The nth fallible call of any operation, counted from now, fails (for sweeps).
void FailAnyCall(unsigned n, bool persistent = false);
void ClearFaults();
// Faults that fired since the last Reset or ClearFaults.
unsigned FaultsFired();
// The operation whose call the last of them failed ("" when none fired).
const char* LastFailedCall();
// Fallible calls made since the last Reset or ClearFaults, and those of one operation.
unsigned FallibleCalls();
unsigned FallibleCalls(const char* op);

// ---- core: version, message texts, last error -------------------------------------

// The record GetVersionExA fills in (identifier 2, 6.1.7601 by default, as Wine).
void SetVersion(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build = 0);
// The records as the library handed them in, before the simulation filled them.
const std::vector<sys::OsVersionInfo>& VersionRequests();

// The message table that FormatMessageA reads. By default it holds the English
// system texts of 0, 2, 3, 5 and 8, each ending in "\r\n".
void SetMessageText(uint32_t id, const std::string& text);
void RemoveMessageText(uint32_t id);
struct MessageRequest {
    uint32_t flags;
    uint32_t id;
    uint32_t language;
};
const std::vector<MessageRequest>& MessageRequests();

// ---- events ----------------------------------------------------------------------

// Observes what the simulation does where a test cannot look afterwards (a shared
// library being unloaded): every event is a short text such as "FreeLibrary mpr.dll".
// The sink lives outside the library; null turns it off. Reset leaves it as it is.
void SetEventSink(void (*sink)(const char* event));
void Event(const char* event);

// ---- heap ------------------------------------------------------------------------

// With a byte of 0 to 255, every new block is filled with it (as debug heaps do), so a
// test can tell a block that was not cleared; -1 (the default) leaves new blocks as the
// C library gives them.
void FillNewHeapBlocks(int byte);

// With recording on, every crt_free is logged (in order), until Reset.
void RecordHeapFrees(bool on);
const std::vector<void*>& HeapFrees();

} // namespace qv::sim
