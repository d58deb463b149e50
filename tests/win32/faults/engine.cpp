// The sweep: one clean run to learn which imports an operation calls, then for each of
// them the 1st, 2nd, ... call failed in turn until a run makes fewer calls; each run's
// outcome checked, and the objects it created held to what it rightly left. First uses
// are swept the same way, one child process per run.
#include "faults.h"

#include <string.h>

namespace qvfaults {

namespace {

// Bounds the search for the last call of an import; a sweep that passes it fails a check instead
// of running on.
constexpr unsigned kMostCalls = 2000;

// The object a failed release call left: the platform refused to release it.
bool RefusedObject(const FaultRun& r, Outstanding* object) {
    Kind kind = Kind::Count;
    if (!r.faulted || !Releases(r.failedCall, &kind)) {
        return false;
    }
    *object = {kind, r.subject, 0, 1};
    return true;
}

const char* ModeName(Mode mode) {
    return mode == Mode::Short ? " short" : "";
}

void SetRunContext(const char* operation, const FaultRun& r) {
    if (r.faulted) {
        SetContext("%s [%s %u%s]", operation, r.failedCall, r.n, ModeName(r.mode));
    } else {
        SetContext("%s [no fault]", operation);
    }
}

// An object whose release the platform refused: it must be the one left, and it is
// released for real before the outcome is checked (a refused close of a file would
// keep the file from being read).
void SettleRefused(const FaultRun& r) {
    Outstanding refused;
    if (RefusedObject(r, &refused)) {
        // A count of 1 shows that the object was created once and that the refused release was not
        // counted as done. ReleaseRefused then takes it off the ledger, so CheckLedger does not
        // report it.
        QVF_CHECK(LedgerCount(refused.kind, refused.handle) == 1);
        ReleaseRefused(refused);
    }
}

// Holds what the run left to what the caller rightly owns now, then releases whatever
// else is left, for real.
void CheckLedger(const Expect& expect) {
    // One flag for each slot of Expect, so that an expected object pairs with one ledger entry at
    // most.
    bool matched[16] = {};
    Outstanding left[64];
    int leftCount = LedgerEntries(left, 64);
    QVF_CHECK(leftCount <= 64);
    for (int i = 0; i < leftCount && i < 64; ++i) {
        bool found = false;
        for (int j = 0; j < expect.Count() && !found; ++j) {
            // The count must be exactly 1: an object counted twice, or released more often than
            // created, matches nothing and is reported.
            if (!matched[j] && expect.At(j).kind == left[i].kind &&
                expect.At(j).handle == left[i].handle && left[i].count == 1) {
                matched[j] = found = true;
            }
        }
        if (!found) {
            Print("  left: %s %lx (count %d)\n", KindName(left[i].kind),
                  static_cast<unsigned long>(left[i].handle), left[i].count);
            // A negated string literal is false, so this check fails whenever it is reached and
            // prints the sentence as its condition.
            QVF_CHECK(!"nothing left but what the caller owns");
            // A negative count means more releases than creations, which leaves nothing to
            // release.
            if (left[i].count > 0) {
                ReleaseForReal(left[i]);
            }
        }
    }
    for (int j = 0; j < expect.Count(); ++j) {
        if (!matched[j]) {
            Print("  expected: %s %lx\n", KindName(expect.At(j).kind),
                  static_cast<unsigned long>(expect.At(j).handle));
            QVF_CHECK(!"what the caller owns is left");
        }
    }
}

// The kernel handles of the process, found by probing the handle values: GetGuiResources
// and GetProcessHandleCount read 0 under Wine.
int CountHandles() {
    int count = 0;
    // Handle values are multiples of four, so the probe steps from 4 to 0x3FFC. Only the
    // difference between two counts is used.
    for (uintptr_t value = 4; value < 0x4000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
        }
    }
    return count;
}

// One run: its outcome checked and settled. False when no fault fired although one was
// armed (the run was clean; it is checked as such all the same).
bool OneRun(const char* operation, void* self, const RunHooks& hooks, const char* import,
            unsigned n, Mode mode, unsigned* callsSeen) {
    // The order matters. The world is prepared before the ledger is cleared, so its objects are
    // not taken for the operation's. The fault is disarmed before the check, whose own calls must
    // go through. The ledger is compared after the check has named what the caller owns, and
    // before release gives that back.
    hooks.prepare(self);
    ClearLedger();
    if (import != nullptr) {
        Arm(import, n, mode);
    } else {
        ArmNothing();
    }
    // Comes last before the run, so that nothing in between can replace the seeded value.
    SetLastError(kSeededLastError);
    hooks.run(self);
    // Read before the check adds calls of its own. The indexes follow FallibleImports, and
    // SweepWith relies on the same order.
    if (callsSeen != nullptr) {
        const char* names[128];
        int count = FallibleImports(names, 128);
        for (int i = 0; i < count; ++i) {
            callsSeen[i] = Calls(names[i]);
        }
    }
    FaultRun r = Disarm();
    SetRunContext(operation, r);
    SettleRefused(r);
    Expect expect;
    hooks.check(self, r, expect);
    CheckLedger(expect);
    hooks.release(self);
    SetContext("%s", operation);
    return import == nullptr || r.faulted;
}

// Appends the piece whole or not at all, so a full list stays terminated and never ends in half an
// item.
void AppendText(char* text, size_t size, const char* more) {
    size_t used = strlen(text);
    size_t n = strlen(more);
    if (used + n + 1 < size) {
        memcpy(text + used, more, n + 1);
    }
}

struct Tally {
    char text[2048] = "";
    unsigned points = 0;

