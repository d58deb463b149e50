// The table of the imports of this flavour's qvcore.dll, made from the library's list of
// the platform's calls (sys/calls.h, the one file of src/ the sweeper includes): each
// row the DLL imports, with its DLL, how it fails and how its wrapper treats it. Private
// to the sweeper.
#pragma once

#include "faults.h"

#include "sys/calls.h"

namespace qvfaults {

// Which of the list's libraries this flavour's DLL imports: QVF_IMPORTED_<library>(...)
// gives its tokens for those; and each one's DLL, as the import directory names it.
#if defined(_MSC_VER) && !defined(__MINGW32__)
// The Visual C++ flavour: the Universal C runtime.
#define QVF_RUNTIME_DLL "ucrtbase.dll"
#define QVF_IMPORTED_Msvcrt(...)
#define QVF_IMPORTED_Ucrtbase(...) __VA_ARGS__
#else
// The MinGW flavour: msvcrt.dll.
#define QVF_RUNTIME_DLL "msvcrt.dll"
#define QVF_IMPORTED_Msvcrt(...) __VA_ARGS__
#define QVF_IMPORTED_Ucrtbase(...)
#endif
#define QVF_IMPORTED_Kernel32(...) __VA_ARGS__
#define QVF_IMPORTED_User32(...) __VA_ARGS__
#define QVF_IMPORTED_Gdi32(...) __VA_ARGS__
#define QVF_IMPORTED_Crt(...) __VA_ARGS__
#define QVF_IMPORTED_Provider(...) __VA_ARGS__
#define QVF_IMPORTED_None(...)

#define QVF_DLL_Kernel32 "KERNEL32.dll"
#define QVF_DLL_User32 "USER32.dll"
#define QVF_DLL_Gdi32 "GDI32.dll"
#define QVF_DLL_Crt QVF_RUNTIME_DLL
#define QVF_DLL_Msvcrt QVF_RUNTIME_DLL
#define QVF_DLL_Ucrtbase QVF_RUNTIME_DLL
// The network provider's function, which the library finds by GetProcAddress: that
// wrapper hands it this one's wrapper.
#define QVF_DLL_Provider nullptr

// Expands QVF_IMPORT(dll, name, wrapper, kind), as defined where it is used, for each
// import of the flavour, in the list's order.
#define QVF_IMPORT_ROW(name, area, seam, library, faults, failure, error, wrapper, kind)           \
    QVF_IMPORTED_##library(QVF_IMPORT(QVF_DLL_##library, name, wrapper, kind))
#define QVF_IMPORTS QV_PLATFORM_CALLS(QVF_IMPORT_ROW)

#define QVF_IMPORT(dll, name, wrapper, kind) k_##name,
enum Id { QVF_IMPORTS kImportCount };
#undef QVF_IMPORT

struct Spec {
    const char* dll; // null: not an import (reached through GetProcAddress)
    const char* name;
    bool fallible; // the sweeps may fail it
    uintptr_t failure;
    DWORD error; // qv::sys::kLastErrorKept: its failure leaves the last error
};

constexpr Spec SpecOf(const char* dll, qv::sys::Call call) {
    const qv::sys::PlatformCall& c = qv::sys::CallOf(call);
    const bool swept =
        c.faults == qv::sys::CallFaults::Both || c.faults == qv::sys::CallFaults::Sweeps;
    return {dll, c.name, swept, static_cast<uintptr_t>(static_cast<intptr_t>(c.failure)), c.error};
}

extern const Spec kSpecs[kImportCount];

// The import of that name, or -1.
int IdOf(const char* name);

// Each import's wrapper, in the order of the table; null: forwarded untouched.
extern void* const kWrappers[kImportCount];

} // namespace qvfaults
