// qvcore_fault_sweeps <family>: the fault sweeps of one family of qvcore.dll, or the
// check of its import list; `child ...` is a first use's run in a process of its own.
// Exit code 0 when every fault point held.
#include "faults.h"

namespace {

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
    qvfaults::Print("unhandled exception 0x%08lx at %lx\n", info->ExceptionRecord->ExceptionCode,
                    static_cast<unsigned long>(
                        reinterpret_cast<uintptr_t>(info->ExceptionRecord->ExceptionAddress)));
    // Ends the process at once, without the exit code of a normal return: 3 tells a crash from a
    // failed check (1) and a wrong command line (2).
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

struct Family {
    const char* name;
    void (*sweep)();
};

// The names are matched exactly, case included; a new family needs a row here and its name in the
// usage text.
const Family kFamilies[] = {
    {"memory", qvfaults::SweepMemory},   {"core", qvfaults::SweepCore},
    {"files", qvfaults::SweepFiles},     {"bitmaps", qvfaults::SweepBitmaps},
    {"capture", qvfaults::SweepCapture}, {"dialogs", qvfaults::SweepDialogs},
    {"time", qvfaults::SweepTime},
};

} // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(OnUnhandled);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (argc < 2) {
        qvfaults::Print("usage: qvcore_fault_sweeps imports|memory|core|files|bitmaps|capture|"
                        "dialogs|time\n");
        return 2;
    }
    if (!qvfaults::PatchImports()) {
        return 1;
    }
    if (qvfaults::Equal(argv[1], "child") && argc >= 3) {
        const qvfaults::FirstUse* uses[] = {&qvfaults::FirstConversion(), &qvfaults::FirstStart(),
                                            &qvfaults::FirstText()};
        for (const qvfaults::FirstUse* use : uses) {
            if (qvfaults::Equal(argv[2], use->token)) {
                return qvfaults::FirstUseChild(*use, argc, argv);
            }
        }
        return 2;
    }
    if (qvfaults::Equal(argv[1], "imports")) {
        return qvfaults::CheckImports() ? 0 : 1;
    }
    for (const Family& family : kFamilies) {
        if (qvfaults::Equal(argv[1], family.name)) {
            family.sweep();
            return qvfaults::Failures() == 0 ? 0 : 1;
        }
    }
    qvfaults::Print("no family %s\n", argv[1]);
    return 2;
}
