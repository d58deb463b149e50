/*
 * Checks which mangled names the qvcore DLL exports for its clock, timers and periodicals. Two
 * tests pass fixed lists to ExpectExports, while the last reads the export names itself and looks
 * for one that must be absent. The names follow the Itanium C++ scheme, which encodes parameter
 * types, so a changed signature needs a changed entry here.
 */
#include "support/exports.h"

namespace {

TEST(TimeExports, ClockAndTimers) {
    qvtest::ExpectExports({
        "_Z16XPGetCurrentTimev",
        "_ZN7XPTimerC1Ev",
        "_ZN7XPTimerC1EPKc",
        "_ZN7XPTimerC1ERKS_",
        "_ZN7XPTimerD1Ev",
        "_ZN7XPTimeraSERKS_",
        "_ZN7XPTimer5ResetEv",
        "_ZNK7XPTimer7GetTimeEv",
        "_ZN7XPTimer16PrintElapsedTimeEPKc",
        "_ZN7XPTimer7mIndentE",
        "_ZN7XPTimer6mLevelE",
        "_ZN7DBTimerC1Ev",
        "_ZN7DBTimerC1EPKc",
        "_ZN7DBTimeraSERKS_",
        "_ZN7DBTimer16PrintElapsedTimeEv",
        "_ZN7DBTimer16PrintElapsedTimeEPKc",
    });
}

// StartRepeating is listed twice, as the ending v takes no argument and d takes a double.
TEST(TimeExports, Periodicals) {
    qvtest::ExpectExports({
        "_ZN12XPPeriodicalC1Ed",
        "_ZN12XPPeriodicalC1ERKS_",
        "_ZN12XPPeriodicalaSERKS_",
        "_ZN12XPPeriodicalD0Ev",
        "_ZN12XPPeriodicalD1Ev",
        "_ZN12XPPeriodical14StartRepeatingEv",
        "_ZN12XPPeriodical14StartRepeatingEd",
        "_ZN12XPPeriodical13StopRepeatingEv",
        "_ZN12XPPeriodical13RepeaterQueueEv",
        "_ZN12XPPeriodical6HelperEv",
        "_ZN12XPPeriodical23DevoteTimeToPeriodicalsEv",
        "_ZTV12XPPeriodical",
        "_ZN23XPPeriodicalInitializerC1Ev",
        "_ZN23XPPeriodicalInitializerD1Ev",
        "_ZN23XPPeriodicalInitializer10StartTimerEv",
        "_ZN23XPPeriodicalInitializer9StopTimerEv",
    });
}

TEST(TimeExports, TheTraceSinkIsInternal) {
    auto names = qvtest::ExportedNames(qvtest::QvcoreDll());
    for (const std::string& name : names) {
        // A substring search also catches the name inside longer mangled symbols.
        EXPECT_EQ(name.find("XPTrace"), std::string::npos) << name;
    }
}

} // namespace
