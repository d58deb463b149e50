// The sweeper's output and checks, through the platform alone.
#include "faults.h"

#include <stdarg.h>
#include <string.h>

namespace qvfaults {

namespace {

// Keeps the text of the latest SetContext, which Fail puts before each failure; empty until the
// first call.
char gContext[512];
int gFailures = 0;

// Goes straight to the handle with no buffer of the C runtime, so a line printed just before
// TerminateProcess is not lost.
void Write(const char* text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, static_cast<DWORD>(strlen(text)), &written,
              nullptr);
}

} // namespace

void Print(const char* format, ...) {
    // wvsprintfA writes at most 1024 bytes, which fit here; it has no floating-point formats.
    char text[1100];
    va_list args;
    va_start(args, format);
    wvsprintfA(text, format, args);
    va_end(args);
    Write(text);
}

void SetContext(const char* format, ...) {
    va_list args;
    va_start(args, format);
    wvsprintfA(gContext, format, args);
    va_end(args);
}

void Fail(const char* file, int line, const char* condition) {
    ++gFailures;
    const char* base = file;
    for (const char* p = file; *p != '\0'; ++p) {
        // Either separator counts, and the last one wins: `a/b\c.cpp` prints as `c.cpp`.
        if (*p == '/' || *p == '\\') {
            base = p + 1;
        }
    }
    Print("FAILED %s: %s:%d: %s\n", gContext, base, line, condition);
}

int Failures() {
    return gFailures;
}

bool Equal(const char* a, const char* b) {
    // A null equals nothing, not even another null, and never reaches strcmp.
    return a != nullptr && b != nullptr && strcmp(a, b) == 0;
}

} // namespace qvfaults
