// The version queries, the clock, the error texts, and the code page the string routines
// learn with a process's first text outside ASCII (in child processes).
#include "faults.h"

#include <qvcore/errors.h>
#include <qvcore/strings.h>
#include <qvcore/time.h>
#include <qvcore/version.h>

#include <string.h>

namespace qvfaults {

namespace {

// The five queries in a row; the Nth GetVersionExA is the Nth query's. A failed request
// answers as the cleared record does; the others answer as without a fault.
struct VersionSweep {
    int answers[5];
    int clean[5];
    bool haveClean = false;

    void Prepare() {}
    void Run() {
        answers[0] = OSEqualWin162();
        answers[1] = OSEqualChicago2();
        answers[2] = OSEqualNT2();
        answers[3] = OSSupportsAVI();
        answers[4] = IsWin95Shell() ? 1 : 0;
    }
    void Check(const FaultRun& r, Expect&) {
        const int failed[5] = {1, 0, 0, 0, 0};
        if (!haveClean) {
            QVF_CHECK(!r.faulted);
            // Wine answers as Windows 7 (NT 6.1): the platform's own record says so.
            OSVERSIONINFOA info;
            memset(&info, 0, sizeof info);
            info.dwOSVersionInfoSize = sizeof info;
            QVF_CHECK(GetVersionExA(&info) && info.dwPlatformId == VER_PLATFORM_WIN32_NT &&
                      info.dwMajorVersion >= 4);
            const int expected[5] = {0, 0, 1, 1, 1};
            for (int i = 0; i < 5; ++i) {
                QVF_CHECK(answers[i] == expected[i]);
                clean[i] = answers[i];
            }
            haveClean = true;
            return;
        }
        for (int i = 0; i < 5; ++i) {
            const bool faulted = r.Failed("GetVersionExA") && r.n == static_cast<unsigned>(i + 1);
            QVF_CHECK(answers[i] == (faulted ? failed[i] : clean[i]));
        }
        QVF_CHECK(r.setErrorCount == 0);
        QVF_CHECK(!r.faulted || r.lastError == ERROR_INSUFFICIENT_BUFFER);
    }
    void Release() {}
};

double CounterSeconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double WallSeconds() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    uint64_t units = (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return static_cast<double>(units) / 1e7;
}

// One reading of the clock, between two of the source it should come from: the counter,
// or the wall clock when a counter call or the shell test failed (or the counter always
// fails: the world of the second sweep), 0 when the wall clock's conversion failed.
struct ClockSweep {
    bool counterRefused = false;
    double reading = 0, counterBefore = 0, counterAfter = 0, wallBefore = 0, wallAfter = 0;

    void Prepare() {
        if (counterRefused) {
            AlwaysFail("QueryPerformanceFrequency");
        }
        counterBefore = CounterSeconds();
        wallBefore = WallSeconds();
    }
    void Run() { reading = XPGetCurrentTime(); }
    void Check(const FaultRun& r, Expect&) {
        AlwaysFailNothing();
        counterAfter = CounterSeconds();
        wallAfter = WallSeconds();
        const bool wall = counterRefused || r.Failed("QueryPerformanceFrequency") ||
                          r.Failed("QueryPerformanceCounter") || r.Failed("GetVersionExA");
        if (r.Failed("SystemTimeToFileTime")) {
            QVF_CHECK(reading == 0.0);
        } else if (wall) {
            // Seconds since 1601 from a time in milliseconds, in steps of 102.4 us; the
            // system time is read afresh, so allow for a coarse clock.
            QVF_CHECK(reading >= wallBefore - 0.02 && reading <= wallAfter + 0.02);
        } else {
            QVF_CHECK(!r.faulted);
            QVF_CHECK(reading >= counterBefore && reading <= counterAfter);
        }
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() { AlwaysFailNothing(); }
};

// XPGetErrorString for a number with a message text: the platform's own text, or the
// numbered one when the lookup fails; the text freed (a refused free leaves it, no more).
struct ErrorTextSweep {
    long number = ERROR_FILE_NOT_FOUND;
    char platform[256];
    char numbered[64];
    char text[256];
    const char* result = nullptr;

    void Prepare() {
        char* allocated = nullptr;
        DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                      nullptr, static_cast<DWORD>(number), 0x400,
                                      reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
        platform[0] = '\0';
        if (length != 0) {
            lstrcpynA(platform, allocated, sizeof platform);
            LocalFree(allocated);
        }
        wsprintfA(numbered, "Windows Error #%ld", number);
        // The buffer holds another text before the call.
        XPGetErrorString(ERROR_ACCESS_DENIED);
    }
    void Run() {
        result = XPGetErrorString(number);
        lstrcpynA(text, result, sizeof text);
    }
    void Check(const FaultRun& r, Expect&) {
        if (r.Failed("FormatMessageA") || platform[0] == '\0') {
            // The formatter is the C runtime's; when it fails, the text is empty.
            QVF_CHECK(Equal(text, r.FormatterFailed() ? "" : numbered));
        } else {
            QVF_CHECK(Equal(text, platform));
        }
        QVF_CHECK(result != nullptr);
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() {}
};

// ---- the first text of a process outside ASCII ------------------------------------------

char gCut[8];
const char* gAu;
const char* gAccent;
const char kCafe[] = "caf\xE9 AU lait";

// The code page is learnt with the first text that holds a byte from 0x80 up. These
// sweeps run in Wine's default code page, 1252, where stepping a byte at a time (what a
// failed GetCPInfo leaves) is right: the answers are the same whatever fails.
void RunFirstText() {
    memset(gCut, 'P', sizeof gCut);
    strnzcpy(gCut, "caf\xE9s", 5);
    gAu = substr(kCafe, "au");
    gAccent = substr(kCafe, "\xE9");
}

void CheckFirstText(const FaultRun& r, Expect&) {
    QVF_CHECK(GetACP() == 1252);
    QVF_CHECK(!r.faulted || r.Failed("GetCPInfo"));
    QVF_CHECK(memcmp(gCut, "caf\xE9\0", 5) == 0);
    QVF_CHECK(gAu == kCafe + 5);
    QVF_CHECK(gAccent == kCafe + 3);
    QVF_CHECK(r.setErrorCount == 0);
    // Learnt again, or still: the same answers.
    char again[8];
    QVF_CHECK(memcmp(strnzcpy(again, "caf\xE9s", 5), "caf\xE9\0", 5) == 0);
}

const FirstUse kFirstText = {"text-first-use",
                             "strnzcpy and substr, the first text of a process outside ASCII",
                             RunFirstText, CheckFirstText};

} // namespace

void SweepCore() {
    VersionSweep version;
    Sweep("OSEqualWin162, OSEqualChicago2, OSEqualNT2, OSSupportsAVI, IsWin95Shell", version);

    ClockSweep clock;
    Sweep("XPGetCurrentTime", clock);
    ClockSweep wallClock;
    wallClock.counterRefused = true;
    Sweep("XPGetCurrentTime, the counter refused", wallClock);

    ErrorTextSweep known;
    Sweep("XPGetErrorString(2)", known);
    ErrorTextSweep unknown;
    unknown.number = 0x2000ABCD;
    Sweep("XPGetErrorString(0x2000ABCD), a number without a text", unknown);

    SweepInChildren(kFirstText);
}

const FirstUse& FirstText() {
    return kFirstText;
}

} // namespace qvfaults
