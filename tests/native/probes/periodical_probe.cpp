// A test-only library linked against the native libqvcore: it makes two periodicals with
// `new` and starts them, as a host does, and reports their calls and ends as events of
// the simulation. A program loads it with dlopen, which loads libqvcore with it.
#include <qvcore/periodicals.h>

#include <qvsim/sim.h>

#include <string>

namespace {

struct ProbePeriodical : XPPeriodical {
    explicit ProbePeriodical(const char* name) : name(name) {}
    ~ProbePeriodical() override { qv::sim::Event((std::string("~") + name).c_str()); }
    void DoPeriodicTask() override { qv::sim::Event((std::string("tick ") + name).c_str()); }
    const char* name;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int StartProbePeriodicals() {
    bool a = (new ProbePeriodical("a"))->StartRepeating(0.001);
    bool b = (new ProbePeriodical("b"))->StartRepeating(0.001);
    return a && b ? 1 : 0;
}
