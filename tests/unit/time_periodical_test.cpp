#include <qvcore/periodicals.h>

#include <qvsim/sim.h>
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The repeater queue and the timer holder are private statics of XPPeriodical; the tests
// reach them by the names the library exports them under, as the ABI shows them.
XPList& ExportedRepeaterQueue() __asm__("_ZN12XPPeriodical13RepeaterQueueEv");
XPPeriodicalInitializer& ExportedHelper() __asm__("_ZN12XPPeriodical6HelperEv");

namespace {

namespace sim = qv::sim;

struct Access {
    static XPList& Queue() { return ExportedRepeaterQueue(); }
    static XPPeriodicalInitializer& Holder() { return ExportedHelper(); }
};

std::vector<std::string> gLog; // "<name>" per call, "~<name>" per destruction

struct Probe : XPPeriodical {
    explicit Probe(const char* name, double period = 0.0) : XPPeriodical(period), name(name) {}
    Probe(const Probe&) = default;
    ~Probe() override { gLog.push_back(std::string("~") + name); }
    void DoPeriodicTask() override {
        gLog.push_back(name);
        ++calls;
        if (task) {
            task(*this);
        }
    }
    double LastTime() const { return mLastTime; }
    double Period() const { return mPeriod; }
    double Time() const { return mTimer.GetTime(); }
    double Start() const { return mTimer.mStart; }
    void Backdate(double lastTime) { mLastTime = lastTime; }

    const char* name;
    int calls = 0;
    std::function<void(Probe&)> task;
};

// Milliseconds on the simulated counter.
void At(int64_t ms) {
    sim::SetPerformanceCounter(ms);
}

// The simulated wall clock's default, 2001-01-01, in seconds since 1601.
constexpr double kWallStart = 12622780800.0;

struct Periodicals : testing::Test {
    void SetUp() override {
        sim::SetPerformanceFrequency(1000);
        At(0);
        gLog.clear();
        ASSERT_TRUE(Access::Queue().IsEmpty());
        ASSERT_EQ(Access::Holder().mTimerID, 0u);
    }
    void TearDown() override {
        // Every test leaves the process-wide queue and timer as it found them.
        EXPECT_TRUE(Access::Queue().IsEmpty());
        EXPECT_EQ(Access::Holder().mTimerID, 0u);
        EXPECT_TRUE(sim::LiveTimers().empty());
    }
    std::vector<XPNode*> Queue() {
        std::vector<XPNode*> nodes;
        for (XPNode* n = Access::Queue().GetHead(); n != nullptr; n = n->GetNext()) {
            nodes.push_back(n);
        }
        return nodes;
    }
    using Log = std::vector<std::string>;
};

TEST_F(Periodicals, TheFirstStartMakesTheSharedTimer) {
    Probe a("a"), b("b");
    EXPECT_TRUE(a.StartRepeating());
    ASSERT_EQ(sim::LiveTimers().size(), 1u);
    sim::SimTimer timer = sim::LiveTimers()[0];
    EXPECT_EQ(timer.window, nullptr);
    EXPECT_EQ(timer.requestedId, 0u);
    EXPECT_EQ(timer.elapse, 15u);
    EXPECT_NE(timer.proc, nullptr);
    EXPECT_EQ(Access::Holder().mTimerID, timer.id);
    EXPECT_TRUE(b.StartRepeating());
    EXPECT_EQ(sim::LiveTimers().size(), 1u) << "one timer serves all";
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&a, &b}));
    EXPECT_EQ(a.GetList(), &Access::Queue());
    a.StopRepeating();
    EXPECT_EQ(sim::LiveTimers().size(), 1u);
    b.StopRepeating();
}

TEST_F(Periodicals, StartingARepeatingPeriodicalChangesOnlyItsPeriod) {
    Probe a("a", 1.0), b("b");
    At(100);
    a.StartRepeating();
    b.StartRepeating();
    At(300);
    EXPECT_TRUE(a.StartRepeating());
    EXPECT_DOUBLE_EQ(a.LastTime(), 0.1);
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&a, &b}));
    EXPECT_TRUE(a.StartRepeating(2.5));
    EXPECT_DOUBLE_EQ(a.Period(), 2.5);
    EXPECT_DOUBLE_EQ(a.LastTime(), 0.1);
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&a, &b}));
    a.StopRepeating();
    b.StopRepeating();
}

