// The tests of the Visual C++ flavour are plain programs: a check macro that reports each
// failure with its line, and a closing line. An unhandled exception ends the program with
// a non-zero code (under Wine one may otherwise end it with 0).
#pragma once

#include "../../support/unhandled_exception.h"

#include <windows.h>

#include <cstdio>

namespace qvmsvc {

inline int& Failures() {
    static int failures = 0;
    return failures;
}

inline int& Checks() {
    static int checks = 0;
    return checks;
}

inline void Check(bool ok, const char* what, const char* file, int line) {
    ++Checks();
    if (!ok) {
        ++Failures();
        std::fprintf(stderr, "%s:%d: FAILED: %s\n", file, line, what);
        std::fflush(stderr);
    }
}

inline void StartTest() {
    qvtest::EndOnUnhandledException();
}

// The closing line, and the exit code: 0 when every check held.
inline int EndTest(const char* name) {
    std::printf("%s: %d passed, %d failed\n", name, Checks() - Failures(), Failures());
    std::fflush(stdout);
    return Failures() == 0 ? 0 : 1;
}

} // namespace qvmsvc

#define QV_CHECK(condition) ::qvmsvc::Check((condition), #condition, __FILE__, __LINE__)
