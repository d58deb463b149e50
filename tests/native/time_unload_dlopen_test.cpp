// Unloads the native library with two periodicals repeating. A probe library, made by
// the test and loaded with dlopen, starts two periodicals made with `new`; dlclose of the
// probe then unloads libqvcore as well. At unload the timer holder must end first and
// kill the shared timer, then the repeater queue must delete both periodicals. Symbols
// of libqvcore are found with dlsym by their Itanium names.
#include "support/dlopen_program.h"

using qvtest::Check;
using qvtest::Events;
using qvtest::Symbol;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s libqvcore.so\n", argv[0]);
        return 2;
    }
    std::string qvcore = argv[1];
    std::string probePath = qvcore.substr(0, qvcore.rfind('/') + 1) + "libperiodical_probe.so";

    void* probe = qvtest::Open(probePath);
    if (probe == nullptr) {
        return 1;
    }
    auto start = Symbol<int (*)()>(probe, "StartProbePeriodicals");
    auto setSink =
        Symbol<void (*)(void (*)(const char*))>(probe, "_ZN2qv3sim12SetEventSinkEPFvPKcE");
    auto fire = Symbol<int (*)()>(probe, "_ZN2qv3sim10FireTimersEv");
    auto advance = Symbol<void (*)(double)>(probe, "_ZN2qv3sim13AdvanceClocksEd");
    if (qvtest::Failures() != 0) {
        return 1;
    }
    setSink(&qvtest::EventSink);

    Check(start() == 1, "both periodicals start repeating");
    Check(Events().size() == 1 && Events()[0].rfind("SetTimer ", 0) == 0, "one shared timer");
    std::string id = Events().empty() ? "?" : Events()[0].substr(9);
    advance(0.01);
    Check(fire() == 1, "one tick delivered");
    Check(Events().size() == 3 && Events()[1] == "tick a" && Events()[2] == "tick b",
          "the tick reached both periodicals");

    Events().clear();
    Check(dlclose(probe) == 0, "dlclose");
    Check(Events() == std::vector<std::string>{"KillTimer " + id, "~a", "~b"},
          "at unload the timer is killed first, then both periodicals are deleted");
    Check(dlopen(qvcore.c_str(), RTLD_NOW | RTLD_NOLOAD) == nullptr,
          "libqvcore was unloaded with the probe");
    if (qvtest::Failures() != 0) {
        qvtest::PrintEvents();
    }
    return qvtest::Finish("time unload");
}