TEST_F(Periodicals, AFailingSetTimerKeepsThePeriodicalIdle) {
    Probe a("a");
    At(500);
    sim::FailCall(sim::Op::SetTimer);
    EXPECT_FALSE(a.StartRepeating(3.0));
    EXPECT_FALSE(a.IsInList());
    EXPECT_TRUE(Access::Queue().IsEmpty());
    EXPECT_DOUBLE_EQ(a.LastTime(), 0.0);
    EXPECT_DOUBLE_EQ(a.Period(), 3.0) << "the period is set first";
    EXPECT_TRUE(a.StartRepeating());
    EXPECT_EQ(sim::LiveTimers().size(), 1u);
    a.StopRepeating();
}

TEST_F(Periodicals, EveryFaultOfStartRepeatingEndsRepeatingOrIdleWithNothingChanged) {
    // SetTimer can fail; the clock's readings fall back to the wall clock, whose
    // conversion counts from 0 when it fails. The periodical is made at 2 s (counter) or
    // at 2001-01-01 (wall clock) and starts 8 s later.
    struct Case {
        const char* what;
        bool wallClock; // two processors on a shell that rules the counter out
        bool joins;     // another periodical is repeating already
        unsigned calls;
    } cases[] = {
        {"the first to repeat, read by the counter", false, false, 3},
        {"the first to repeat, read by the wall clock", true, false, 3},
        {"joining a running queue", false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Probe> p, other;
        std::vector<XPNode*> queueBefore;
        bool started = false;
        qvtest::FaultSweep sweep;
        sweep.prepare = [&] {
            sim::Reset();
            sim::SetPerformanceFrequency(1000);
            At(2000);
            if (c.wallClock) {
                sim::SetProcessorCount(2);
                sim::SetVersion(qv::sys::kVerPlatformWin32Nt, 3, 51); // NT 3.51: no Win95 shell
            }
            p = std::make_unique<Probe>("p", 1.0);
            p->Backdate(-7.0); // so that a last-run time left unchanged shows
            other.reset();
            if (c.joins) {
                other = std::make_unique<Probe>("other");
                ASSERT_TRUE(other->StartRepeating());
            }
            queueBefore = Queue();
            sim::AdvanceClocks(8.0);
        };
        sweep.run = [&] { started = p->StartRepeating(2.5); };
        sweep.check = [&](const qvtest::FaultRun& r) {
            sim::Resources left;
            EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
            EXPECT_DOUBLE_EQ(p->Period(), 2.5) << "the period is set first";
            if (r.Failed(sim::Op::SetTimer)) {
                EXPECT_FALSE(started);
                EXPECT_FALSE(p->IsInList());
                EXPECT_EQ(Queue(), queueBefore);
                EXPECT_DOUBLE_EQ(p->LastTime(), -7.0);
                EXPECT_EQ(Access::Holder().mTimerID, 0u);
                return left; // and no timer
            }
            EXPECT_TRUE(started);
            std::vector<XPNode*> expected = queueBefore;
            expected.push_back(p.get());
            EXPECT_EQ(Queue(), expected);
            double reading = 8.0;
            if (r.Failed(sim::Op::QueryPerformanceFrequency) ||
                r.Failed(sim::Op::QueryPerformanceCounter)) {
                reading = kWallStart + 8.0 - 2.0; // the wall clock against the counter's start
            } else if (r.Failed(sim::Op::SystemTimeToFileTime)) {
                reading = 0.0 - kWallStart;
            } else if (r.faulted && !r.Failed(sim::Op::GetVersionExA)) {
                ADD_FAILURE() << "a call StartRepeating is not known to make";
            }
            EXPECT_DOUBLE_EQ(p->LastTime(), reading);
            EXPECT_EQ(sim::LiveTimers().size(), 1u);
            EXPECT_EQ(Access::Holder().mTimerID, sim::LiveTimers().at(0).id);
            left[sim::Resource::Timers] = c.joins ? 0 : 1; // the shared timer, now running
            return left;
        };
        sweep.release = [&] {
            p->StopRepeating();
            if (other != nullptr) {
                other->StopRepeating();
            }
        };
        EXPECT_EQ(sweep.Run(), c.calls);
    }
}

TEST_F(Periodicals, PeriodZeroIsDueWheneverItsTimerHasMovedOn) {
    Probe a("a");
    a.StartRepeating();
    EXPECT_EQ(sim::FireTimers(), 1);
    EXPECT_EQ(a.calls, 0) << "no time has passed";
    At(1);
    sim::FireTimers();
    EXPECT_EQ(a.calls, 1);
    sim::FireTimers();
    EXPECT_EQ(a.calls, 1);
    At(2);
    sim::FireTimers();
    EXPECT_EQ(a.calls, 2);
    a.StopRepeating();
}

TEST_F(Periodicals, DueOnlyAfterMoreThanAFullPeriod) {
    At(1000); // made at 1 s: its timer reads from here
    Probe a("a", 1.0);
    At(1500);
    a.StartRepeating(); // last-run time 0.5
    for (int64_t ms : {1600, 2000, 2500}) {
        At(ms);
        sim::FireTimers();
    }
    EXPECT_EQ(a.calls, 0) << "reading 1.5 is not more than 1.0 + 0.5";
    At(2501);
    sim::FireTimers();
    EXPECT_EQ(a.calls, 1);
    EXPECT_DOUBLE_EQ(a.LastTime(), 1.501);
    // Missed periods are not made up, and the schedule counts from the late call.
    At(9000);
    sim::FireTimers();
    sim::FireTimers();
    EXPECT_EQ(a.calls, 2);
    At(10000);
    sim::FireTimers();
    EXPECT_EQ(a.calls, 2);
    At(10001);
    sim::FireTimers();
    EXPECT_EQ(a.calls, 3);
    a.StopRepeating();
}

// A periodical made at 1 s on the counter (its timer reads from there), with a period of
// 1 s, whose reading at `ms` is below its last-run time: not called at that tick, that
// reading its new last-run time, and called once more than a full period has passed
// after it.
void ExpectRestartAt(Probe& p, int64_t ms) {
    const int calls = p.calls;
    At(ms);
    sim::FireTimers();
    EXPECT_EQ(p.calls, calls) << "not called at the tick that reads below";
    EXPECT_DOUBLE_EQ(p.LastTime(), (ms - 1000) / 1000.0);
    At(ms + 1000);
    sim::FireTimers();
    EXPECT_EQ(p.calls, calls) << "a full period after the low reading is not yet more";
    At(ms + 1001);
    sim::FireTimers();
    EXPECT_EQ(p.calls, calls + 1);
    EXPECT_DOUBLE_EQ(p.LastTime(), (ms + 1) / 1000.0);
}

TEST_F(Periodicals, AStartReadFromTheWallClockRestartsTheScheduleAtTheNextTick) {
    // One processor: the counter is the source, until a counter call fails and the start's
    // reading comes from the wall clock, seconds since 1601 against seconds on the counter.
    At(1000);
    Probe p("p", 1.0);
    At(2000);
    sim::FailCall(sim::Op::QueryPerformanceCounter);
    ASSERT_TRUE(p.StartRepeating());
    EXPECT_DOUBLE_EQ(p.LastTime(), kWallStart - 1.0);
    ExpectRestartAt(p, 2500);
    p.StopRepeating();
}

TEST_F(Periodicals, ACallsLastRunTimeFromTheWallClockRestartsOnlyThatSchedule) {
    At(1000);
    Probe p("p", 1.0), q("q");
    At(2000);
    p.StartRepeating();
    q.StartRepeating();
    At(3001);
    // p is due; its second reading, the last-run time, comes from the wall clock.
    sim::FailCall(sim::Op::QueryPerformanceCounter, 2);
    sim::FireTimers();
    EXPECT_EQ(sim::FaultsFired(), 1u);
    EXPECT_EQ(p.calls, 1);
    EXPECT_DOUBLE_EQ(p.LastTime(), kWallStart - 1.0);
    EXPECT_EQ(q.calls, 1);
    ExpectRestartAt(p, 3100);
    EXPECT_EQ(q.calls, 4) << "called at each of the three ticks, the pass going on past p";
    EXPECT_DOUBLE_EQ(q.LastTime(), 3.101);
    p.StopRepeating();
    q.StopRepeating();
}

TEST_F(Periodicals, AClockSetBackRestartsTheScheduleFromTheEarlierReading) {
    struct Case {
        const char* source;
        bool wallClock; // two processors on a shell that rules the counter out
    } cases[] = {{"the counter", false}, {"the wall clock", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        sim::Reset();
        if (c.wallClock) {
            sim::SetProcessorCount(2);
            sim::SetVersion(qv::sys::kVerPlatformWin32Nt, 3, 51);
        }
        Probe p("p", 1.0);
        sim::AdvanceClocks(4.0);
        ASSERT_TRUE(p.StartRepeating());
        const double started = p.LastTime();
        EXPECT_NEAR(started, 4.0, 1e-3);
        sim::AdvanceClocks(-3.0);
        sim::FireTimers();
        EXPECT_EQ(p.calls, 0) << "not called at the tick that reads below";
        EXPECT_NEAR(p.LastTime(), started - 3.0, 1e-3);
        const double restarted = p.LastTime();
        sim::AdvanceClocks(0.99);
        sim::FireTimers();
        EXPECT_EQ(p.calls, 0);
        // Long before the old schedule's next call, at more than 5 s.
        sim::AdvanceClocks(0.02);
        sim::FireTimers();
        EXPECT_EQ(p.calls, 1);
        EXPECT_NEAR(p.LastTime(), restarted + 1.01, 1e-3);
        p.StopRepeating();
    }
}

TEST_F(Periodicals, ADuePeriodicalIsReadTwice) {
    Probe a("a", 0.010), b("b", 1.0);
    a.StartRepeating();
    b.StartRepeating();
    At(100);
    sim::SetPerformanceCounterStep(1); // every reading moves the clock on by 1 ms
    unsigned before = sim::FallibleCalls(sim::Op::QueryPerformanceCounter);
    sim::FireTimers();
    EXPECT_EQ(sim::FallibleCalls(sim::Op::QueryPerformanceCounter) - before, 3u)
        << "two readings for the due one, one for the other";
    EXPECT_EQ(a.calls, 1);
    EXPECT_DOUBLE_EQ(a.LastTime(), 0.101) << "the second reading";
    EXPECT_EQ(b.calls, 0);
    sim::SetPerformanceCounterStep(0);
    a.StopRepeating();
    b.StopRepeating();
}

TEST_F(Periodicals, TheLastOneToStopKillsTheTimerAndANewStartMakesANewOne) {
    std::vector<std::string> events;
    static std::vector<std::string>* sEvents;
    sEvents = &events;
    sim::SetEventSink([](const char* e) { sEvents->push_back(e); });
    Probe a("a"), b("b");
    a.StartRepeating();
    b.StartRepeating();
    uintptr_t first = Access::Holder().mTimerID;
    a.StopRepeating();
    EXPECT_EQ(Access::Holder().mTimerID, first);
    b.StopRepeating();
    EXPECT_EQ(Access::Holder().mTimerID, 0u);
    EXPECT_TRUE(sim::LiveTimers().empty());
    EXPECT_EQ(events, (std::vector<std::string>{"SetTimer " + std::to_string(first),
                                                "KillTimer " + std::to_string(first)}));
    b.StartRepeating();
    EXPECT_NE(Access::Holder().mTimerID, 0u);
    EXPECT_NE(Access::Holder().mTimerID, first);
    b.StopRepeating();
    sim::SetEventSink(nullptr);
}

TEST_F(Periodicals, DeletingARepeatingPeriodicalTakesItOut) {
    auto* a = new Probe("a");
    auto* b = new Probe("b");
    a->StartRepeating();
    b->StartRepeating();
    delete a;
    ASSERT_EQ(Queue(), (std::vector<XPNode*>{b}));
    EXPECT_EQ(sim::LiveTimers().size(), 1u);
    delete b;
    EXPECT_TRUE(sim::LiveTimers().empty());
    EXPECT_EQ(gLog, (Log{"~a", "~b"}));
}

TEST_F(Periodicals, ATaskThatStopsOrDeletesItselfLetsThePassGoOn) {
    Probe a("a"), c("c");
    auto* b = new Probe("b");
    a.task = [](Probe& self) { self.StopRepeating(); };
    b->task = [](Probe& self) { delete &self; };
    a.StartRepeating();
    b->StartRepeating();
    c.StartRepeating();
    At(1);
    sim::FireTimers();
    EXPECT_EQ(gLog, (Log{"a", "b", "~b", "c"}));
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&c}));
    c.StopRepeating();
}

