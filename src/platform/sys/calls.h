// Seam: every call of the platform that the library makes or that is made on its behalf,
// listed once. The seam's operations, the simulation's faults (sim::Op) and the real-DLL
// fault sweeper's tables of imports and wrappers are all made from this list, so adding
// a call is: its declaration in the seam header of its area, its row here, its Win32
// backend and its simulation (in the simulation's file of the same area).
//
// Pure: no <windows.h> and nothing of the library, so that the fault sweeper, a Windows
// program of its own, can include it. Numbers are the seam's names (errors.h and the
// few below), which the Win32 backend checks against <windows.h>.
#pragma once

#include "errors.h"

#include <cstdint>

namespace qv::sys {

// GDI_ERROR, what RealizePalette answers when it fails.
inline constexpr int64_t kGdiError = 0xFFFFFFFF;
// GlobalFree and LocalFree fail by answering the handle they were given: no one value
// says that, and their sweep wrappers answer the handle themselves.
inline constexpr int64_t kFailsWithTheHandle = -2;
// The failure documents no last error: the thread's is left as it was (GDI's, the
// runtime's heap and formatter).
inline constexpr uint32_t kLastErrorKept = 0xFFFFFFFF;

} // namespace qv::sys

// One row per call: X(name, area, seam, library, faults, failure, error, wrapper, kind)
//   name     the platform's name (the C runtime's for the heap and the formatter)
//   area     the seam's area, as src/platform/sys/ groups it: System, Memory, Files,
//            Loader, Time (kernel/), Window, Dialogs (user/), Gdi, Network, Runtime, Trace
//   seam     Op: a seam operation, qv::sys::<name>; Heap: one reached in place, as
//            qv::sys::crt_<name>; No: no seam operation (the platform makes it inside one,
//            or the compiler's code and the runtime layers call it)
//   library  what qvcore.dll imports it from: Kernel32, User32, Gdi32; Crt, the flavour's
//            C runtime (msvcrt.dll for MinGW, ucrtbase.dll for Visual C++); Msvcrt or
//            Ucrtbase, that flavour's alone; Provider, the network provider's function
//            reached through GetProcAddress; None, not imported
//   faults   who may fail it: Both, Sweeps (the real DLL's fault sweeps only), Sim (the
//            simulation only), Neither
//   failure  the value it answers when it fails, and the last error that failure sets
//   error    (kLastErrorKept: none), as the real function documents them and the sweeps
//            give them; `_` where nothing fails it. The simulation answers its faults as
//            its model of the call does
//   wrapper  the sweeps' wrapper of an import: Plain (a failure is only the value and the
//            error), Makes (it also counts the object of the kind that a call makes),
//            Frees or FreesSecond (the object its first or second argument names,
//            released), OwnFrees (a wrapper of its own, Hook_<name>, that releases an
//            object of the kind), Own (a wrapper of its own); for calls nothing fails:
//            Counted (Hook_<name> counts or records it), Forward (forwarded untouched);
//            `_` for a call not imported
//   kind     the sweeps' kind of object made or released (tests/win32/faults/faults.h),
//            or `_`
// Where the two fault injections differ, the row says which: the sweeps fail the
// releases and GetSystemMetrics, which the simulation models without failing; the
// simulation fails CreateWindowExA (the dialog manager's, inside DialogBoxIndirectParamA),
// EnableWindow and IsWindowEnabled, which the sweeps forward.
// clang-format off
#define QV_PLATFORM_CALLS(X)                                                                       \
    /* kernel: system */                                                                           \
    X(GetVersionExA, System, Op, Kernel32, Both, 0, kErrorInsufficientBuffer, Plain, _)            \
    X(GetSystemInfo, System, Op, Kernel32, Neither, _, _, Forward, _)                              \
    X(FormatMessageA, System, Op, Kernel32, Both, 0, kErrorMrMidNotFound, Own, _)                  \
    X(GetComputerNameA, System, Op, Kernel32, Both, 0, kErrorBufferOverflow, Plain, _)             \
    X(GetCurrentProcessId, System, Op, Kernel32, Neither, _, _, Forward, _)                        \
    X(GetLastError, System, Op, Kernel32, Neither, _, _, Forward, _)                               \
    X(SetLastError, System, Op, Kernel32, Neither, _, _, Counted, _)                               \
    X(GetACP, System, Op, Kernel32, Neither, _, _, Forward, _)                                     \
    X(GetCPInfo, System, Op, Kernel32, Both, 0, kErrorInvalidParameter, Plain, _)                  \
    X(MultiByteToWideChar, System, Op, Kernel32, Both, 0, kErrorNoUnicodeTranslation, Plain, _)    \
    /* kernel: memory */                                                                           \
    X(GlobalAlloc, Memory, Op, Kernel32, Both, 0, kErrorNotEnoughMemory, Makes, GlobalBlock)       \
    X(GlobalLock, Memory, Op, Kernel32, Both, 0, kErrorDiscarded, Own, _)                          \
    X(GlobalUnlock, Memory, Op, Kernel32, Sweeps, 0, kErrorNotLocked, OwnFrees, Lock)              \
    X(GlobalSize, Memory, Op, Kernel32, Both, 0, kErrorInvalidHandle, Plain, _)                    \
    X(GlobalReAlloc, Memory, Op, Kernel32, Both, 0, kErrorNotEnoughMemory, Own, _)                 \
    X(GlobalFree, Memory, Op, Kernel32, Sweeps, kFailsWithTheHandle, kErrorInvalidHandle,          \
      OwnFrees, GlobalBlock)                                                                       \
    X(LocalFree, Memory, Op, Kernel32, Sweeps, kFailsWithTheHandle, kErrorInvalidHandle,           \
      OwnFrees, LocalBlock)                                                                        \
    /* kernel: files */                                                                            \
    X(CreateFileA, Files, Op, Kernel32, Both, -1, kErrorAccessDenied, Makes, File)                 \
    X(WriteFile, Files, Op, Kernel32, Both, 0, kErrorDiskFull, Own, _)                             \
    X(CloseHandle, Files, Op, Kernel32, Sweeps, 0, kErrorInvalidHandle, Frees, File)               \
    X(FindFirstFileA, Files, Op, Kernel32, Both, -1, kErrorPathNotFound, Makes, Search)            \
    X(FindClose, Files, Op, Kernel32, Sweeps, 0, kErrorInvalidHandle, Frees, Search)               \
    /* kernel: loader */                                                                           \
    X(LoadLibraryA, Loader, Op, Kernel32, Both, 0, kErrorModNotFound, Makes, Module)               \
    X(GetProcAddress, Loader, Op, Kernel32, Both, 0, kErrorProcNotFound, Own, _)                   \
    X(FreeLibrary, Loader, Op, Kernel32, Sweeps, 0, kErrorInvalidHandle, Frees, Module)            \
    X(LoadLibraryExA, Loader, Op, Kernel32, Both, 0, kErrorModNotFound, Makes, Module)             \
    X(GetSystemDirectoryA, Loader, Op, Kernel32, Both, 0, kErrorInsufficientBuffer, Plain, _)      \
    /* kernel: time */                                                                             \
    X(QueryPerformanceFrequency, Time, Op, Kernel32, Both, 0, kErrorInvalidFunction, Plain, _)     \
    X(QueryPerformanceCounter, Time, Op, Kernel32, Both, 0, kErrorInvalidFunction, Plain, _)       \
    X(GetSystemTime, Time, Op, Kernel32, Neither, _, _, Forward, _)                                \
    X(SystemTimeToFileTime, Time, Op, Kernel32, Both, 0, kErrorInvalidParameter, Plain, _)         \
    /* user: windows, their device contexts, thread timers */                                     \
    X(EnumWindows, Window, Op, User32, Both, 0, kErrorOutOfMemory, Plain, _)                       \
    X(GetWindowThreadProcessId, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)  \
    X(IsWindow, Window, Op, User32, Neither, _, _, Forward, _)                                     \
    X(IsWindowEnabled, Window, Op, User32, Sim, 0, kLastErrorKept, Forward, _)                     \
    X(EnableWindow, Window, Op, User32, Sim, 0, kLastErrorKept, Forward, _)                        \
    X(GetActiveWindow, Window, Op, User32, Both, 0, kLastErrorKept, Plain, _)                      \
    X(SetActiveWindow, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)           \
    X(DestroyWindow, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)             \
    X(GetWindowRect, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)             \
    X(GetClientRect, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)             \
    X(ClientToScreen, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)            \
    X(GetSystemMetrics, Window, Op, User32, Sweeps, 0, kLastErrorKept, Plain, _)                   \
    X(GetWindowLongPtrA, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)         \
    X(SetWindowLongPtrA, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)         \
    X(SetWindowTextA, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)            \
    X(SetWindowPos, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)              \
    X(SendMessageA, Window, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)              \
    X(GetDC, Window, Op, User32, Both, 0, kLastErrorKept, Makes, WindowDC)                         \
    X(ReleaseDC, Window, Op, User32, Sweeps, 0, kLastErrorKept, FreesSecond, WindowDC)             \
    X(SetTimer, Window, Op, User32, Both, 0, kErrorNoSystemResources, Makes, Timer)                \
    X(KillTimer, Window, Op, User32, Sweeps, 0, kErrorInvalidParameter, FreesSecond, Timer)        \
    /* user: dialogs */                                                                            \
    X(LoadIconA, Dialogs, Op, User32, Both, 0, kErrorResourceNameNotFound, Plain, _)               \
    X(DialogBoxIndirectParamA, Dialogs, Op, User32, Both, -1, kErrorOutOfMemory, Plain, _)         \
    X(CreateWindowExA, Dialogs, No, None, Sim, 0, kErrorOutOfMemory, _, _)                         \
    X(EndDialog, Dialogs, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)                \
    X(SetDlgItemTextA, Dialogs, Op, User32, Both, 0, kErrorControlIdNotFound, Plain, _)            \
    X(GetDlgItem, Dialogs, Op, User32, Both, 0, kErrorControlIdNotFound, Plain, _)                 \
    X(SendDlgItemMessageA, Dialogs, Op, User32, Both, 0, kErrorControlIdNotFound, Plain, _)        \
    X(MapDialogRect, Dialogs, Op, User32, Both, 0, kErrorInvalidWindowHandle, Plain, _)            \
    /* gdi */                                                                                      \
    X(CreateDCA, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Makes, DC)                               \
    X(CreateCompatibleDC, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Makes, DC)                      \
    X(DeleteDC, Gdi, Op, Gdi32, Sweeps, 0, kLastErrorKept, Frees, DC)                              \
    X(GetDeviceCaps, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                            \
    X(CreateCompatibleBitmap, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Makes, GdiObject)           \
    X(SelectObject, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                             \
    X(BitBlt, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                                   \
    X(DeleteObject, Gdi, Op, Gdi32, Sweeps, 0, kLastErrorKept, Frees, GdiObject)                   \
    X(GetStockObject, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                           \
    X(GetObjectA, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                               \
    X(GetDIBits, Gdi, Op, Gdi32, Both, 0, kErrorInvalidParameter, Plain, _)                        \
    X(GetSystemPaletteEntries, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                  \
    X(CreatePalette, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Makes, GdiObject)                    \
    X(SelectPalette, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                            \
    X(RealizePalette, Gdi, Op, Gdi32, Both, kGdiError, kLastErrorKept, Plain, _)                   \
    X(GetTextExtentPointA, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                      \
    X(GetTextExtentPoint32W, Gdi, Op, Gdi32, Both, 0, kLastErrorKept, Plain, _)                    \
    /* network: the provider answers its error as its result */                                   \
    X(WNetGetUniversalNameA, Network, Op, Provider, Both, kErrorNoNetwork, kLastErrorKept, Own, _) \
    /* the C runtime: the heap, the formatter */                                                   \
    X(malloc, Runtime, Heap, Crt, Both, 0, kLastErrorKept, Own, _)                                 \
    X(realloc, Runtime, Heap, Crt, Both, 0, kLastErrorKept, Own, _)                                \
    X(free, Runtime, Heap, Crt, Neither, _, _, Counted, _)                                         \
    /* the Visual C++ flavour's runtime layer builds these two on __stdio_common_vsprintf */      \
    X(_vsnprintf, Runtime, Op, Msvcrt, Both, -1, kLastErrorKept, Own, _)                           \
    X(_vscprintf, Runtime, Op, Msvcrt, Both, -1, kLastErrorKept, Own, _)                           \
    /* the C runtime below the seam: the Visual C++ runtime layer's formatter and its */          \
    /* operator new and delete (every form is linked; the library never uses new), and what */    \
    /* the compiler's code calls */                                                                \
    X(__stdio_common_vsprintf, Runtime, No, Ucrtbase, Sweeps, -1, kLastErrorKept, Own, _)          \
    X(_aligned_malloc, Runtime, No, Ucrtbase, Sweeps, 0, kLastErrorKept, Own, _)                   \
    X(_aligned_free, Runtime, No, Ucrtbase, Neither, _, _, Counted, _)                             \
    X(abort, Runtime, No, Ucrtbase, Neither, _, _, Forward, _)                                     \
    X(memcmp, Runtime, No, Crt, Neither, _, _, Forward, _)                                         \
    X(memcpy, Runtime, No, Crt, Neither, _, _, Forward, _)                                         \
    X(memmove, Runtime, No, Crt, Neither, _, _, Forward, _)                                        \
    X(memset, Runtime, No, Crt, Neither, _, _, Forward, _)                                         \
    X(strchr, Runtime, No, Crt, Neither, _, _, Forward, _)                                         \
    X(strcmp, Runtime, No, Crt, Neither, _, _, Forward, _)                                         \
    X(strlen, Runtime, No, Crt, Neither, _, _, Forward, _)                                         \
    /* the library's own trace sink, which no platform call serves */                              \
    X(TraceV, Trace, Op, None, Neither, _, _, _, _)
// clang-format on

// QV_CALL_SIM_##faults(...) gives its tokens for a row the simulation may fail, and
// nothing for any other.
#define QV_CALL_SIM_Both(...) __VA_ARGS__
#define QV_CALL_SIM_Sim(...) __VA_ARGS__
#define QV_CALL_SIM_Sweeps(...)
#define QV_CALL_SIM_Neither(...)

namespace qv::sys {

enum class CallArea : uint8_t {
    System,
    Memory,
    Files,
    Loader,
    Time,
    Window,
    Dialogs,
    Gdi,
    Network,
    Runtime,
    Trace,
};
enum class CallSeam : uint8_t { Op, Heap, No };
enum class CallLibrary : uint8_t { Kernel32, User32, Gdi32, Crt, Msvcrt, Ucrtbase, Provider, None };
enum class CallFaults : uint8_t { Both, Sweeps, Sim, Neither };

// A row of the list, for code that reads it (the wrappers' and kinds are the sweeper's).
struct PlatformCall {
    const char* name;
    CallArea area;
    CallSeam seam;
    CallLibrary library;
    CallFaults faults;
    int64_t failure; // 0 where nothing fails it
    uint32_t error;  // kLastErrorKept where nothing fails it
};

// Every row, by name: Call::GlobalAlloc. The seam's operations are the rows whose seam
// is Op or Heap.
#define QV_CALL_ENUMERATOR(name, ...) name,
enum class Call : int { QV_PLATFORM_CALLS(QV_CALL_ENUMERATOR) };
#undef QV_CALL_ENUMERATOR

#define QV_CALL_FAILURE_Both(failure, error) failure, error
#define QV_CALL_FAILURE_Sweeps(failure, error) failure, error
#define QV_CALL_FAILURE_Sim(failure, error) failure, error
#define QV_CALL_FAILURE_Neither(failure, error) 0, kLastErrorKept
#define QV_CALL_ROW(name, area, seam, library, faults, failure, error, wrapper, kind)              \
    {#name,                                                                                        \
     CallArea::area,                                                                               \
     CallSeam::seam,                                                                               \
     CallLibrary::library,                                                                         \
     CallFaults::faults,                                                                           \
     QV_CALL_FAILURE_##faults(failure, error)},
inline constexpr PlatformCall kPlatformCalls[] = {QV_PLATFORM_CALLS(QV_CALL_ROW)};
#undef QV_CALL_ROW
#undef QV_CALL_FAILURE_Both
#undef QV_CALL_FAILURE_Sweeps
#undef QV_CALL_FAILURE_Sim
#undef QV_CALL_FAILURE_Neither

inline constexpr int kCallCount = static_cast<int>(sizeof kPlatformCalls / sizeof *kPlatformCalls);

constexpr const PlatformCall& CallOf(Call call) {
    return kPlatformCalls[static_cast<int>(call)];
}

// What holds for every row: the sweeps fail only what the DLL imports (or reaches through
// GetProcAddress); the simulation fails only seam operations and the calls the platform
// makes inside them, which are not imported; and every row is reached by someone.
constexpr bool CallsAreConsistent() {
    for (const PlatformCall& c : kPlatformCalls) {
        const bool swept = c.faults == CallFaults::Both || c.faults == CallFaults::Sweeps;
        const bool simulated = c.faults == CallFaults::Both || c.faults == CallFaults::Sim;
        if (swept && c.library == CallLibrary::None) {
            return false;
        }
        if (simulated && c.seam == CallSeam::No && c.library != CallLibrary::None) {
            return false;
        }
        if (c.seam == CallSeam::No && c.library == CallLibrary::None && !simulated) {
            return false; // a row that nothing reaches
        }
    }
    return true;
}
static_assert(CallsAreConsistent(), "a row of the platform's calls contradicts itself");

} // namespace qv::sys