    void Add(const char* import, unsigned count, Mode mode) {
        if (count == 0) {
            return;
        }
        char item[96];
        wsprintfA(item, "%s%s %u%s", text[0] != '\0' ? ", " : "", import, count, ModeName(mode));
        AppendText(text, sizeof text, item);
        // The total grows even when the item no longer fits the text.
        points += count;
    }
    void Report(const char* operation, int failuresBefore) {
        int failed = Failures() - failuresBefore;
        if (failed == 0) {
            Print("%s: %u fault points, each held: %s\n", operation, points,
                  points != 0 ? text : "(no call that can fail)");
        } else {
            Print("%s: %u fault points, %d checks failed: %s\n", operation, points, failed, text);
        }
    }
};

} // namespace

void SweepWith(const char* operation, void* self, const RunHooks& hooks) {
    const int failuresBefore = Failures();
    const char* names[128];
    const int count = FallibleImports(names, 128);
    unsigned clean[128] = {};
    // This run is checked like the others, and its counts choose the imports worth failing.
    OneRun(operation, self, hooks, nullptr, 0, Mode::Fail, clean);
    // Taken after the clean run, so that handles a first run opens for good do not count as leaks
    // of the sweep.
    const int handlesBefore = CountHandles();

    Tally tally;
    for (int i = 0; i < count; ++i) {
        if (clean[i] == 0) {
            continue;
        }
        const Mode modes[] = {Mode::Fail, Mode::Short};
        for (Mode mode : modes) {
            if (mode == Mode::Short && !HasShortMode(names[i])) {
                continue;
            }
            unsigned n = 1;
            // The runs decide the end, not the clean count, since a failure can change how many
            // calls follow. With three calls, n = 1, 2 and 3 fire and n = 4 does not, so n - 1 = 3
            // points are tallied.
            while (n <= kMostCalls && OneRun(operation, self, hooks, names[i], n, mode, nullptr)) {
                ++n;
            }
            QVF_CHECK(n <= kMostCalls);
            tally.Add(names[i], n - 1, mode);
        }
    }
    SetContext("%s, the whole sweep", operation);
    QVF_CHECK(CountHandles() == handlesBefore);
    tally.Report(operation, failuresBefore);
    SetContext("");
}

// ---- first uses, in child processes ------------------------------------------------------