TEST_F(Periodicals, ATaskThatStopsOrDeletesTheNextOneEndsThePass) {
    for (bool destroy : {false, true}) {
        gLog.clear();
        Probe a("a"), c("c");
        auto* b = new Probe("b");
        a.task = [b, destroy](Probe&) {
            if (destroy) {
                delete b;
            } else {
                b->StopRepeating();
            }
        };
        a.StartRepeating();
        b->StartRepeating();
        c.StartRepeating();
        At(destroy ? 3 : 1);
        sim::FireTimers();
        Log expected = destroy ? Log{"a", "~b"} : Log{"a"};
        EXPECT_EQ(gLog, expected) << "c waits for the next tick";
        EXPECT_EQ(c.calls, 0);
        a.task = nullptr;
        sim::FireTimers();
        EXPECT_EQ(c.calls, 1) << "and gets it";
        EXPECT_EQ(a.calls, 1) << "a's timer has not moved since its call";
        if (!destroy) {
            delete b;
        }
        a.StopRepeating();
        c.StopRepeating();
    }
}

TEST_F(Periodicals, ANextOneThatLeftAndCameBackIsFollowed) {
    Probe a("a"), b("b"), c("c");
    a.task = [&b](Probe&) {
        b.StopRepeating();
        b.StartRepeating(); // now at the tail, after c
    };
    a.StartRepeating();
    b.StartRepeating();
    c.StartRepeating();
    At(1);
    sim::FireTimers();
    // From b's new place the pass has nothing after it: c is skipped until the next tick.
    EXPECT_EQ(gLog, (Log{"a"}));
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&a, &c, &b}));
    b.Backdate(-1); // b's restart set its last-run time to now
    a.task = nullptr;
    sim::FireTimers();
    EXPECT_EQ(gLog, (Log{"a", "c", "b"}));
    a.StopRepeating();
    b.StopRepeating();
    c.StopRepeating();
}

