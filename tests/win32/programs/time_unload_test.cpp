// Frees qvcore.dll with two periodicals repeating. A probe DLL, made by the test, links
// qvcore.dll and starts two periodicals made with `new`; loading the probe loads
// qvcore.dll, and freeing it frees both. At unload the shared timer must be killed and
// both periodicals deleted: their destructors run, and no timer message arrives any more
// (one would call into code that is gone). Exit code 0 passes.
#include "probes/probe_counters.h"
#include "support/message_pump.h"
#include "support/win32_program.h"

using qvtest::Check;

int main() {
    qvtest::EndOnUnhandledException();
    HMODULE probe = qvtest::Load("periodical_probe.dll");
    if (probe == nullptr) {
        return qvtest::Finish("time unload");
    }
    Check(GetModuleHandleA("qvcore.dll") != nullptr, "qvcore.dll came with the probe");
    auto start = qvtest::Function<int (*)(ProbeCounters*)>(probe, "StartProbePeriodicals");
    if (start == nullptr) {
        return qvtest::Finish("time unload");
    }
    static ProbeCounters counters = {0, 0};
    Check(start(&counters) == 1, "both periodicals start repeating");
    int seen = qvtest::PumpMessages(500).timerMessages;
    Check(seen > 0 && counters.ticks > 0, "the shared timer ticked and reached the periodicals");
    Check(counters.destroyed == 0, "nothing destroyed before unload");

    Check(FreeLibrary(probe) != 0, "FreeLibrary");
    Check(GetModuleHandleA("periodical_probe.dll") == nullptr, "the probe is gone");
    Check(GetModuleHandleA("qvcore.dll") == nullptr, "qvcore.dll is gone");
    Check(counters.destroyed == 2, "both periodicals were deleted at unload");
    int ticksBefore = counters.ticks;
    int late = qvtest::PumpMessages(400, nullptr, qvtest::TimerMessages::Drop).timerMessages;
    Check(late == 0, "no timer message after unload");
    Check(counters.ticks == ticksBefore, "no call after unload");

    std::printf("%d ticks, %d timer messages before unload\n", counters.ticks, seen);
    return qvtest::Finish("time unload");
}
