/*
 * Runs the clock, timers and periodicals against real Windows time, so the limits are wide rather
 * than exact. Periodicals get their calls from timer messages, so those tests start them, pump
 * messages for a while and then compare the call counts.
 */
#include <windows.h>

#include <qvcore/periodicals.h>
#include <qvcore/time.h>

#include "support/message_pump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using qvtest::PumpMessages;

// Counts its calls and, if stopOthers is set, stops that periodical from inside the task. The
// pointer is not owned, so its target must still exist whenever the task runs.
struct Counting : XPPeriodical {
    explicit Counting(double period) : XPPeriodical(period) {}
    void DoPeriodicTask() override {
        ++calls;
        if (stopOthers != nullptr) {
            stopOthers->StopRepeating();
        }
    }
    int calls = 0;
    XPPeriodical* stopOthers = nullptr;
};

TEST(ClockWin32, CountsSecondsOnTheRealCounter) {
    double before = XPGetCurrentTime();
    Sleep(200);
    double elapsed = XPGetCurrentTime() - before;
    EXPECT_GT(elapsed, 0.15);
    EXPECT_LT(elapsed, 5.0);
    XPTimer timer;
    Sleep(50);
    EXPECT_GT(timer.GetTime(), 0.03);
    EXPECT_LT(timer.GetTime(), 5.0);
}

struct Levels : XPTimer {
    static int Level() { return mLevel; }
    static const char* Indent() { return mIndent; }
};

TEST(TimerWin32, NestingLevelThroughTheExportedData) {
    // The level is static, shared by every XPTimer, so the test compares with the starting value
    // instead of assuming 0.
    int base = Levels::Level();
    EXPECT_EQ(std::string(Levels::Indent()), std::string(base, '\t'));
    {
        XPTimer outer("outer");
        // A copy counts as a level of its own: outer gives base + 1, inner base + 2.
        XPTimer inner(outer);
        EXPECT_EQ(Levels::Level(), base + 2);
        EXPECT_EQ(std::string(Levels::Indent()), std::string(base + 2, '\t'));
        inner.PrintElapsedTime("label");
        // A DBTimer leaves the shared level alone, so it stays at base + 2.
        DBTimer nothing("x");
        nothing.PrintElapsedTime();
        EXPECT_EQ(Levels::Level(), base + 2);
        inner.mName = nullptr;
    }
    EXPECT_EQ(Levels::Level(), base);
    EXPECT_EQ(std::string(Levels::Indent()), std::string(base, '\t'));
}

TEST(PeriodicalWin32, CalledAPlausibleNumberOfTimesInASecond) {
    Counting p(0.05);
    ASSERT_TRUE(p.StartRepeating());
    PumpMessages(1000);
    p.StopRepeating();
    // About one call per 60 ms (the first tick after 50 ms); wide bounds for a busy host.
    EXPECT_GE(p.calls, 4);
    // 1000 ms holds 20 periods of 50 ms, and 21 allows one more.
    EXPECT_LE(p.calls, 21);
}

TEST(PeriodicalWin32, TwoPeriodicalsShareOneSystemTimer) {
    // A period of 0 is due at every tick, while 0.1 s fits 6 times into the 600 ms pumped below.
    Counting fast(0.0), slow(0.1);
    ASSERT_TRUE(fast.StartRepeating());
    ASSERT_TRUE(slow.StartRepeating());
    qvtest::Pumped seen = PumpMessages(600);
    EXPECT_EQ(seen.timerIds.size(), 1u) << "every tick comes from one timer";
    EXPECT_GT(fast.calls, slow.calls);
    EXPECT_GE(slow.calls, 2);
    EXPECT_LE(slow.calls, 7);
    EXPECT_LE(fast.calls, seen.timerMessages) << "at most one call per tick";

    // Stopping the last one ends the ticks.
    fast.StopRepeating();
    PumpMessages(100);
    slow.StopRepeating();
    PumpMessages(50); // a tick already on its way finds the queue empty
    // Taken after the drain, so a late tick cannot disturb the comparison.
    int callsBefore = fast.calls + slow.calls;
    EXPECT_EQ(PumpMessages(300).timerMessages, 0);
    EXPECT_EQ(fast.calls + slow.calls, callsBefore);
}

TEST(PeriodicalWin32, ATaskThatStopsTheOtherOne) {
    Counting first(0.0), second(0.0);
    first.stopOthers = &second;
    ASSERT_TRUE(first.StartRepeating());
    ASSERT_TRUE(second.StartRepeating());
    PumpMessages(200);
    EXPECT_GE(first.calls, 1);
    // Relies on first, started earlier, being called before second within the same tick.
    EXPECT_EQ(second.calls, 0) << "stopped by first before its turn";
    EXPECT_FALSE(second.IsInList());
    first.StopRepeating();
    // Started anew after the last one stopped: a new timer, calls again.
    ASSERT_TRUE(second.StartRepeating());
    PumpMessages(200);
    EXPECT_GE(second.calls, 1);
    second.StopRepeating();
}

} // namespace
