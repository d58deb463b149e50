/*
 * Checks that timers keep a class-wide count and a matching tab indent, measure from their own
 * start, and report to the trace sink when a named one ends. The fixture notes the count at the
 * start as base and expects it back at the end, so levels are relative to it and a timer must not
 * outlive its test. With the frequency at 1000, a counter value is a time in milliseconds. Levels
 * reads the shared state, and TraceCalls turns the recorded reports into fields to compare.
 */
#include <qvcore/time.h>

#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

namespace sim = qv::sim;

// A timer's report, read back from the arguments the trace sink was given.
struct TraceCall {
    std::string format;
    std::string indent;
    std::string text; // empty for the format without a name
    double elapsed;
};

// Takes the first string as the indent, a second one as the name and the first number as the
// elapsed time. The list is rebuilt at each call, so index 0 is the oldest recorded report.
std::vector<TraceCall> TraceCalls() {
    std::vector<TraceCall> calls;
    for (const sim::TraceReport& r : sim::TraceReports()) {
        EXPECT_FALSE(r.strings.empty() || r.numbers.empty()) << r.format;
        calls.push_back(
            {r.format, r.strings.at(0), r.strings.size() > 1 ? r.strings[1] : "", r.numbers.at(0)});
    }
    return calls;
}

const char* const kNamed = "%sElapsed time for '%s' is %g sec\n";
const char* const kUnnamed = "%sElapsed time is %g sec\n";

// Reads the timers' class-wide state.
struct Levels : XPTimer {
    static int Level() { return mLevel; }
    // Copies the whole buffer, not just up to the first null, so a tab left behind past the end
    // would show.
    static std::string Indent() { return std::string(mIndent, sizeof mIndent); }
    // The indent as the invariant says it must be for `level` live timers.
    static std::string Expected(int level) {
        // At most 63 tabs, so the last byte stays a null: level 70 gives 63 tabs and one null.
        int tabs = level < 63 ? level : 63;
        return std::string(tabs, '\t') + std::string(64 - tabs, '\0');
    }
};

struct TimerTest : testing::Test {
    void SetUp() override {
        base = Levels::Level();
        ASSERT_EQ(Levels::Indent(), Levels::Expected(base));
        sim::SetPerformanceFrequency(1000);
    }
    void TearDown() override { EXPECT_EQ(Levels::Level(), base); }
    void ExpectLevel(int live) {
        EXPECT_EQ(Levels::Level(), base + live);
        EXPECT_EQ(Levels::Indent(), Levels::Expected(base + live));
    }
    int base = 0;
};

TEST_F(TimerTest, NestedTimersAddAndRemoveATabEach) {
    {
        XPTimer outer;
        ExpectLevel(1);
        {
            XPTimer inner("inner");
            ExpectLevel(2);
        }
        ExpectLevel(1);
    }
    ExpectLevel(0);
}

TEST_F(TimerTest, TimersEndingInTheOrderTheyWereMade) {
    auto first = std::make_unique<XPTimer>();
    auto second = std::make_unique<XPTimer>();
    ExpectLevel(2);
    // Ends the older timer first: the state follows the number alive, not which one ended.
    first.reset();
    ExpectLevel(1);
    second.reset();
    ExpectLevel(0);
}

TEST_F(TimerTest, CopiesCountAndAssignmentDoesNot) {
    sim::SetPerformanceCounter(1000);
    auto source = std::make_unique<XPTimer>("source");
    sim::SetPerformanceCounter(4000);
    XPTimer target;
    ExpectLevel(2);
    // Replaces target's start of 4.0 with the source's 1.0, so at 4 s it reads 3.0.
    target = *source;
    ExpectLevel(2);
    EXPECT_STREQ(target.mName, "source");
    EXPECT_DOUBLE_EQ(target.GetTime(), 3.0) << "measured from the source's start";
    {
        XPTimer copy(*source);
        ExpectLevel(3);
        EXPECT_DOUBLE_EQ(copy.mStart, source->mStart);
        // Compares pointers: the copy shares the name's characters, so they must outlive both
        // timers.
        EXPECT_EQ(copy.mName, source->mName);
        source.reset();
        ExpectLevel(2);
    }
    ExpectLevel(1);
    // A named timer reports at its end; clearing the name keeps target silent.
    target.mName = nullptr;
}

TEST_F(TimerTest, MoreThanSixtyThreeTimers) {
    std::vector<std::unique_ptr<XPTimer>> timers;
    for (int i = 0; i < 70; ++i) {
        timers.push_back(std::make_unique<XPTimer>());
    }
    // The count goes on past 63 while the tabs stop there.
    ExpectLevel(70);
    EXPECT_EQ(Levels::Indent()[63], '\0');
    // End them in a crossed order: the indent follows the count, within its 64 bytes.
    for (int i = 0; i < 70; i += 2) {
        timers[i].reset();
    }
    ExpectLevel(35);
    timers.clear();
    ExpectLevel(0);
}