TEST_F(Periodicals, PeriodicalsStartedByATaskJoinThisPass) {
    Probe a("a"), b("b"), late("late"), last("last");
    a.task = [&late](Probe&) { late.StartRepeating(); };
    late.task = [&last](Probe&) { last.StartRepeating(); };
    a.StartRepeating();
    b.StartRepeating();
    At(1);
    sim::SetPerformanceCounterStep(1); // the newcomers' timers move on while the pass runs
    sim::FireTimers();
    sim::SetPerformanceCounterStep(0);
    // late joined behind b and is reached. Its own task starts last, but late's next was
    // noted, as none, before the task: the pass ends with late.
    EXPECT_EQ(gLog, (Log{"a", "b", "late"}));
    for (Probe* p : {&a, &b, &late, &last}) {
        p->StopRepeating();
    }
}

TEST_F(Periodicals, NestedPassesCallAPeriodicalOnlyAfterAFurtherPeriod) {
    Probe a("a", 0.010), b("b", 0.010);
    auto* c = new Probe("c", 0.010);
    int depth = 0;
    // a's task runs a modal loop once: two nested ticks, with time passing in between.
    a.task = [&depth](Probe&) {
        if (depth++ == 0) {
            At(25);
            sim::FireTimers();
            At(40);
            sim::FireTimers();
        }
    };
    b.task = [&c](Probe&) {
        delete c;
        c = nullptr;
    };
    a.StartRepeating();
    b.StartRepeating();
    c->StartRepeating();
    At(11);
    sim::FireTimers();
    // Outer pass at 11 ms: a. Nested at 25 ms: a (25 > 11 + 10), b, which deletes c, the
    // nested pass's next: it ends. Nested at 40 ms: a and b again (40 > 25 + 10). Back in
    // the outer pass: b last ran at 40 ms and is not due; c is gone and never reached.
    EXPECT_EQ(gLog, (Log{"a", "a", "b", "~c", "a", "b"}));
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&a, &b}));
    a.StopRepeating();
    b.StopRepeating();
}

