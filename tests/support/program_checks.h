// For test programs that are not GoogleTest programs (they load the library themselves
// and watch it unload): a failure count, checks that add to it, and the verdict as the
// exit code.
#pragma once

#include <cstdio>

namespace qvtest {

inline int& Failures() {
    static int failures = 0;
    return failures;
}

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++Failures();
    }
}

// Prints the program's verdict and gives its exit code.
inline int Finish(const char* name) {
    std::printf("%s: %s\n", name, Failures() == 0 ? "passed" : "FAILED");
    return Failures() == 0 ? 0 : 1;
}

} // namespace qvtest