TEST_F(TimerTest, ANamedTimerReportsOnceAtItsEnd) {
    sim::SetPerformanceCounter(500);
    {
        XPTimer outer("outer");
        sim::SetPerformanceCounter(1500);
        {
            XPTimer unnamed;
            XPTimer inner("inner");
            // inner ran from 1500 to 1750, or 0.25 s. It was made last and so ends first, with the
            // unnamed timer still counted.
            sim::SetPerformanceCounter(1750);
        }
        ASSERT_EQ(TraceCalls().size(), 1u) << "the unnamed timer reports nothing";
        EXPECT_EQ(TraceCalls()[0].format, kNamed);
        EXPECT_EQ(TraceCalls()[0].text, "inner");
        // One tab per timer still alive: outer and the unnamed one.
        EXPECT_EQ(TraceCalls()[0].indent, std::string(base + 2, '\t'));
        EXPECT_DOUBLE_EQ(TraceCalls()[0].elapsed, 0.25);
        EXPECT_EQ(sim::TraceReports()[0].text,
                  std::string(base + 2, '\t') + "Elapsed time for 'inner' is 0.25 sec\n");
        sim::SetPerformanceCounter(3500);
    }
    ASSERT_EQ(TraceCalls().size(), 2u);
    EXPECT_EQ(TraceCalls()[1].text, "outer");
    // outer has given up its own level before it reports, so only the base tabs remain.
    EXPECT_EQ(TraceCalls()[1].indent, std::string(base, '\t'));
    EXPECT_DOUBLE_EQ(TraceCalls()[1].elapsed, 3.0);
}

TEST_F(TimerTest, PrintElapsedTimeChoosesItsText) {
    sim::SetPerformanceCounter(0);
    XPTimer named("name");
    XPTimer unnamed(static_cast<const char*>(nullptr));
    sim::SetPerformanceCounter(2000);
    named.PrintElapsedTime("label");
    named.PrintElapsedTime(nullptr);
    unnamed.PrintElapsedTime(nullptr);
    unnamed.PrintElapsedTime("label");
    ASSERT_EQ(TraceCalls().size(), 4u);
    // The argument wins over the timer's own name, which serves when the argument is null; with
    // neither, the format without a name is used.
    struct Expected {
        const char* format;
        const char* text;
    } expected[] = {{kNamed, "label"}, {kNamed, "name"}, {kUnnamed, ""}, {kNamed, "label"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(TraceCalls()[i].format, expected[i].format) << i;
        EXPECT_EQ(TraceCalls()[i].text, expected[i].text) << i;
        // Both timers are alive during the call, so the one reporting counts too, unlike in the
        // report at its end.
        EXPECT_EQ(TraceCalls()[i].indent, std::string(base + 2, '\t'));
        EXPECT_DOUBLE_EQ(TraceCalls()[i].elapsed, 2.0);
    }
    EXPECT_DOUBLE_EQ(named.mStart, 0.0) << "reporting leaves the start alone";
    named.mName = nullptr;
}

TEST_F(TimerTest, ResetAndAClockSetBack) {
    sim::SetPerformanceCounter(1000);
    XPTimer timer;
    sim::SetPerformanceCounter(3000);
    EXPECT_DOUBLE_EQ(timer.GetTime(), 2.0);
    timer.Reset();
    EXPECT_DOUBLE_EQ(timer.mStart, 3.0);
    EXPECT_DOUBLE_EQ(timer.GetTime(), 0.0);

    // On the wall clock, a clock set back gives a negative elapsed time.
    sim::FailCall(sim::Op::QueryPerformanceFrequency, 1, true);
    sim::SetFileTime(20000000);
    timer.Reset();
    sim::SetFileTime(10000000);
    EXPECT_LT(timer.GetTime(), 0.0);
    // 20,000,000 >> 10 is 19,531 and 10,000,000 >> 10 is 9765: about -1.00004 s, not cut off at 0.
    EXPECT_DOUBLE_EQ(timer.GetTime(), (9765.0 - 19531.0) / 9765.625);
}

TEST_F(TimerTest, DBTimerChangesNothing) {
    std::string indent = Levels::Indent();
    unsigned readings = sim::FallibleCalls(sim::Op::QueryPerformanceCounter);
    {
        DBTimer plain;
        DBTimer named("name");
        plain = named;
        DBTimer copy(named);
        plain.PrintElapsedTime();
        named.PrintElapsedTime("label");
        copy.PrintElapsedTime(nullptr);
        // Three DBTimers are alive here, yet the count has not moved.
        ExpectLevel(0);
    }
    ExpectLevel(0);
    EXPECT_EQ(Levels::Indent(), indent);
    EXPECT_TRUE(TraceCalls().empty());
    EXPECT_EQ(sim::FallibleCalls(sim::Op::QueryPerformanceCounter), readings)
        << "not even a reading";
}

} // namespace