TEST_F(Periodicals, ANestedPassThatDeletesTheOuterPassesNextOne) {
    Probe a("a");
    auto* b = new Probe("b");
    Probe c("c");
    a.task = [](Probe&) {
        At(2);
        sim::FireTimers(); // b deletes itself in here
    };
    b->task = [](Probe& self) { delete &self; };
    a.StartRepeating();
    b->StartRepeating();
    c.StartRepeating();
    At(1);
    sim::FireTimers();
    // Outer pass: a, whose task runs pass 1 at 2 ms: a again, whose task runs pass 2 at
    // 2 ms: a is not due, b deletes itself, c. Pass 1 and the outer pass both noted b as
    // their next: it is gone, so each ends there.
    EXPECT_EQ(gLog, (Log{"a", "a", "b", "~b", "c"}));
    a.task = nullptr;
    a.StopRepeating();
    c.StopRepeating();
}

TEST_F(Periodicals, RemoveInsteadOfStopRepeatingLeavesTheTimerRunning) {
    Probe a("a");
    a.StartRepeating();
    a.Remove();
    EXPECT_TRUE(Access::Queue().IsEmpty());
    EXPECT_EQ(sim::LiveTimers().size(), 1u);
    At(5);
    EXPECT_EQ(sim::FireTimers(), 1);
    EXPECT_EQ(a.calls, 0);
    // The next start finds an empty queue and starts a timer anew; the stale one stays.
    a.StartRepeating();
    EXPECT_EQ(sim::LiveTimers().size(), 2u);
    uintptr_t stale = sim::LiveTimers()[0].id;
    a.StopRepeating();
    qv::sys::KillTimer(nullptr, stale);
}

