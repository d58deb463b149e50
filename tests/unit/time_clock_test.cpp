/*
 * Checks which clock XPGetCurrentTime reads and how that reading becomes seconds. A test sets the
 * simulator's processors, shell version, counter and file time, takes readings, then compares both
 * the value and the system calls made on the way. Those exact call counts need a simulator with no
 * calls recorded yet, so the loop over shells resets it on each turn. WallClockSeconds and
 * CounterSeconds are also tested directly, on plain numbers.
 */
#include <qvcore/time.h>

#include <qvsim/sim.h>
#include "time/clock_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;

// 1601-01-01 00:00:01 UTC, and 2001-01-01 00:00 UTC, as file times.
constexpr uint64_t kOneSecond = 10000000;
// 400 Gregorian years are 146,097 days, or 12,622,780,800 s, at 10,000,000 units a second.
constexpr uint64_t k2001 = 126227808000000000ull;

TEST(Clock, OneProcessorUsesTheCounterWithoutAskingTheShell) {
    sim::SetProcessorCount(1);
    sim::SetPerformanceFrequency(1000);
    sim::SetPerformanceCounter(2500);
    sim::SetVersion(sys::kVerPlatformWin32s, 3, 10); // a shell that would exclude the counter
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), 2.5);
    EXPECT_TRUE(sim::VersionRequests().empty());
    EXPECT_EQ(sim::SystemInfoCalls(), 1u);
    EXPECT_EQ(sim::FallibleCalls(sim::Op::QueryPerformanceFrequency), 1u);
    EXPECT_EQ(sim::FallibleCalls(sim::Op::QueryPerformanceCounter), 1u);
    EXPECT_EQ(sim::FallibleCalls(sim::Op::SystemTimeToFileTime), 0u);
}

TEST(Clock, MoreProcessorsAskTheShellEveryTime) {
    struct Case {
        uint32_t platform, major, minor;
        bool counter;
    } cases[] = {
        {sys::kVerPlatformWin32Nt, 6, 1, true}, // NT 6.1: the shell of the Windows 95 generation
        {sys::kVerPlatformWin32Windows, 4, 0, true}, // Windows 95
        {sys::kVerPlatformWin32Nt, 3, 51, false},    // NT 3.51
        {sys::kVerPlatformWin32s, 3, 10, false},     // the 32-bit layer on 16-bit Windows
    };
    for (const Case& c : cases) {
        sim::Reset();
        sim::SetProcessorCount(4);
        sim::SetVersion(c.platform, c.major, c.minor);
        sim::SetPerformanceFrequency(4);
        sim::SetPerformanceCounter(2);
        sim::SetFileTime(kOneSecond);
        // The counter gives 2 / 4 = 0.5 s. The wall clock drops the low ten bits first: 10,000,000
        // >> 10 is 9765 steps, at 9765.625 steps a second.
        double expected = c.counter ? 0.5 : 9765.0 / 9765.625;
        EXPECT_DOUBLE_EQ(XPGetCurrentTime(), expected) << c.platform << " " << c.major;
        EXPECT_DOUBLE_EQ(XPGetCurrentTime(), expected);
        // Two requests for two readings: the choice of clock is not kept between calls.
        EXPECT_EQ(sim::VersionRequests().size(), 2u) << "asked afresh";
        EXPECT_EQ(sim::SystemInfoCalls(), 2u);
        EXPECT_EQ(sim::FallibleCalls(sim::Op::QueryPerformanceFrequency), c.counter ? 2u : 0u);
    }
}

TEST(Clock, AFailingCounterCallFallsBackToTheWallClock) {
    sim::SetFileTime(kOneSecond);
    sim::SetPerformanceCounter(123);
    sim::FailCall(sim::Op::QueryPerformanceFrequency);
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), 0.999936);
    EXPECT_EQ(sim::FallibleCalls(sim::Op::QueryPerformanceCounter), 0u) << "frequency first";
    // The frequency call succeeds this time, so the fallback is shown to cover the second call as
    // well.
    sim::FailCall(sim::Op::QueryPerformanceCounter);
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), 0.999936);
    // Each fault hit a single call, so the counter is back: 123 ticks at the 10,000,000 a second
    // in force when no frequency is set.
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), 123.0 / 10000000.0);
}

TEST(Clock, WallClockArithmetic) {
    using qv::time::WallClockSeconds;
    EXPECT_DOUBLE_EQ(WallClockSeconds(kOneSecond), 0.999936); // 9765 steps of 1,024
    EXPECT_DOUBLE_EQ(WallClockSeconds(1023), 0.0);            // rounded down to a step
    EXPECT_DOUBLE_EQ(WallClockSeconds(1024), 1.0 / 9765.625);
    EXPECT_DOUBLE_EQ(WallClockSeconds(k2001), static_cast<double>(k2001 >> 10) / 9765.625);
    // Taken as signed: the top bit makes it negative, and the shift keeps the sign.
    EXPECT_LT(WallClockSeconds(0xFFFFFFFFFFFFF800ull), 0.0);
    // The argument is -2048 as a signed value, and -2048 >> 10 is -2.
    EXPECT_DOUBLE_EQ(WallClockSeconds(0xFFFFFFFFFFFFF800ull), -2.0 / 9765.625);
    using qv::time::CounterSeconds;
    EXPECT_DOUBLE_EQ(CounterSeconds(-5, 10), -0.5);
    EXPECT_DOUBLE_EQ(CounterSeconds(INT64_C(1) << 62, INT64_C(1) << 61), 2.0);
}

TEST(Clock, TheWallClockGoesThroughTheSystemTime) {
    // The last argument makes the failure persist, so the readings in this test come from the wall
    // clock.
    sim::FailCall(sim::Op::QueryPerformanceFrequency, 1, true);
    // The record keeps milliseconds: 0.9999999 s reads as 0.999 s.
    sim::SetFileTime(kOneSecond - 1);
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), qv::time::WallClockSeconds(9990000));
    sim::SetFileTime(k2001 + 1234 * 10000);
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), qv::time::WallClockSeconds(k2001 + 1234 * 10000));
    // A conversion that fails leaves a reading of 0, not an indeterminate one.
    sim::FailCall(sim::Op::SystemTimeToFileTime);
    EXPECT_DOUBLE_EQ(XPGetCurrentTime(), 0.0);
}

TEST(Clock, TheSimulatedCalendar) {
    // 59 days after 1 January 2001 is 1 March (31 + 28), and 3,723,004 ms is 1 h 2 min 3.004 s.
    qv::sys::SystemTime t =
        sim::SystemTimeOf(k2001 + 86400000ull * 10000 * 59 + 10000ull * 3723004);
    EXPECT_EQ(t.wYear, 2001);
    EXPECT_EQ(t.wMonth, 3);
    EXPECT_EQ(t.wDay, 1);
    EXPECT_EQ(t.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(t.wHour, 1);
    EXPECT_EQ(t.wMinute, 2);
    EXPECT_EQ(t.wSecond, 3);
    EXPECT_EQ(t.wMilliseconds, 4);
    uint64_t back = 0;
    ASSERT_TRUE(qv::sys::SystemTimeToFileTime(&t, &back));
    EXPECT_EQ(back, k2001 + 86400000ull * 10000 * 59 + 10000ull * 3723004);
    t.wMonth = 2;
    t.wDay = 29; // not in 2001
    // A marker value: a rejected date must leave the output as it was.
    back = 7;
    EXPECT_FALSE(qv::sys::SystemTimeToFileTime(&t, &back));
    EXPECT_EQ(back, 7u);
}

} // namespace
