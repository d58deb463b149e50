// The wrappers of every function qvcore.dll imports: the table of the imports (how each
// fails, and its wrapper), the counting and the armed fault, the wrappers themselves,
// and the patching of the DLL's import address table.
#include "faults.h"

#include <stdarg.h>
#include <string.h>

#include <type_traits>

namespace qvfaults {

namespace {

// The last error a failure sets; kKeep: the function documents none, so it is left.
constexpr DWORD kKeep = 0xFFFFFFFF;

// Every import of the flavour, each in one of three forms:
//   X(dll, name, failure value, last error, wrapper, kind)  it can fail, and its wrapper
//       is PLAIN (a failure is only the value and the error), MAKES (it also counts the
//       object of that kind that a call makes), FREES or FREES_SECOND (the object its
//       first or second argument names, released), or OWN (Hook_<name>);
//   COUNTED(dll, name)  it cannot fail; Hook_<name> counts or records it;
//   SOLID(dll, name)    it cannot fail, or has no failure value: forwarded untouched.
// The DLL's import list is held to this table, entry for entry.
#define QVF_KERNEL32(X, COUNTED, SOLID)                                                            \
    X("KERNEL32.dll", CloseHandle, FALSE, ERROR_INVALID_HANDLE, FREES, File)                       \
    X("KERNEL32.dll", CreateFileA, -1, ERROR_ACCESS_DENIED, MAKES, File)                           \
    X("KERNEL32.dll", FindClose, FALSE, ERROR_INVALID_HANDLE, FREES, Search)                       \
    X("KERNEL32.dll", FindFirstFileA, -1, ERROR_PATH_NOT_FOUND, MAKES, Search)                     \
    X("KERNEL32.dll", FormatMessageA, 0, ERROR_MR_MID_NOT_FOUND, OWN, _)                           \
    X("KERNEL32.dll", FreeLibrary, FALSE, ERROR_INVALID_HANDLE, FREES, Module)                     \
    X("KERNEL32.dll", GetComputerNameA, FALSE, ERROR_BUFFER_OVERFLOW, PLAIN, _)                    \
    SOLID("KERNEL32.dll", GetCurrentProcessId)                                                     \
    SOLID("KERNEL32.dll", GetLastError)                                                            \
    X("KERNEL32.dll", GetProcAddress, 0, ERROR_PROC_NOT_FOUND, OWN, _)                             \
    X("KERNEL32.dll", GetSystemDirectoryA, 0, ERROR_INSUFFICIENT_BUFFER, PLAIN, _)                 \
    SOLID("KERNEL32.dll", GetSystemInfo)                                                           \
    SOLID("KERNEL32.dll", GetSystemTime)                                                           \
    X("KERNEL32.dll", GetVersionExA, FALSE, ERROR_INSUFFICIENT_BUFFER, PLAIN, _)                   \
    X("KERNEL32.dll", GlobalAlloc, 0, ERROR_NOT_ENOUGH_MEMORY, MAKES, GlobalBlock)                 \
    X("KERNEL32.dll", GlobalFree, -2, ERROR_INVALID_HANDLE, OWN, _)                                \
    X("KERNEL32.dll", GlobalLock, 0, ERROR_DISCARDED, OWN, _)                                      \
    X("KERNEL32.dll", GlobalReAlloc, 0, ERROR_NOT_ENOUGH_MEMORY, OWN, _)                           \
    X("KERNEL32.dll", GlobalSize, 0, ERROR_INVALID_HANDLE, PLAIN, _)                               \
    X("KERNEL32.dll", GlobalUnlock, FALSE, ERROR_NOT_LOCKED, OWN, _)                               \
    X("KERNEL32.dll", LoadLibraryA, 0, ERROR_MOD_NOT_FOUND, MAKES, Module)                         \
    X("KERNEL32.dll", LoadLibraryExA, 0, ERROR_MOD_NOT_FOUND, MAKES, Module)                       \
    X("KERNEL32.dll", LocalFree, -2, ERROR_INVALID_HANDLE, OWN, _)                                 \
    X("KERNEL32.dll", QueryPerformanceCounter, FALSE, ERROR_INVALID_FUNCTION, PLAIN, _)            \
    X("KERNEL32.dll", QueryPerformanceFrequency, FALSE, ERROR_INVALID_FUNCTION, PLAIN, _)          \
    COUNTED("KERNEL32.dll", SetLastError)                                                          \
    X("KERNEL32.dll", SystemTimeToFileTime, FALSE, ERROR_INVALID_PARAMETER, PLAIN, _)              \
    X("KERNEL32.dll", WriteFile, FALSE, ERROR_DISK_FULL, OWN, _)

// GetDC and SetTimer count the handle they return, while ReleaseDC and KillTimer name that handle
// in their second argument, after the window. That is why both use FREES_SECOND: with FREES the
// window would be taken for the released object.
#define QVF_USER32(X, COUNTED, SOLID)                                                              \
    X("USER32.dll", ClientToScreen, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                  \
    X("USER32.dll", DestroyWindow, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                   \
    X("USER32.dll", DialogBoxIndirectParamA, -1, ERROR_OUTOFMEMORY, PLAIN, _)                      \
    SOLID("USER32.dll", EnableWindow)                                                              \
    X("USER32.dll", EndDialog, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                       \
    X("USER32.dll", EnumWindows, FALSE, ERROR_OUTOFMEMORY, PLAIN, _)                               \
    X("USER32.dll", GetActiveWindow, 0, kKeep, PLAIN, _)                                           \
    X("USER32.dll", GetClientRect, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                   \
    X("USER32.dll", GetDC, 0, kKeep, MAKES, WindowDC)                                              \
    X("USER32.dll", GetDlgItem, 0, ERROR_CONTROL_ID_NOT_FOUND, PLAIN, _)                           \
    X("USER32.dll", GetSystemMetrics, 0, kKeep, PLAIN, _)                                          \
    X("USER32.dll", GetWindowLongPtrA, 0, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                   \
    X("USER32.dll", GetWindowRect, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                   \
    X("USER32.dll", GetWindowThreadProcessId, 0, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)            \
    SOLID("USER32.dll", IsWindow)                                                                  \
    SOLID("USER32.dll", IsWindowEnabled)                                                           \
    X("USER32.dll", KillTimer, FALSE, ERROR_INVALID_PARAMETER, FREES_SECOND, Timer)                \
    X("USER32.dll", LoadIconA, 0, ERROR_RESOURCE_NAME_NOT_FOUND, PLAIN, _)                         \
    X("USER32.dll", MapDialogRect, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                   \
    X("USER32.dll", ReleaseDC, 0, kKeep, FREES_SECOND, WindowDC)                                   \
    X("USER32.dll", SendDlgItemMessageA, 0, ERROR_CONTROL_ID_NOT_FOUND, PLAIN, _)                  \
    X("USER32.dll", SendMessageA, 0, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                        \
    X("USER32.dll", SetActiveWindow, 0, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                     \
    X("USER32.dll", SetDlgItemTextA, FALSE, ERROR_CONTROL_ID_NOT_FOUND, PLAIN, _)                  \
    X("USER32.dll", SetTimer, 0, ERROR_NO_SYSTEM_RESOURCES, MAKES, Timer)                          \
    X("USER32.dll", SetWindowLongPtrA, 0, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                   \
    X("USER32.dll", SetWindowPos, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)                    \
    X("USER32.dll", SetWindowTextA, FALSE, ERROR_INVALID_WINDOW_HANDLE, PLAIN, _)

// GDI documents no last error for most failures.
#define QVF_GDI32(X, COUNTED, SOLID)                                                               \
    X("GDI32.dll", BitBlt, FALSE, kKeep, PLAIN, _)                                                 \
    X("GDI32.dll", CreateCompatibleBitmap, 0, kKeep, MAKES, GdiObject)                             \
    X("GDI32.dll", CreateCompatibleDC, 0, kKeep, MAKES, DC)                                        \
    X("GDI32.dll", CreateDCA, 0, kKeep, MAKES, DC)                                                 \
    X("GDI32.dll", CreatePalette, 0, kKeep, MAKES, GdiObject)                                      \
    X("GDI32.dll", DeleteDC, FALSE, kKeep, FREES, DC)                                              \
    X("GDI32.dll", DeleteObject, FALSE, kKeep, FREES, GdiObject)                                   \
    X("GDI32.dll", GetDIBits, 0, ERROR_INVALID_PARAMETER, PLAIN, _)                                \
    X("GDI32.dll", GetDeviceCaps, 0, kKeep, PLAIN, _)                                              \
    X("GDI32.dll", GetObjectA, 0, kKeep, PLAIN, _)                                                 \
    X("GDI32.dll", GetStockObject, 0, kKeep, PLAIN, _)                                             \
    X("GDI32.dll", GetSystemPaletteEntries, 0, kKeep, PLAIN, _)                                    \
    X("GDI32.dll", GetTextExtentPointA, FALSE, kKeep, PLAIN, _)                                    \
    X("GDI32.dll", RealizePalette, GDI_ERROR, kKeep, PLAIN, _)                                     \
    X("GDI32.dll", SelectObject, 0, kKeep, PLAIN, _)                                               \
    X("GDI32.dll", SelectPalette, 0, kKeep, PLAIN, _)

// The C runtime. A failed allocation or formatting leaves the last error alone, as the
// runtime does; the heap wrapper fills each new block with 0xCD, so that a zero in it is
// the library's.
#if defined(_MSC_VER) && !defined(__MINGW32__)
// The Visual C++ flavour: the Universal C runtime, whose one formatting function the
// DLL's runtime layer builds _vsnprintf, _vscprintf and snprintf on, and on whose heap it
// builds operator new and delete: the aligned forms for over-aligned types (the library
// has none, but every form is linked), abort for a throwing new that fails and for a call
// of a pure virtual function. The formatter fails with -1 (an encoding error, no memory
// for a long conversion); a format it rejects as invalid ends the process through the
// invalid-parameter handler instead, so that failure is not swept (the library's formats
// are its own, or the caller's for SimpleDialog).
#define QVF_RUNTIME_DLL "ucrtbase.dll"
// Each row spells out the DLL name, which must agree with QVF_RUNTIME_DLL: CheckImports matches
// the rows against the import directory by the first and totals them by the second.
#define QVF_CRT(X, COUNTED, SOLID)                                                                 \
    X("ucrtbase.dll", __stdio_common_vsprintf, -1, kKeep, OWN, _)                                  \
    COUNTED("ucrtbase.dll", _aligned_free)                                                         \
    X("ucrtbase.dll", _aligned_malloc, 0, kKeep, OWN, _)                                           \
    SOLID("ucrtbase.dll", abort)                                                                   \
    COUNTED("ucrtbase.dll", free)                                                                  \
    X("ucrtbase.dll", malloc, 0, kKeep, OWN, _)                                                    \
    SOLID("ucrtbase.dll", memcmp)                                                                  \
    SOLID("ucrtbase.dll", memcpy)                                                                  \
    SOLID("ucrtbase.dll", memmove)                                                                 \
    SOLID("ucrtbase.dll", memset)                                                                  \
    X("ucrtbase.dll", realloc, 0, kKeep, OWN, _)                                                   \
    SOLID("ucrtbase.dll", strchr)                                                                  \
    SOLID("ucrtbase.dll", strcmp)                                                                  \
    SOLID("ucrtbase.dll", strlen)
#else
// The MinGW flavour: msvcrt.dll.
#define QVF_RUNTIME_DLL "msvcrt.dll"
// Here the two formatting functions are imports of their own, so each has a row and can be made to
// fail separately.
#define QVF_CRT(X, COUNTED, SOLID)                                                                 \
    X("msvcrt.dll", _vscprintf, -1, kKeep, OWN, _)                                                 \
    X("msvcrt.dll", _vsnprintf, -1, kKeep, OWN, _)                                                 \
    COUNTED("msvcrt.dll", free)                                                                    \
    X("msvcrt.dll", malloc, 0, kKeep, OWN, _)                                                      \
    SOLID("msvcrt.dll", memcmp)                                                                    \
    SOLID("msvcrt.dll", memcpy)                                                                    \
    SOLID("msvcrt.dll", memmove)                                                                   \
    SOLID("msvcrt.dll", memset)                                                                    \
    X("msvcrt.dll", realloc, 0, kKeep, OWN, _)                                                     \
    SOLID("msvcrt.dll", strchr)                                                                    \
    SOLID("msvcrt.dll", strcmp)                                                                    \
    SOLID("msvcrt.dll", strlen)
#endif

// The network provider's function, which the library finds by GetProcAddress: that
// wrapper hands it this one's wrapper. It answers its error as its result.
#define QVF_PROVIDER(X, COUNTED, SOLID)                                                            \
    X(nullptr, WNetGetUniversalNameA, ERROR_NO_NETWORK, kKeep, OWN, _)

// The enum, kSpecs and kWrappers all expand this one list, so a function has the same index in all
// three. A row added or moved shifts them together; none of them may be built from another list.
#define QVF_ALL(X, COUNTED, SOLID)                                                                 \
    QVF_KERNEL32(X, COUNTED, SOLID)                                                                \
    QVF_USER32(X, COUNTED, SOLID)                                                                  \
    QVF_GDI32(X, COUNTED, SOLID)                                                                   \
    QVF_CRT(X, COUNTED, SOLID)                                                                     \
    QVF_PROVIDER(X, COUNTED, SOLID)

// Each row becomes one enumerator and the other columns are dropped: CloseHandle, the first row,
// gives k_CloseHandle = 0 and CreateFileA gives k_CreateFileA = 1.
#define QVF_ID(dll, name, failure, error, wrapper, kind) k_##name,
#define QVF_ID_OTHER(dll, name) k_##name,
// kImportCount follows the last row's comma, so its value is the number of rows and it sizes every
// array indexed by Id.
enum Id { QVF_ALL(QVF_ID, QVF_ID_OTHER, QVF_ID_OTHER) kImportCount };
#undef QVF_ID
#undef QVF_ID_OTHER

// One row of the table as data, for the code that looks an import up by name or builds its failure
// at run time.
struct Spec {
    const char* dll; // null: not an import (reached through GetProcAddress)
    const char* name;
    // True for the X rows. Arm and AlwaysFail check it, since the wrappers of the other rows never
    // ask Fires.
    bool fallible;
    // The failure result widened to a word, so that one field serves handles, integers and BOOLs.
    // GlobalFree and LocalFree hold -2 here, but their wrappers do not return it: those functions
    // fail by handing back the block itself.
    uintptr_t failure;
    DWORD error;
};

// The inner cast to intptr_t sign-extends, so -1 becomes a word with all bits set, the same word
// as INVALID_HANDLE_VALUE. Makes and Frees rely on that when they compare a result with the
// failure value.
#define QVF_SPEC(dll, name, failure, error, wrapper, kind)                                         \
    {dll, #name, true, static_cast<uintptr_t>(static_cast<intptr_t>(failure)), error},
#define QVF_SPEC_OTHER(dll, name) {dll, #name, false, 0, kKeep},
// Indexed by Id, one entry for each enumerator before kImportCount.
const Spec kSpecs[kImportCount] = {QVF_ALL(QVF_SPEC, QVF_SPEC_OTHER, QVF_SPEC_OTHER)};
#undef QVF_SPEC
#undef QVF_SPEC_OTHER

// The C runtime's functions, by their own types (the headers' declarations carry
// attributes that vary between runtimes).
using MallocFn = void* (*)(size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);
using VsnprintfFn = int (*)(char*, size_t, const char*, va_list);
using VscprintfFn = int (*)(const char*, va_list);
using ProviderFn = DWORD(WINAPI*)(LPCSTR, DWORD, LPVOID, LPDWORD);

// ---- the counting and the armed fault ---------------------------------------------------

void* gReal[kImportCount];
// Calls made since the last ArmNothing, the failed ones included. Only wrappers that ask Fires add
// to it, so SetLastError, free and the functions forwarded untouched stay at 0.
unsigned gCalls[kImportCount];
// Imports that fail at every call. Neither ArmNothing nor Disarm clears these flags, so they hold
// over many runs until AlwaysFailNothing.
bool gAlways[kImportCount];
// The Id of the import that is to fail once, or -1 when nothing is armed.
int gArmed = -1;
// Which call of the armed import fails, counted from 1. The 0 that ArmNothing leaves matches no
// call, because a call is counted before it is compared.
unsigned gArmedN = 0;
// How the armed call fails. Only Hook_WriteFile acts on it; the other wrappers fail in full
// whatever it says.
Mode gArmedMode = Mode::Fail;
bool gFired = false;
// The word that tells which object or argument the failing call was about: usually its first
// argument, and for the releasing calls the object to be released.
uintptr_t gSubject = 0;
// Holds the first eight codes the DLL passes to SetLastError. gSetErrorCount goes on counting past
// eight, so every reader must stop at the smaller of the two.
DWORD gSetErrors[8];
int gSetErrorCount = 0;

// Finds the row by function name alone; callers that know the DLL compare it themselves. A name
// that is not in the table gives -1, which must be checked before it is used as an index.
int IdOf(const char* name) {
    for (int i = 0; i < kImportCount; ++i) {
        if (Equal(kSpecs[i].name, name)) {
            return i;
        }
    }
    return -1;
}

// Counts the call; true when it is to fail (the armed one, or one of an import that
// always fails now), with the failure's last error set.
bool Fires(Id id, uintptr_t subject) {
    // Counting comes before the comparison, so the first call after ArmNothing is number 1. With
    // gArmedN at 3, two calls pass, the third fails and the fourth passes again.
    ++gCalls[id];
    // An import that always fails is the world of the run, not its fault.
    const bool armed = id == gArmed && gCalls[id] == gArmedN && !gAlways[id];
    if (!armed && !gAlways[id]) {
        return false;
    }
    // Only the armed call is recorded, so a run in which nothing but an always failing import
    // failed is still reported by Disarm as not faulted.
    if (armed) {
        gFired = true;
        gSubject = subject;
    }
    // PatchImports changes only the import table of qvcore.dll, so this call does not pass through
    // Hook_SetLastError and is not taken for one the library made.
    if (kSpecs[id].error != kKeep) {
        ::SetLastError(kSpecs[id].error);
    }
    return true;
}

// Turns the stored word back into the wrapped function's own result type. Narrowing keeps the
// meaning: a word with all bits set becomes -1 again as an int.
template <typename R>
R FailureOf(Id id) {
    if constexpr (std::is_pointer<R>::value) {
        return reinterpret_cast<R>(kSpecs[id].failure);
    } else {
        return static_cast<R>(kSpecs[id].failure);
    }
}

// Reduces an argument or result to a word that can be compared and recorded. Signed integers are
// sign-extended, as the failure values are; a type that is no pointer, integer or enum gives 0,
// which stands for nothing to report.
template <typename T>
uintptr_t Word(T value) {
    if constexpr (std::is_pointer<T>::value) {
        return reinterpret_cast<uintptr_t>(value);
    } else if constexpr (std::is_integral<T>::value || std::is_enum<T>::value) {
        return static_cast<uintptr_t>(value);
    } else {
        return 0;
    }
}
// Chosen for functions without arguments, such as GetActiveWindow, whose subject is then 0.
inline uintptr_t FirstWord() {
    return 0;
}
template <typename T, typename... Rest>
uintptr_t FirstWord(T first, Rest...) {
    return Word(first);
}

// The saved address is null until PatchImports has run, or for the provider's function until
// Hook_GetProcAddress has found it, so no wrapper may forward before that.
template <typename F>
F RealOf(Id id) {
    return reinterpret_cast<F>(gReal[id]);
}

// Records one more object of the kind under its handle. The same word must later reach Released,
// or the object stays counted.
template <typename H>
void Made(Kind kind, H handle, uintptr_t owner = 0) {
    CountObject(kind, Word(handle), +1, owner);
}
template <typename H>
void Released(Kind kind, H handle) {
    CountObject(kind, Word(handle), -1, 0);
}

// ---- the wrappers ----------------------------------------------------------------------

// Calls whose failure is only a value and a last error.
template <Id id, typename F>
struct Plain;
// The pattern takes the result and parameter types from the header's declaration, so a row needs
// no signature. It names no calling convention and so matches WINAPI functions where that is the
// default one, as in 64-bit Windows.
template <Id id, typename R, typename... A>
struct Plain<id, R (*)(A...)> {
    static R WINAPI Hook(A... args) {
        // The failing call returns before the real function is reached, so a failure here has no
        // side effect besides the last error.
        if (Fires(id, FirstWord(args...))) {
            return FailureOf<R>(id);
        }
        return RealOf<R (*)(A...)>(id)(args...);
    }
};
// Since C++17 noexcept is part of a function's type, and a declaration that carries it does not
// match the pattern above. This one drops it and inherits the same Hook.
template <Id id, typename R, typename... A>
struct Plain<id, R (*)(A...) noexcept> : Plain<id, R (*)(A...)> {};

// Peels off one argument at each step: for ReleaseDC(window, dc) with index 1 the window is
// dropped, and index 0 then returns the word of dc. An index past the last argument does not
// compile.
template <int index, typename T, typename... Rest>
uintptr_t ArgWord(T first, Rest... rest) {
    if constexpr (index == 0) {
        return Word(first);
    } else {
        return ArgWord<index - 1>(rest...);
    }
}

// Calls that make an object: their result, unless it is the failure value. Its owner is
// the first argument (the window of a window DC or a timer).
template <Id id, Kind kind, typename F>
struct Makes;
template <Id id, Kind kind, typename R, typename... A>
struct Makes<id, kind, R (*)(A...)> {
    static R WINAPI Hook(A... args) {
        if (Fires(id, FirstWord(args...))) {
            return FailureOf<R>(id);
        }
        R made = RealOf<R (*)(A...)>(id)(args...);
        // A real failure can happen without a fault being armed, and then there is no object to
        // count. For CreateFileA the value is -1 and not null, hence the comparison with the
        // table.
        if (Word(made) != kSpecs[id].failure) {
            // For functions that take no window the owner is simply whatever word comes first,
            // such as the flags of GlobalAlloc.
            Made(kind, made, FirstWord(args...));
        }
        return made;
    }
};

// Calls that release the object their argument `index` names, unless they fail.
template <Id id, Kind kind, int index, typename F>
struct Frees;
template <Id id, Kind kind, int index, typename R, typename... A>
struct Frees<id, kind, index, R (*)(A...)> {
    static R WINAPI Hook(A... args) {
        // Taken before Fires so that the recorded subject is the object itself: a failed ReleaseDC
        // reports the DC, not the window.
        const uintptr_t object = ArgWord<index>(args...);
        // A failure made here leaves the object both unreleased and still counted, since the real
        // function is not called.
        if (Fires(id, object)) {
            return FailureOf<R>(id);
        }
        R result = RealOf<R (*)(A...)>(id)(args...);
        if (Word(result) != kSpecs[id].failure) {
            Released(kind, object);
        }
        return result;
    }
};

// Calls the saved original with the type of its global declaration, so the name must be a declared
// function and not only a row of the table.
#define QVF_FORWARD(name, ...) RealOf<decltype(&::name)>(k_##name)(__VA_ARGS__)

// KERNEL32 -------------------------------------------------------------------------------

DWORD WINAPI Hook_FormatMessageA(DWORD flags, LPCVOID source, DWORD id, DWORD language,
                                 LPSTR buffer, DWORD size, va_list* args) {
    // The subject is the message identifier, which tells more about the failed call than the flags
    // in the first argument.
    if (Fires(k_FormatMessageA, id)) {
        return 0;
    }
    DWORD length = QVF_FORWARD(FormatMessageA, flags, source, id, language, buffer, size, args);
    // With this flag Windows allocates the text and stores its address where buffer points, so
    // buffer is really a pointer to a pointer. A length of 0 means that nothing was allocated and
    // there is no address to read.
    if (length != 0 && (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        Made(Kind::LocalBlock, *reinterpret_cast<HLOCAL*>(buffer));
    }
    return length;
}

// No import slot leads here; the DLL gets this address from Hook_GetProcAddress, which saves the
// real function first.
DWORD WINAPI Hook_WNetGetUniversalNameA(LPCSTR path, DWORD level, LPVOID buffer, LPDWORD size) {
    if (Fires(k_WNetGetUniversalNameA, Word(path))) {
        return static_cast<DWORD>(kSpecs[k_WNetGetUniversalNameA].failure);
    }
    return RealOf<ProviderFn>(k_WNetGetUniversalNameA)(path, level, buffer, size);
}

// Besides failing on demand, this puts the wrapper of the provider's function in the place of the
// real one. Other lookups return the real address.
FARPROC WINAPI Hook_GetProcAddress(HMODULE module, LPCSTR name) {
    if (Fires(k_GetProcAddress, Word(name))) {
        return nullptr;
    }
    FARPROC function = QVF_FORWARD(GetProcAddress, module, name);
    // An ordinal is passed as a small number in place of the pointer, with everything above the
    // low 16 bits zero. Comparing it as a string would read from an address such as 0x0010.
    bool byName = (reinterpret_cast<uintptr_t>(name) >> 16) != 0;
    if (function != nullptr && byName && Equal(name, "WNetGetUniversalNameA")) {
        // PatchImports never fills this entry, because the function is not in the import table. It
        // must be set before the wrapper's address is handed out, since the wrapper calls through
        // it.
        gReal[k_WNetGetUniversalNameA] = reinterpret_cast<void*>(function);
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&Hook_WNetGetUniversalNameA));
    }
    return function;
}

// Success is a null result and failure is the block itself. A fixed failure value cannot express
// that, so the Frees template does not fit.
HGLOBAL WINAPI Hook_GlobalFree(HGLOBAL block) {
    if (Fires(k_GlobalFree, Word(block))) {
        // The block is not freed and stays counted, as after a real failure.
        return block;
    }
    HGLOBAL left = QVF_FORWARD(GlobalFree, block);
    if (left == nullptr) {
        Released(Kind::GlobalBlock, block);
    }
    return left;
}

LPVOID WINAPI Hook_GlobalLock(HGLOBAL block) {
    if (Fires(k_GlobalLock, Word(block))) {
        return nullptr;
    }
    LPVOID bytes = QVF_FORWARD(GlobalLock, block);
    // Every successful lock is counted under the block's handle, not under the address returned,
    // because GlobalUnlock is given only the handle.
    if (bytes != nullptr) {
        Made(Kind::Lock, block);
    }
    return bytes;
}

HGLOBAL WINAPI Hook_GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    if (Fires(k_GlobalReAlloc, Word(block))) {
        return nullptr;
    }
    HGLOBAL resized = QVF_FORWARD(GlobalReAlloc, block, bytes, flags);
    // Release and creation are counted even when the handle is unchanged, which leaves the total
    // as it was. On a null result the old block still exists, so its count is left alone.
    if (resized != nullptr) {
        Released(Kind::GlobalBlock, block);
        Made(Kind::GlobalBlock, resized);
    }
    return resized;
}

// The result cannot tell whether an unlock succeeded: GlobalUnlock also returns FALSE when the
// last lock is gone. The Frees template would miss such a release, so the count drops before the
// call, whatever the result.
BOOL WINAPI Hook_GlobalUnlock(HGLOBAL block) {
    if (Fires(k_GlobalUnlock, Word(block))) {
        return FALSE;
    }
    Released(Kind::Lock, block);
    return QVF_FORWARD(GlobalUnlock, block);
}

HLOCAL WINAPI Hook_LocalFree(HLOCAL block) {
    if (Fires(k_LocalFree, Word(block))) {
        return block;
    }
    HLOCAL left = QVF_FORWARD(LocalFree, block);
    // LocalFree(null) also returns null, but it releases nothing and must not lower the count.
    if (left == nullptr && block != nullptr) {
        Released(Kind::LocalBlock, block);
    }
    return left;
}

void WINAPI Hook_SetLastError(DWORD error) {
    // Later codes are dropped once the array is full, but they are still counted and forwarded.
    if (gSetErrorCount < static_cast<int>(sizeof gSetErrors / sizeof gSetErrors[0])) {
        gSetErrors[gSetErrorCount] = error;
    }
    ++gSetErrorCount;
    // Forwarding keeps the library's last error real, so that Disarm can read it after the run.
    QVF_FORWARD(SetLastError, error);
}

BOOL WINAPI Hook_WriteFile(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written,
                           LPOVERLAPPED overlapped) {
    if (Fires(k_WriteFile, Word(file))) {
        // The short form writes half the bytes and reports the real result: of 7 bytes 3 are
        // written, of 1 none, and the call can still return TRUE. The caller can notice it only by
        // the count in written. An always failing WriteFile ignores the mode and fails in full.
        if (gArmedMode == Mode::Short && !gAlways[k_WriteFile]) {
            return QVF_FORWARD(WriteFile, file, data, bytes / 2, written, overlapped);
        }
        // A failed write reports no bytes written. The pointer may be null, as WriteFile allows
        // for an overlapped write.
        if (written != nullptr) {
            *written = 0;
        }
        return FALSE;
    }
    return QVF_FORWARD(WriteFile, file, data, bytes, written, overlapped);
}

// USER32 ---------------------------------------------------------------------------------

// GDI32 ----------------------------------------------------------------------------------

// The C runtime --------------------------------------------------------------------------

void* Hook_malloc(size_t size) {
    // The subject of a failed allocation is the size asked for, as there is no block yet.
    if (Fires(k_malloc, size)) {
        return nullptr;
    }
    void* block = RealOf<MallocFn>(k_malloc)(size);
    if (block != nullptr) {
        Made(Kind::HeapBlock, block);
        // No zero the library did not write itself.
        memset(block, 0xCD, size);
    }
    return block;
}

void* Hook_realloc(void* block, size_t size) {
    if (Fires(k_realloc, Word(block))) {
        return nullptr;
    }
    void* resized = RealOf<ReallocFn>(k_realloc)(block, size);
    // A null result has two meanings. With size 0 the block was freed and its count must drop;
    // with another size the allocation failed, and the old block is still valid and stays counted.
    if (resized != nullptr || size == 0) {
        // realloc(null, n) acts as malloc(n), so there is no old block to release and only the new
        // one is counted.
        if (block != nullptr) {
            Released(Kind::HeapBlock, block);
        }
        if (resized != nullptr) {
            Made(Kind::HeapBlock, resized);
        }
    }
    return resized;
}

void Hook_free(void* block) {
    // free(null) is allowed and does nothing, so it is forwarded without touching the count.
    if (block != nullptr) {
        Released(Kind::HeapBlock, block);
    }
    RealOf<FreeFn>(k_free)(block);
}

#if defined(_MSC_VER) && !defined(__MINGW32__)
using AlignedMallocFn = void* (*)(size_t, size_t);

// Works as Hook_malloc does, but counts under a kind of its own, because such a block must go back
// through _aligned_free and not through free.
void* Hook__aligned_malloc(size_t size, size_t alignment) {
    if (Fires(k__aligned_malloc, size)) {
        return nullptr;
    }
    void* block = RealOf<AlignedMallocFn>(k__aligned_malloc)(size, alignment);
    if (block != nullptr) {
        Made(Kind::AlignedBlock, block);
        memset(block, 0xCD, size);
    }
    return block;
}

void Hook__aligned_free(void* block) {
    if (block != nullptr) {
        Released(Kind::AlignedBlock, block);
    }
    RealOf<FreeFn>(k__aligned_free)(block);
}

using CommonVsprintfFn = int (*)(unsigned __int64, char*, size_t, const char*, _locale_t, va_list);

// The subject is the buffer, which is null when a call only measures the length, so the measuring
// and the writing call can be told apart.
int Hook___stdio_common_vsprintf(unsigned __int64 options, char* buffer, size_t size,
                                 const char* format, _locale_t locale, va_list args) {
    if (Fires(k___stdio_common_vsprintf, Word(buffer))) {
        return -1;
    }
    return RealOf<CommonVsprintfFn>(k___stdio_common_vsprintf)(options, buffer, size, format,
                                                               locale, args);
}
#else
// The runtime returns -1 for output that does not fit as well, so the result alone does not show
// the caller which of the two happened.
int Hook__vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    if (Fires(k__vsnprintf, Word(buffer))) {
        return -1;
    }
    return RealOf<VsnprintfFn>(k__vsnprintf)(buffer, size, format, args);
}

// This function has no buffer, so the format stands as the subject.
int Hook__vscprintf(const char* format, va_list args) {
    if (Fires(k__vscprintf, Word(format))) {
        return -1;
    }
    return RealOf<VscprintfFn>(k__vscprintf)(format, args);
}
#endif

// Each import's wrapper, in the order of the table; null: forwarded untouched.
#define QVF_WRAPPER_PLAIN(name, kind)                                                              \
    reinterpret_cast<void*>(&Plain<k_##name, decltype(&::name)>::Hook)
// The kind column is pasted onto Kind:: here and in the two FREES forms, so it must name an
// enumerator. PLAIN and OWN ignore it, which is why their rows can hold an underscore.
#define QVF_WRAPPER_MAKES(name, kind)                                                              \
    reinterpret_cast<void*>(&Makes<k_##name, Kind::kind, decltype(&::name)>::Hook)
#define QVF_WRAPPER_FREES(name, kind)                                                              \
    reinterpret_cast<void*>(&Frees<k_##name, Kind::kind, 0, decltype(&::name)>::Hook)
// The index 1 selects the second argument as the released object; otherwise it is the same
// template as FREES.
#define QVF_WRAPPER_FREES_SECOND(name, kind)                                                       \
    reinterpret_cast<void*>(&Frees<k_##name, Kind::kind, 1, decltype(&::name)>::Hook)
#define QVF_WRAPPER_OWN(name, kind) reinterpret_cast<void*>(&Hook_##name)
// The wrapper column chooses the macro by token pasting: the KillTimer row becomes
// QVF_WRAPPER_FREES_SECOND(KillTimer, Timer), which is Frees with k_KillTimer, Kind::Timer and
// index 1.
#define QVF_WRAPPER(dll, name, failure, error, wrapper, kind) QVF_WRAPPER_##wrapper(name, kind),
#define QVF_WRAPPER_COUNTED(dll, name) QVF_WRAPPER_OWN(name, _),
#define QVF_WRAPPER_SOLID(dll, name) nullptr,
// The entries stand in Id order because the list is the same one, so PatchImports can use one
// index for the row, the original and the wrapper. The wrappers must be defined above this point.
void* const kWrappers[kImportCount] = {
    QVF_ALL(QVF_WRAPPER, QVF_WRAPPER_COUNTED, QVF_WRAPPER_SOLID)};
#undef QVF_WRAPPER
#undef QVF_WRAPPER_COUNTED
#undef QVF_WRAPPER_SOLID

// DLL names are compared without regard to case, as Windows treats them. A null name matches
// nothing, so the provider's row can never be taken for an import.
bool SameDll(const char* a, const char* b) {
    return a != nullptr && b != nullptr && lstrcmpiA(a, b) == 0;
}

// Null while the DLL is not loaded. The call takes no reference, so the DLL must stay loaded for
// as long as the result, or a string or slot found through it, is in use.
const BYTE* DllBase() {
    return reinterpret_cast<const BYTE*>(GetModuleHandleA("qvcore.dll"));
}

// Calls back for each import of the DLL, as its import directory lists them: the DLL's
// name, the function's name, its slot in the import address table.
template <typename Visit>
int ForEachImport(Visit visit) {
    // Returns the number of imports visited, 0 for a DLL with no import directory, or -1 when it
    // is not loaded; in the last two cases visit is never called.
    const BYTE* base = DllBase();
    if (base == nullptr) {
        return -1;
    }
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // The offsets in these headers count from the start of the mapped image, so base is added to
    // each one before it is used.
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int count = 0;
    if (dir.VirtualAddress == 0) {
        return 0;
    }
    // The descriptors carry no count; an entry whose Name is 0 ends the array.
    for (auto desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         desc->Name != 0; ++desc) {
        const char* dll = reinterpret_cast<const char*>(base + desc->Name);
        // The loader overwrites the FirstThunk array with function addresses. The names remain in
        // the OriginalFirstThunk array, so that is read when present, and the names can still be
        // listed after patching.
        DWORD lookup = desc->OriginalFirstThunk != 0 ? desc->OriginalFirstThunk : desc->FirstThunk;
        auto names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
        // The two arrays run in parallel: entry i of names describes the function whose address is
        // in entry i of slots. The const is cast away because PatchImports writes through the
        // slot.
        auto slots =
            reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<BYTE*>(base) + desc->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by number has no name to read. This text matches no row of the table, so
            // both PatchImports and CheckImports report such an import as unknown.
            const char* name = "(by ordinal)";
            if (!IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                auto byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                name = reinterpret_cast<const char*>(byName->Name);
            }
            visit(dll, name, reinterpret_cast<void**>(&slots->u1.Function));
            ++count;
        }
    }
    return count;
}

} // namespace

// Asks for the formatting functions of both runtime flavours, so a caller need not know which one
// was built. The names of the other flavour are not in the table and so never become failedCall.
bool FaultRun::FormatterFailed() const {
    return Failed("_vsnprintf") || Failed("_vscprintf") || Failed("__stdio_common_vsprintf");
}

bool FaultRun::SetOnlyOutOfMemory() const {
    // A run in which the library set no error at all does not qualify, although no other code was
    // set either.
    if (setErrorCount == 0) {
        return false;
    }
    // Only eight codes are stored, so the loop must not follow the full count past them; codes
    // after the eighth are not looked at.
    for (int i = 0; i < setErrorCount && i < 8; ++i) {
        if (setErrors[i] != ERROR_NOT_ENOUGH_MEMORY) {
            return false;
        }
    }
    return true;
}

// Must run once for each loading of the DLL, before any wrapped call. A second pass would save the
// wrappers as the originals, and each would then call itself without end.
bool PatchImports() {
    bool known = true;
    ForEachImport([&](const char* dll, const char* name, void** slot) {
        int id = IdOf(name);
        // An unknown import keeps its real address and the walk goes on, so one run reports all of
        // them before the function returns false.
        if (id < 0 || !SameDll(kSpecs[id].dll, dll)) {
            Print("qvcore.dll imports %s!%s, which the sweeps do not know\n", dll, name);
            known = false;
            return;
        }
        // Saved before the slot is overwritten, and also for functions without a wrapper, so that
        // Real can answer for them too.
        gReal[id] = *slot;
        if (kWrappers[id] == nullptr) {
            return;
        }
        DWORD old = 0;
        // The import table is normally read-only once the DLL is loaded, so the page is opened for
        // the one write and then given back its old protection.
        if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) {
            Print("cannot patch %s!%s\n", dll, name);
            known = false;
            return;
        }
        *slot = kWrappers[id];
        // The last argument is required even though the result is not needed: VirtualProtect fails
        // without a place for the previous protection.
        VirtualProtect(slot, sizeof *slot, old, &old);
    });
    // When the DLL is not loaded the callback never runs and known stays true, so the base is
    // checked as well.
    return known && DllBase() != nullptr;
}

// Compares the import directory with the table in both directions, first for imports the table
// lacks or that occur twice, then for rows that are not imported. It only reads, so it can run
// before or after PatchImports.
bool CheckImports() {
    const char* dlls[256];
    const char* functions[256];
    int n = 0;
    ForEachImport([&](const char* dll, const char* name, void**) {
        // n goes on counting when the arrays are full, so 300 imports give n = 300 and fail the
        // check below instead of passing as 256.
        if (n < 256) {
            dlls[n] = dll;
            functions[n] = name;
        }
        ++n;
    });
    QVF_CHECK(n > 0 && n <= 256);
    // The loops below index the arrays up to n, so they must not be reached with a larger count.
    if (n <= 0 || n > 256) {
        return false;
    }
    // The result is judged by the failures added from here on, so earlier ones do not count
    // against the imports.
    const int failures = Failures();
    // Every import is one of the table's, of its DLL, and imported once.
    for (int i = 0; i < n; ++i) {
        int id = IdOf(functions[i]);
        SetContext("the import %s!%s", dlls[i], functions[i]);
        QVF_CHECK(id >= 0 && SameDll(kSpecs[id].dll, dlls[i]));
        // Each pair is compared once, the later name against the earlier ones. PatchImports keeps
        // one original for each name, so a second import of a name would overwrite the first.
        for (int j = 0; j < i; ++j) {
            QVF_CHECK(!Equal(functions[i], functions[j]));
        }
    }
    // Every import of the table is imported.
    int perDll[4] = {};
    const char* const dllNames[4] = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", QVF_RUNTIME_DLL};
    for (int id = 0; id < kImportCount; ++id) {
        // The provider's function is not in the import directory, so looking for it there would
        // report it as absent.
        if (kSpecs[id].dll == nullptr) {
            continue;
        }
        bool found = false;
        for (int i = 0; i < n && !found; ++i) {
            found = Equal(functions[i], kSpecs[id].name) && SameDll(dlls[i], kSpecs[id].dll);
        }
        SetContext("the table's %s!%s", kSpecs[id].dll, kSpecs[id].name);
        QVF_CHECK(found);
        for (int d = 0; d < 4; ++d) {
            perDll[d] += SameDll(kSpecs[id].dll, dllNames[d]) ? 1 : 0;
        }
    }
    SetContext("");
    Print("imports: qvcore.dll imports exactly the %d functions of the table: %s %d, %s %d, "
          "%s %d, %s %d\n",
          n, dllNames[0], perDll[0], dllNames[1], perDll[1], dllNames[2], perDll[2], dllNames[3],
          perDll[3]);
    return Failures() == failures;
}

// Starts a fresh count with no fault armed. The always failing imports and the saved originals are
// kept, since they belong to the whole process and not to one run.
void ArmNothing() {
    for (unsigned& calls : gCalls) {
        calls = 0;
    }
    gArmed = -1;
    gArmedN = 0;
    gFired = false;
    gSubject = 0;
    gSetErrorCount = 0;
}

// Makes the n-th call of the import from now on fail, once. The reset comes first so that n counts
// from this point: Arm("malloc", 3, Mode::Fail) lets two calls through and fails the third.
void Arm(const char* import, unsigned n, Mode mode) {
    ArmNothing();
    gArmed = IdOf(import);
    // For an unknown name gArmed is -1, which equals no Id, so nothing would fire.
    QVF_CHECK(gArmed >= 0 && kSpecs[gArmed].fallible);
    gArmedN = n;
    gArmedMode = mode;
}

// Ends the run and hands over what was recorded. The call counts are kept, so Calls can still be
// asked afterwards.
FaultRun Disarm() {
    FaultRun r;
    // Read before anything else, since a later call could change the thread's last error.
    r.lastError = GetLastError();
    r.faulted = gFired;
    // Needs gArmed as an index, so it must come before gArmed is reset below. If the run made
    // fewer than n calls, nothing fired and the name is empty.
    r.failedCall = gFired ? kSpecs[gArmed].name : "";
    r.n = gArmedN;
    r.mode = gArmedMode;
    r.subject = gSubject;
    r.setErrorCount = gSetErrorCount;
    for (int i = 0; i < gSetErrorCount && i < 8; ++i) {
        r.setErrors[i] = gSetErrors[i];
    }
    gArmed = -1;
    gFired = false;
    return r;
}

// After ArmNothing and a run, this is the highest n at which Arm could have struck in that run. An
// unknown name gives 0, just as one that was not called does.
unsigned Calls(const char* import) {
    int id = IdOf(import);
    return id >= 0 ? gCalls[id] : 0;
}

// From now on every call of the import fails with the table's value and error. Arming the same
// import as well has no effect, because Fires does not treat an always failing one as armed.
void AlwaysFail(const char* import) {
    int id = IdOf(import);
    QVF_CHECK(id >= 0 && kSpecs[id].fallible);
    if (id >= 0) {
        gAlways[id] = true;
    }
}

void AlwaysFailNothing() {
    for (bool& always : gAlways) {
        always = false;
    }
}

// Fills names in table order, the provider's function included, and returns how many were stored.
// With too small a capacity the rest are left out without notice. The strings belong to the table
// and are not to be freed.
int FallibleImports(const char** names, int capacity) {
    int n = 0;
    for (int id = 0; id < kImportCount; ++id) {
        if (kSpecs[id].fallible && n < capacity) {
            names[n++] = kSpecs[id].name;
        }
    }
    return n;
}

// Must agree with the wrappers: Hook_WriteFile is the one that has a branch for Mode::Short.
bool HasShortMode(const char* import) {
    return Equal(import, "WriteFile");
}

// Gives the original address, for calls that are to be neither counted nor failed. It is null
// before PatchImports, for an unknown name, and for the provider's function until the DLL has
// looked it up.
void* Real(const char* import) {
    int id = IdOf(import);
    return id >= 0 ? gReal[id] : nullptr;
}

} // namespace qvfaults
