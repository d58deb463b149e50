// For the Windows programs that load the DLL themselves (LoadLibrary) and check what
// happens when it unloads: the checks and verdict of program_checks.h, libraries loaded
// and functions found by their export names (a failure each when missing), and an end
// with a non-zero code on an unhandled exception. Windows only.
#pragma once

#include "pe_image.h"
#include "program_checks.h"
#include "unhandled_exception.h"

#include <windows.h>

#include <cstdio>

namespace qvtest {

inline HMODULE Load(const char* name) {
    HMODULE module = LoadLibraryA(name);
    if (module == nullptr) {
        std::fprintf(stderr, "LoadLibrary %s: error %lu\n", name, GetLastError());
        ++Failures();
    }
    return module;
}

// A function the module exports under that name, or null (counted as a failure).
template <typename F>
F Function(HMODULE module, const char* name) {
    F function = ExportedFunction<F>(module, name);
    if (function == nullptr) {
        std::fprintf(stderr, "missing export %s\n", name);
        ++Failures();
    }
    return function;
}

} // namespace qvtest