namespace {

// Runs this program with the arguments; its exit code, or 99 when it could not be run or
// did not end in time.
DWORD RunChild(const char* arguments) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    char commandLine[1024];
    wsprintfA(commandLine, "\"%s\" %s", program, arguments);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    // The child writes to this program's own output, so its failed checks appear among the
    // parent's; this needs the handle inheritance passed as TRUE below.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process;
    if (!CreateProcessA(program, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return 99;
    }
    // Stays 99 when the wait does not succeed, and the child is then ended.
    DWORD code = 99;
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The exit codes by which FirstUseChild answers SweepInChildren. Other codes are failures: 1 for a
// failed check, 98 for missing arguments, 99 from RunChild.
constexpr DWORD kChildHeld = 0;
constexpr DWORD kChildNotFired = 2;

} // namespace

// A first use happens once in a process, so each fault point needs a new one. The clean child
// leaves its calls in a file, and the parent then starts one child per import, mode and n until a
// child reports that its fault did not fire.
void SweepInChildren(const FirstUse& use) {
    const char* token = use.token;
    const char* operation = use.name;
    const int failuresBefore = Failures();
    char file[MAX_PATH];
    char directory[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    // The process id and the token keep the files of different processes and operations apart.
    wsprintfA(file, "%sqvfaults-%lu-%s.txt", directory, GetCurrentProcessId(), token);

    char arguments[1024];
    // The "-" in place of an import asks for the clean run; the 0 and the mode only fill their
    // positions.
    wsprintfA(arguments, "child %s - 0 fail \"%s\"", token, file);
    SetContext("%s [no fault, child]", operation);
    DWORD code = RunChild(arguments);
    QVF_CHECK(code == kChildHeld);

    // The clean child's calls: one "import count" line each.
    char calls[4096] = "";
    HANDLE handle = CreateFileA(file, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    QVF_CHECK(handle != INVALID_HANDLE_VALUE);
    if (handle != INVALID_HANDLE_VALUE) {
        DWORD read = 0;
        // One byte is held back for the terminator; a failed read leaves an empty list.
        ReadFile(handle, calls, sizeof calls - 1, &read, nullptr);
        calls[read] = '\0';
        CloseHandle(handle);
        DeleteFileA(file);
    }

    Tally tally;
    for (char* line = calls; *line != '\0';) {
        char* end = line;
        while (*end != '\0' && *end != '\n') {
            ++end;
        }
        char* space = line;
        while (space < end && *space != ' ') {
            ++space;
        }
        char import[64] = "";
        // Only the name of each line is used. At most 62 characters are taken, which fit the array
        // with the terminator.
        if (space < end && space - line < 63) {
            memcpy(import, line, static_cast<size_t>(space - line));
            import[space - line] = '\0';
            const Mode modes[] = {Mode::Fail, Mode::Short};
            for (Mode mode : modes) {
                if (mode == Mode::Short && !HasShortMode(import)) {
                    continue;
                }
                unsigned n = 1;
                for (; n <= kMostCalls; ++n) {
                    wsprintfA(arguments, "child %s %s %u %s \"%s\"", token, import, n,
                              mode == Mode::Short ? "short" : "fail", file);
                    SetContext("%s [%s %u%s, child]", operation, import, n, ModeName(mode));
                    code = RunChild(arguments);
                    // Tested before the check, because this code is the normal end of the loop and
                    // not a failure.
                    if (code == kChildNotFired) {
                        break;
                    }
                    if (code != kChildHeld) {
                        Print("  the child ended with %lu\n", code);
                    }
                    QVF_CHECK(code == kChildHeld);
                }
                tally.Add(import, n - 1, mode);
            }
        }
        // Steps over the line break, or stays on the terminator, which ends the loop.
        line = *end == '\n' ? end + 1 : end;
    }
    tally.Report(operation, failuresBefore);
    SetContext("");
}

int FirstUseChild(const FirstUse& use, int argc, char** argv) {
    // child <operation> <import|-> <n> <fail|short> <file>
    if (argc < 7) {
        return 98;
    }
    const char* import = argv[3];
    const bool clean = Equal(import, "-");
    unsigned n = 0;
    for (const char* p = argv[4]; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + static_cast<unsigned>(*p - '0');
    }
    const Mode mode = Equal(argv[5], "short") ? Mode::Short : Mode::Fail;

    ClearLedger();
    if (clean) {
        ArmNothing();
    } else {
        Arm(import, n, mode);
    }
    SetLastError(kSeededLastError);
    use.run();
    unsigned calls[128];
    const char* names[128];
    const int count = FallibleImports(names, 128);
    for (int i = 0; i < count; ++i) {
        calls[i] = Calls(names[i]);
    }
    FaultRun r = Disarm();
    // Leaves before the checks: a run without a fault was already checked by the clean child, and
    // the parent only needs to know that the calls are used up.
    if (!clean && !r.faulted) {
        return static_cast<int>(kChildNotFired);
    }
    SetRunContext(use.name, r);
    SettleRefused(r);
    Expect expect;
    use.check(r, expect);
    CheckLedger(expect);

    if (clean) {
        char text[4096] = "";
        for (int i = 0; i < count; ++i) {
            if (calls[i] != 0) {
                char line[96];
                wsprintfA(line, "%s %u\n", names[i], calls[i]);
                AppendText(text, sizeof text, line);
            }
        }
        // Written after the run was checked, from counts taken before it, so the list holds the
        // calls of the operation alone.
        HANDLE file = CreateFileA(argv[6], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        if (file == INVALID_HANDLE_VALUE ||
            !WriteFile(file, text, static_cast<DWORD>(strlen(text)), &written, nullptr)) {
            QVF_CHECK(!"the calls of the clean run are written");
        }
        CloseHandle(file);
    }
    return Failures() == 0 ? static_cast<int>(kChildHeld) : 1;
}

// ---- helpers -----------------------------------------------------------------------------------

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // is 32 milliseconds.
        DWORD spent = GetTickCount() - start;
        if (spent >= milliseconds) {
            return;
        }
        // Sleeps until a message arrives or the rest of the time is over; the loop looks at both
        // again, so the result is not needed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
    }
}

namespace {
struct WindowList {
    HWND* windows;
    int capacity;
    int count;
};
BOOL CALLBACK AddWindow(HWND window, LPARAM param) {
    auto* list = reinterpret_cast<WindowList*>(param);
    if (list->count < list->capacity) {
        list->windows[list->count] = window;
    }
    // Counts windows beyond the capacity too, so the result of ThreadWindows can exceed the number
    // of entries filled.
    ++list->count;
    return TRUE;
}
} // namespace

int ThreadWindows(HWND* windows, int capacity) {
    WindowList list = {windows, capacity, 0};
    EnumThreadWindows(GetCurrentThreadId(), AddWindow, reinterpret_cast<LPARAM>(&list));
    return list.count;
}

} // namespace qvfaults
