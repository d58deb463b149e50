// Uses the installed qvcore as a host would: its headers, its version macros, and calls
// across the library boundary in both name forms (plain and C++). Exit code 0 passes.
#include <qvcore/qvcore.h>

#include <cstdio>
#include <cstring>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "consumer: failed: %s\n", what);
        ++failures;
    }
}

} // namespace

int main() {
    char parts[40];
    std::snprintf(parts, sizeof parts, "%d.%d.%d", QVCORE_VERSION_MAJOR, QVCORE_VERSION_MINOR,
                  QVCORE_VERSION_PATCH);
    Check(std::strcmp(parts, QVCORE_VERSION) == 0, "QVCORE_VERSION matches its parts");
    Check(std::strcmp(QV_PACKAGE_VERSION, QVCORE_VERSION) == 0,
          "the package's version is the header's");
    Check(QVCORE_VERSION_NUMBER ==
              QVCORE_VERSION_MAJOR * 10000 + QVCORE_VERSION_MINOR * 100 + QVCORE_VERSION_PATCH,
          "QVCORE_VERSION_NUMBER matches its parts");

    // Exactly one platform family answers, whatever the platform said.
    Check(OSEqualWin162() + OSEqualChicago2() + OSEqualNT2() == 1, "one platform family");

    char* copy = AllocString("consumer");
    Check(copy != nullptr && std::strcmp(copy, "consumer") == 0, "AllocString copies");
    FreeMemory(copy);

    // A C++ name: system error 2 is "file not found".
    Check(XPGetError(2) == XPErrFileNotFound, "XPGetError maps system error 2");

    std::printf("consumer: qvcore %s, %d failure(s)\n", QVCORE_VERSION, failures);
    return failures == 0 ? 0 : 1;
}
