// Failure sweeps over the simulated platform, in the manner of SQLite's fault tests: the
// 1st, 2nd, 3rd ... fallible simulated call of an operation fails in turn, one run each,
// until a run completes without a fault firing. After every run the test checks the
// result, the last error and the outputs, and the sweep checks that nothing is left
// outstanding beyond what the run rightly hands to its caller.
//
//   qvtest::FaultSweep sweep;
//   sweep.prepare = [&] { ...build the world of one run... };
//   sweep.run = [&] { result = Operation(...); };
//   sweep.check = [&](const qvtest::FaultRun& r) -> qv::sim::Resources {
//       ...assert result, r.lastError and outputs, by r.faulted and r.failedCall...
//       return {};                        // or what the caller now owns
//   };
//   sweep.release = [&] { ...release what check said the run left... };
//   EXPECT_GE(sweep.Run(), 5u);           // the fallible calls of a clean run
#pragma once

#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qvtest {

// The thread's last error before every run, so that a run that sets it shows.
inline constexpr uint32_t kSeededLastError = 0xdeadbeef;

// What one run of a sweep saw.
struct FaultRun {
    unsigned n;                            // the fallible call that was to fail
    bool faulted;                          // false: the run made fewer than n fallible calls
    std::optional<qv::sim::Op> failedCall; // the operation whose call failed, if one did
    uint32_t lastError;                    // the thread's last error after the run

    bool Failed(qv::sim::Op op) const { return faulted && failedCall == op; }
};

struct FaultSweep {
    // Builds the world of one run (it may call sim::Reset); the run starts from it, not
    // from what the run before left.
    std::function<void()> prepare = [] {};
    // The operation under test, with the fault armed: it should do nothing else, and
    // keep its result for check.
    std::function<void()> run;
    // With the fault cleared: asserts what the run gave, and returns what it rightly
    // left to its caller (a DIB block, a module kept loaded), which the sweep adds to
    // what was outstanding before the run.
    std::function<qv::sim::Resources(const FaultRun&)> check;
    // Releases what check said the run left, once the sweep has counted it.
    std::function<void()> release = [] {};
    // A sweep that no run ends within this many is a failure of its own.
    unsigned limit = 10000;

    // Sweeps; returns the number of fallible calls that a run without a fault makes,
    // that is, the number of failure paths forced.
    unsigned Run() const {
        namespace sim = qv::sim;
        for (unsigned n = 1; n <= limit; ++n) {
            prepare();
            sim::ClearFaults();
            const sim::Resources before = sim::Outstanding();
            qv::sys::SetLastError(kSeededLastError);
            sim::FailAnyCall(n);
            run();
            const FaultRun result{n, sim::FaultsFired() != 0, sim::LastFailedCall(),
                                  qv::sys::GetLastError()};
            sim::ClearFaults();

            SCOPED_TRACE(result.faulted
                             ? "fault " + std::to_string(n) + ": " + sim::NameOf(*result.failedCall)
                             : "no fault, after " + std::to_string(n - 1));
            EXPECT_EQ(sim::Outstanding(), before + check(result));
            release();
            if (!result.faulted) {
                return n - 1;
            }
            if (::testing::Test::HasFailure()) {
                return n; // one failing run tells it; the rest would repeat it
            }
        }
        ADD_FAILURE() << "every one of " << limit << " runs met a fault";
        return limit;
    }
};

} // namespace qvtest
