/*
 * Checks DisableAllWindows, which disables the enabled top-level windows of the current process,
 * records them and later enables the recorded ones, against a simulated window system. The tests
 * create windows, drive one or two objects through Disable, Enable, assignment and destruction,
 * then read the simulator's enabled flags, its log of EnableWindow calls and its count of windows
 * still disabled. That state belongs to the simulator rather than to the objects, so the test that
 * loops over failing calls resets it at the start of every turn.
 */
#include <qvcore/dialogs.h>

#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

namespace sim = qv::sim;

HWND Window(bool enabled = true, uint32_t processId = sim::kCurrentProcessId,
            HWND parent = nullptr) {
    sim::WindowSpec spec;
    spec.enabled = enabled;
    spec.processId = processId;
    spec.parent = parent;
    return sim::CreateWindow(spec);
}

bool Enabled(HWND w) {
    return sim::WindowEnabled(w);
}

// The windows enabled (or disabled) by EnableWindow calls, in order.
std::vector<HWND> Calls(bool enable) {
    std::vector<HWND> windows;
    for (const sim::EnableWindowCall& c : sim::EnableWindowCalls()) {
        if (c.enable == enable) {
            windows.push_back(c.window);
        }
    }
    return windows;
}

TEST(DisableAllWindows, TakesOnlyEnabledTopLevelWindowsOfTheProcessButTheExceptedOne) {
    // The four windows below differ from this one in a single property (disabled, excepted,
    // another process, a parent), so a failed expectation points at the filter that went wrong.
    HWND plain = Window();
    HWND alreadyDisabled = Window(false);
    HWND except = Window();
    HWND foreign = Window(true, sim::kCurrentProcessId + 1);
    HWND child = Window(true, sim::kCurrentProcessId, plain);
    {
        DisableAllWindows disabler;
        disabler.Disable(except, plain);
        EXPECT_FALSE(Enabled(plain)) << "the second handle has no effect";
        EXPECT_FALSE(Enabled(alreadyDisabled));
        EXPECT_TRUE(Enabled(except));
        EXPECT_TRUE(Enabled(foreign));
        EXPECT_TRUE(Enabled(child));
        EXPECT_EQ(Calls(false), std::vector<HWND>{plain});
        disabler.Enable();
        EXPECT_TRUE(Enabled(plain));
        EXPECT_FALSE(Enabled(alreadyDisabled)) << "not recorded, so not enabled again";
        EXPECT_EQ(Calls(true), std::vector<HWND>{plain});
    }
    EXPECT_EQ(Calls(true).size(), 1u) << "the destructor finds nothing left";
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DisabledWindows], 0);
}

TEST(DisableAllWindows, EnablesNewestFirstAndOnce) {
    // EnumWindows meets the topmost first: the last created.
    HWND c = Window();
    HWND b = Window();
    HWND a = Window();
    DisableAllWindows disabler;
    disabler.Enable();
    EXPECT_TRUE(sim::EnableWindowCalls().empty()) << "Enable on an empty object";
    disabler.Disable(nullptr, nullptr);
    EXPECT_EQ(Calls(false), (std::vector<HWND>{a, b, c}));
    // The recorded a, b, c are walked from the end, which gives c, b, a, and the record is emptied
    // on the way, so the second call logs nothing more.
    disabler.Enable();
    disabler.Enable();
    EXPECT_EQ(Calls(true), (std::vector<HWND>{c, b, a}));
}

TEST(DisableAllWindows, ASecondDisableWhileHoldingDisablesNothing) {
    HWND a = Window();
    DisableAllWindows disabler;
    disabler.Disable(nullptr, nullptr);
    ASSERT_FALSE(Enabled(a)) << "a null excepted window spares nothing";
    // Created after the first Disable, so it would be disabled if the second one enumerated. A
    // record that is not empty makes Disable return before it reaches EnumWindows.
    HWND late = Window();
    unsigned enumerations = sim::FallibleCalls(sim::Op::EnumWindows);
    disabler.Disable(a, nullptr);
    EXPECT_EQ(sim::FallibleCalls(sim::Op::EnumWindows), enumerations);
    EXPECT_TRUE(Enabled(late));
    EXPECT_FALSE(Enabled(a)) << "the new excepted window is not enabled by Disable";
    disabler.Enable();
    EXPECT_TRUE(Enabled(a));
    // Empty again: the next Disable enumerates and spares the excepted window it is given.
    disabler.Disable(late, nullptr);
    EXPECT_TRUE(Enabled(late));
    EXPECT_FALSE(Enabled(a));
}

TEST(DisableAllWindows, RecordsAtMost64) {
    std::vector<HWND> windows;
    for (int i = 0; i < 70; ++i) {
        windows.push_back(Window());
    }
    DisableAllWindows disabler;
    disabler.Disable(nullptr, nullptr);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DisabledWindows], 64);
    // The first 64 met are the 64 newest.
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Enabled(windows[i])) << i;
    }
    disabler.Enable();
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DisabledWindows], 0);
    EXPECT_EQ(Calls(true).size(), 64u);
}

TEST(DisableAllWindows, SkipsWindowsThatNoLongerExist) {
    HWND a = Window();
    HWND gone = Window();
    HWND b = Window();
    DisableAllWindows disabler;
    disabler.Disable(nullptr, nullptr);
    sim::DestroyWindow(gone);
    // The record holds b, gone, a. Walked backwards it gives a, gone, b, and no EnableWindow call
    // is logged for the destroyed handle.
    disabler.Enable();
    EXPECT_EQ(Calls(true), (std::vector<HWND>{a, b}));
    EXPECT_TRUE(Enabled(a));
    EXPECT_TRUE(Enabled(b));
}

TEST(DisableAllWindows, ACopyRecordsTheSameWindowsAndBothEnableThem) {
    HWND a = Window();
    HWND b = Window();
    auto source = std::make_unique<DisableAllWindows>();
    source->Disable(nullptr, nullptr);
    {
        DisableAllWindows copy;
        // Assignment copies the record and leaves the source its own, so the source's destructor
        // and the copy's both enable a, then b.
        DisableAllWindows& result = (copy = *source);
        EXPECT_EQ(&result, &copy);
        source.reset();
        EXPECT_EQ(Calls(true), (std::vector<HWND>{a, b}));
        sim::SetWindowEnabled(a, false); // disabled again behind the copy's back
    }
    EXPECT_TRUE(Enabled(a)) << "the copy enabled it again as well";
    EXPECT_EQ(Calls(true), (std::vector<HWND>{a, b, a, b}));
}

TEST(DisableAllWindows, PlatformFailuresLeaveNothingDisabledBehind) {
    const sim::Op ops[] = {sim::Op::EnumWindows, sim::Op::GetWindowThreadProcessId,
                           sim::Op::IsWindowEnabled, sim::Op::EnableWindow};
    for (sim::Op op : ops) {
        sim::Reset();
        HWND a = Window();
        Window();
        sim::FailCall(op);
        {
            DisableAllWindows disabler;
            disabler.Disable(nullptr, nullptr);
            // The armed fault fires once, so of the two windows at least one escapes being
            // disabled. Whatever was disabled has to be recorded, or the destructor could not
            // enable it.
            EXPECT_EQ(sim::FaultsFired(), 1u) << op;
            EXPECT_LE(sim::Outstanding()[sim::Resource::DisabledWindows], 1) << op;
        }
        EXPECT_TRUE(Enabled(a)) << op;
        EXPECT_EQ(sim::Outstanding()[sim::Resource::DisabledWindows], 0) << op;
    }
}

} // namespace
