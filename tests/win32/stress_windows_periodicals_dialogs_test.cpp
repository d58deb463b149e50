// Stress on the real platform: many windows disabled and enabled, periodicals deleting one
// another during passes, message dialogs nested three deep from periodicals.
#include <windows.h>

#include <qvcore/dialogs.h>
#include <qvcore/periodicals.h>

#include "support/dialog_driver.h"
#include "support/message_pump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Top-level windows of this process's test, made and destroyed by the fixture.
class ManyWindows {
public:
    explicit ManyWindows(int count) {
        for (int i = 0; i < count; ++i) {
            HWND w = CreateWindowExA(0, "STATIC", "stress", WS_POPUP, 0, 0, 10, 10, nullptr,
                                     nullptr, nullptr, nullptr);
            if (w != nullptr) {
                windows.push_back(w);
            }
        }
    }
    ~ManyWindows() {
        for (HWND w : windows) {
            DestroyWindow(w);
        }
    }
    int Disabled() const {
        return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                              [](HWND w) { return !IsWindowEnabled(w); }));
    }
    std::vector<HWND> windows;
};

TEST(StressWin32, SeventyWindowsDisabledAndEnabledAgain) {
    ManyWindows many(70);
    ASSERT_EQ(many.windows.size(), 70u);
    for (int round = 0; round < 20; ++round) {
        DisableAllWindows disabler;
        disabler.Disable(many.windows[round], nullptr);
        // 64 slots: the first 64 windows met are disabled, never the excepted one.
        EXPECT_EQ(many.Disabled(), 64) << "round " << round;
        EXPECT_TRUE(IsWindowEnabled(many.windows[round]));
        if (round % 2 == 0) {
            disabler.Enable();
            EXPECT_EQ(many.Disabled(), 0) << "round " << round;
        }
        // Odd rounds: the destructor enables them.
    }
    EXPECT_EQ(many.Disabled(), 0);
}

// A periodical whose task deletes, now and then, a randomly chosen other periodical or
// itself, while the pass is walking the queue.
class Victim;
std::vector<Victim*> gLive;
int gDestroyed;
int gCalls;
unsigned gSeed = 12345;
unsigned NextRandom() {
    gSeed = gSeed * 1103515245u + 12345u;
    return gSeed >> 8;
}

class Victim : public XPPeriodical {
public:
    Victim() { gLive.push_back(this); }
    ~Victim() override {
        gLive.erase(std::find(gLive.begin(), gLive.end(), this));
        ++gDestroyed;
    }
    void DoPeriodicTask() override {
        ++gCalls;
        if (NextRandom() % 4 != 0 || gLive.empty()) {
            return;
        }
        Victim* target = gLive[NextRandom() % gLive.size()];
        delete target; // may be this one; the pass has noted its next one already
    }
};

TEST(StressWin32, TwoHundredPeriodicalsDeletingOneAnotherDuringPasses) {
    gLive.clear();
    gDestroyed = 0;
    gCalls = 0;
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE((new Victim)->StartRepeating());
    }
    qvtest::PumpMessages(8000, [] { return gLive.empty(); });
    EXPECT_GT(gCalls, 200);
    int deletedByTasks = gDestroyed;
    EXPECT_GT(deletedByTasks, 100) << "the tasks deleted one another";
    while (!gLive.empty()) {
        delete gLive.back();
    }
    EXPECT_EQ(gDestroyed, 200);

    // The queue is empty: the shared timer was killed and no task runs any more.
    int calls = gCalls;
    qvtest::PumpMessages(200);
    EXPECT_EQ(gCalls, calls);
}

// Opens a message dialog from its task, once; the dialogs nest because each opener's
// dialog runs a modal loop in which the next opener's tick arrives.
class Opener : public XPPeriodical {
public:
    Opener(const char* text, Opener* next) : XPPeriodical(0.02), mText(text), mNext(next) {}
    void DoPeriodicTask() override {
        StopRepeating();
        if (mNext != nullptr) {
            mNext->StartRepeating();
        }
        mOrder = ++sOpened;
        mResult = SimpleDialog(nullptr, 0x20, "%s\bNested dialog %s\b*Yes\bNo", mText, mText);
        mClosed = ++sClosed;
    }
    const char* mText;
    Opener* mNext;
    int mOrder = 0;
    int mClosed = 0;
    int mResult = 0;
    static int sOpened;
    static int sClosed;
};
int Opener::sOpened;
int Opener::sClosed;

TEST(StressWin32, MessageDialogsNestedThreeDeepFromPeriodicals) {
    ManyWindows others(3);
    Opener::sOpened = Opener::sClosed = 0;
    Opener third("Third", nullptr);
    Opener second("Second", &third);
    Opener first("First", &second);
    HWND firstDialog = nullptr;
    HWND secondDialog = nullptr;

    qvtest::DialogDriver driver(20000);
    driver
        .Then("Third",
              [&](HWND d) {
                  firstDialog = FindWindowA(nullptr, "First");
                  secondDialog = FindWindowA(nullptr, "Second");
                  EXPECT_NE(firstDialog, nullptr);
                  EXPECT_NE(secondDialog, nullptr);
                  // The innermost dialog has disabled everything else of the process.
                  EXPECT_FALSE(IsWindowEnabled(firstDialog));
                  EXPECT_FALSE(IsWindowEnabled(secondDialog));
                  EXPECT_EQ(others.Disabled(), 3);
                  qvtest::DialogDriver::Click(d, 14); // No
              })
        .Then("Second",
              [&](HWND d) {
                  EXPECT_FALSE(IsWindowEnabled(firstDialog)) << "still disabled by Second";
                  qvtest::DialogDriver::Click(d, 1); // Yes
              })
        .Then("First", [&](HWND d) {
            EXPECT_EQ(others.Disabled(), 3) << "still disabled by First";
            qvtest::DialogDriver::Click(d, 14);
        });

    ASSERT_TRUE(first.StartRepeating());
    qvtest::PumpMessages(20000, [] { return Opener::sClosed == 3; });

    EXPECT_EQ(first.mOrder, 1);
    EXPECT_EQ(second.mOrder, 2);
    EXPECT_EQ(third.mOrder, 3);
    // Answered in turn, the innermost first.
    EXPECT_EQ(third.mClosed, 1);
    EXPECT_EQ(second.mClosed, 2);
    EXPECT_EQ(first.mClosed, 3);
    EXPECT_EQ(third.mResult, 2);
    EXPECT_EQ(second.mResult, 1);
    EXPECT_EQ(first.mResult, 2);
    EXPECT_EQ(driver.StepsLeft(), 0u);
    EXPECT_EQ(driver.FallbackEnds(), 0);
    EXPECT_EQ(others.Disabled(), 0);
    EXPECT_TRUE(qvtest::DialogDriver::ThreadDialogs().empty());
}

} // namespace
