// Fault sweeps of qvcore.dll on the real platform. The sweeper points the DLL's import
// address table at counting wrappers of its own (the DLL has no hook for this); a run of
// an operation fails the Nth call of one import, with the failure value and a last error
// the function documents, and forwards every other call. For N = 1, 2, ... each import
// the operation calls is failed in turn until a run makes fewer than N calls of it, and
// every run is held to its documented result, last error, files and released objects.
//
// The sweeper is a plain program (no exceptions, no runtime type information, nothing of
// a compiled C++ runtime, output through the platform) so that it builds in each Windows
// flavour's C++ ABI: it calls the DLL's C++ members as well as its plain names.
#pragma once

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

namespace qvfaults {

// ---- output and checks ---------------------------------------------------------------

// printf-style (the platform's wvsprintfA: %d %u %x %s %c, with l and I64 sizes; no
// floating point), to standard output.
void Print(const char* format, ...);

// What a failing check names besides its file and line: the operation and the fault.
void SetContext(const char* format, ...);
void Fail(const char* file, int line, const char* condition);
// Checks failed in this process so far.
int Failures();

#define QVF_CHECK(condition)                                                                       \
    ((condition) ? (void)0 : ::qvfaults::Fail(__FILE__, __LINE__, #condition))

bool Equal(const char* a, const char* b);

// The thread's last error before every run, so that a run that sets it shows.
constexpr DWORD kSeededLastError = 0xDEADBEEF;

// ---- the imports ----------------------------------------------------------------------

// How a call of an import is made to fail.
enum class Mode : uint8_t {
    Fail,  // the function's failure value and last error
    Short, // WriteFile only: it writes half of what it is given and says so
};

// What the library creates and releases, counted by the wrappers.
enum class Kind : uint8_t {
    HeapBlock,    // malloc, realloc / free
    AlignedBlock, // _aligned_malloc / _aligned_free (the Universal C runtime's)
    GlobalBlock,  // GlobalAlloc, GlobalReAlloc / GlobalFree
    Lock,         // GlobalLock / GlobalUnlock
    LocalBlock,   // FormatMessageA's text / LocalFree
    File,         // CreateFileA / CloseHandle
    Search,       // FindFirstFileA / FindClose
    Module,       // LoadLibraryA, LoadLibraryExA / FreeLibrary
    WindowDC,     // GetDC / ReleaseDC
    DC,           // CreateDCA, CreateCompatibleDC / DeleteDC
    GdiObject,    // CreateCompatibleBitmap, CreatePalette / DeleteObject
    Timer,        // SetTimer / KillTimer
    Count,
};
const char* KindName(Kind kind);

// One fault point's outcome, with the fault cleared.
struct FaultRun {
    bool faulted = false;        // the armed call was made, and failed
    const char* failedCall = ""; // its import, "" when none failed
    unsigned n = 0;              // which call of it
    Mode mode = Mode::Fail;
    uintptr_t subject = 0;   // the failed call's first argument
    DWORD lastError = 0;     // the thread's last error after the run
    DWORD setErrors[8] = {}; // the library's own SetLastError calls, in order
    int setErrorCount = 0;

    bool Failed(const char* import) const { return faulted && Equal(failedCall, import); }
    // The library set the last error to 8 and nothing else, once or more.
    bool SetOnlyOutOfMemory() const;
    // A call of the C runtime's formatter failed (its functions differ by runtime).
    bool FormatterFailed() const;
};

// Patches the loaded qvcore.dll: every import the wrappers know goes to its wrapper.
// False, with the reasons printed, when the DLL imports a function they do not know.
bool PatchImports();

// Holds the DLL's import list to the wrappers' table, entry for entry, and prints it.
bool CheckImports();

// Arms the Nth call (from 1) of the named import, counted from now. Every call of every
// import is counted from now as well.
void Arm(const char* import, unsigned n, Mode mode);
// Clears the fault (a run with none armed counts calls only) and gives what the run saw.
FaultRun Disarm();
// Calls of an import since the last Arm (or ArmNothing).
unsigned Calls(const char* import);
// Counts calls without arming a fault.
void ArmNothing();
// Every call of the import fails, from now until AlwaysFailNothing: the world of a sweep.
void AlwaysFail(const char* import);
void AlwaysFailNothing();

// The imports that can be failed, in table order; the import's modes.
int FallibleImports(const char** names, int capacity);
bool HasShortMode(const char* import);
// Whether the import releases an object, and of which kind.
bool Releases(const char* import, Kind* kind);

// The real function behind an import, for the sweeper's own use of it.
void* Real(const char* import);

// ---- what the library created and has not released -----------------------------------

struct Outstanding {
    Kind kind;
    uintptr_t handle;
    uintptr_t owner; // the window of a window DC; 0 otherwise
    int count;       // created minus released since the last ClearLedger
};
void ClearLedger();
// The wrappers' count: delta for one object (its window, for a window DC or a timer).
void CountObject(Kind kind, uintptr_t handle, int delta, uintptr_t owner);
// Objects with a non-zero count.
int LedgerEntries(Outstanding* entries, int capacity);
// Releases an object through the real platform, as the library should have.
void ReleaseForReal(const Outstanding& object);
// The count of one object; an object whose release was refused, released for real and
// counted as released.
int LedgerCount(Kind kind, uintptr_t handle);
void ReleaseRefused(const Outstanding& object);

// ---- a sweep --------------------------------------------------------------------------

// What a run rightly left to its caller (a DIB, a module kept loaded): the sweep expects
// exactly that, besides any object whose release was the failed call.
class Expect {
public:
    void Own(Kind kind, uintptr_t handle);
    int Count() const { return mCount; }
    const Outstanding& At(int i) const { return mOwned[i]; }

private:
    Outstanding mOwned[16];
    int mCount = 0;
};

// One operation swept, as a struct with four members:
//   void Prepare();                                  builds the run's world, unarmed
//   void Run();                                      the calls under test, armed
//   void Check(const FaultRun& r, Expect& expect);   asserts one fault point's outcome,
//                                                    cleared, and names what the caller
//                                                    now owns (what it calls counts too)
//   void Release();                                  gives that back
// A clean run first tells which imports the operation calls; for each of them the 1st,
// 2nd, ... call fails in turn until a run makes fewer calls. Prints the fault points
// swept and whether each held.
struct RunHooks {
    void (*prepare)(void* self);
    void (*run)(void* self);
    void (*check)(void* self, const FaultRun& r, Expect& expect);
    void (*release)(void* self);
};
void SweepWith(const char* operation, void* self, const RunHooks& hooks);

template <typename Ops>
void Sweep(const char* operation, Ops& ops) {
    RunHooks hooks = {
        [](void* s) { static_cast<Ops*>(s)->Prepare(); },
        [](void* s) { static_cast<Ops*>(s)->Run(); },
        [](void* s, const FaultRun& r, Expect& e) { static_cast<Ops*>(s)->Check(r, e); },
        [](void* s) { static_cast<Ops*>(s)->Release(); },
    };
    SweepWith(operation, &ops, hooks);
}

// A first use, swept in a fresh child process per fault point: the child runs
// `<this program> child <token> <import> <n> <mode> <file>` and FirstUseChild there does
// one run; the parent reads the calls of a clean run from the file.
struct FirstUse {
    const char* token; // names it on the child's command line
    const char* name;
    void (*run)();                                    // armed
    void (*check)(const FaultRun& r, Expect& expect); // cleared
};
void SweepInChildren(const FirstUse& use);
// In the child: one run of the first use. Returns the process's exit code.
int FirstUseChild(const FirstUse& use, int argc, char** argv);
// The first uses: the first UNC conversion, the first StartRepeating, the first text
// outside ASCII.
const FirstUse& FirstConversion();
const FirstUse& FirstStart();
const FirstUse& FirstText();

// ---- helpers of the sweeps -------------------------------------------------------------

// Dispatches the thread's messages for about the given time.
void PumpFor(DWORD milliseconds);
// The calling thread's windows (top-level), Wine's IME window among them.
int ThreadWindows(HWND* windows, int capacity);

// The families, each a function that sweeps its operations (sweeps_*.cpp).
void SweepBitmaps(); // SaveDIB and the capture
void SweepCapture(); // the capture alone
void SweepDialogs();
void SweepFiles();
void SweepMemory();
void SweepCore();
void SweepTime();

} // namespace qvfaults