std::vector<std::string>* gEvents;

TEST_F(Periodicals, APeriodicalInAnotherListCountsAsRepeating) {
    std::vector<std::string> events;
    gEvents = &events;
    sim::SetEventSink([](const char* e) { gEvents->push_back(e); });
    XPList hosts;
    Probe a("a");
    hosts.AddTail(&a);
    EXPECT_TRUE(a.StartRepeating());
    EXPECT_EQ(a.GetList(), &hosts);
    EXPECT_TRUE(Access::Queue().IsEmpty());
    EXPECT_TRUE(events.empty()) << "no timer started";
    a.StopRepeating();
    EXPECT_TRUE(hosts.IsEmpty());
    EXPECT_FALSE(a.IsInList());
    // The repeater queue is empty, so the timer is stopped, though none runs.
    EXPECT_EQ(events, (std::vector<std::string>{"KillTimer 0"}));
    EXPECT_EQ(Access::Holder().mTimerID, 0u);
    sim::SetEventSink(nullptr);
}

TEST_F(Periodicals, CopiesOfIdlePeriodicals) {
    At(200);
    Probe source("s", 0.75);
    At(700);
    source.StartRepeating();
    source.StopRepeating(); // last-run time 0.5
    Probe copy(source);
    EXPECT_FALSE(copy.IsInList());
    EXPECT_DOUBLE_EQ(copy.Period(), 0.75);
    EXPECT_DOUBLE_EQ(copy.LastTime(), 0.5);
    At(900);
    EXPECT_DOUBLE_EQ(copy.Time(), source.Time());
    EXPECT_DOUBLE_EQ(copy.Time(), 0.7);

    Probe target("t", 9.0);
    target = source;
    EXPECT_DOUBLE_EQ(target.Period(), 0.75);
    EXPECT_DOUBLE_EQ(target.LastTime(), 0.5);
    EXPECT_DOUBLE_EQ(target.Start(), source.Start());

    // Assigning to a repeating one keeps it in the queue.
    target.StartRepeating();
    target = copy;
    EXPECT_EQ(Queue(), (std::vector<XPNode*>{&target}));
    Probe ofRepeating(target);
    EXPECT_FALSE(ofRepeating.IsInList());
    target.StopRepeating();
}

TEST_F(Periodicals, EachPeriodicalHoldsATimerLevel) {
    struct Level : XPTimer {
        static int Now() { return mLevel; }
    };
    int before = Level::Now();
    {
        Probe a("a");
        Probe b(a);
        EXPECT_EQ(Level::Now(), before + 2);
    }
    EXPECT_EQ(Level::Now(), before);
}

TEST_F(Periodicals, TheHolderAndTheQueueAtTheirEnd) {
    // The holder kills a running timer at its end and keeps the identifier.
    {
        XPPeriodicalInitializer holder;
        EXPECT_EQ(holder.mTimerID, 0u);
        ASSERT_TRUE(holder.StartTimer());
        EXPECT_EQ(sim::LiveTimers().size(), 1u);
    }
    EXPECT_TRUE(sim::LiveTimers().empty());
    {
        XPPeriodicalInitializer idle; // nothing to kill
    }
    sim::FailCall(sim::Op::SetTimer);
    XPPeriodicalInitializer failing;
    EXPECT_FALSE(failing.StartTimer());
    EXPECT_EQ(failing.mTimerID, 0u);

    // A list ending with periodicals in it deletes them, and their StopRepeating finds
    // them in no list.
    {
        XPList queue;
        queue.AddTail(new Probe("x"));
        queue.AddTail(new Probe("y"));
    }
    EXPECT_EQ(gLog, (Log{"~x", "~y"}));
}

} // namespace
