// A test-only DLL linked against qvcore.dll: it makes two periodicals with `new` and
// starts them, as a host does. The program that loads it counts their calls and their
// destructions through the counters it hands in.
#include <windows.h>

#include <qvcore/periodicals.h>

#include "probe_counters.h"

namespace {

struct ProbePeriodical : XPPeriodical {
    explicit ProbePeriodical(ProbeCounters* counters) : XPPeriodical(0.02), counters(counters) {}
    ~ProbePeriodical() override { ++counters->destroyed; }
    void DoPeriodicTask() override { ++counters->ticks; }
    ProbeCounters* counters;
};

} // namespace

extern "C" __declspec(dllexport) int StartProbePeriodicals(ProbeCounters* counters) {
    bool a = (new ProbePeriodical(counters))->StartRepeating();
    bool b = (new ProbePeriodical(counters))->StartRepeating();
    return a && b ? 1 : 0;
}
