/*
 * Runs SimpleDialog and its dialog procedure against a simulated window system and compares
 * results, last errors, messages, window states and layouts with worked expectations. A test
 * queues a script of user actions, makes the modal call, then reads what the simulator recorded:
 * one DialogRun per dialog, plus lists of calls such as SetWindowPos and LoadIcon. Checks that
 * need the live dialog run inside the script through sim::Call, since its windows are gone once
 * the call returns. The simulator's state is shared, so loops over cases call sim::Reset first and
 * create windows, scripts and failures after it.
 */
#include <qvcore/dialogs.h>
#include <qvcore/memory.h>

#include "dialogs/simple_dialog.h"
#include <qvsim/sim.h>
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using Script = std::vector<sim::DialogAction>;

// Planted as the last error before a call, so a row that expects this value shows that the path
// left the last error as it found it.
constexpr uint32_t kSeed = 0xdeadbeef;
// The styles of the message dialog's controls: a visible child, and a push button in the
// tab order.
constexpr uint32_t kControl = sys::kWsChild | sys::kWsVisible;
constexpr uint32_t kButton = kControl | sys::kWsTabStop;
// SetWindowPos flags of the layout: the dialog's move, and every control's.
constexpr int kDialogMove = sys::kSwpNoZOrder | sys::kSwpFrameChanged;
// Lacks kSwpFrameChanged, so the flags alone tell a control's move from the dialog's; the test
// that counts layouts per dialog relies on this.
constexpr int kControlMove = sys::kSwpNoZOrder;
// Fields are split at \b: the title, the message, then one field per button. A leading * gives a
// button the identifier IDOK and a leading ~ gives it IDCANCEL; the others get 12 plus their
// position, so No, the second button, is 14.
const char* const kExample = "Save\bSave changes to %s?\b*Yes\bNo\b~Cancel";

// The host's world: two top-level windows of the process (the first active), one of
// another process, and a child window.
struct Host {
    HWND a, b, foreign, child;
    Host() {
        sim::WindowSpec spec;
        a = sim::CreateWindow(spec);
        b = sim::CreateWindow(spec);
        // Still a top-level window, so only its process can be the reason for a dialog to leave it
        // enabled.
        spec.processId = sim::kCurrentProcessId + 1;
        foreign = sim::CreateWindow(spec);
        // The process is put back before the parent is set, so the child differs from a and b only
        // in having a parent.
        spec.processId = sim::kCurrentProcessId;
        spec.parent = a;
        child = sim::CreateWindow(spec);
        // Gives the dialog an earlier active window to return to; a test that wants none activates
        // nullptr afterwards.
        sim::ActivateWindow(a);
    }
    // Covers the foreign window and the child too, so it also catches one of those being disabled
    // by mistake. The tests call it once the dialog is over.
    bool AllEnabled() const {
        for (HWND w : {a, b, foreign, child}) {
            if (!sim::WindowEnabled(w)) {
                return false;
            }
        }
        return true;
    }
};

bool Enabled(HWND w) {
    return sim::WindowEnabled(w);
}

// A handle that is no window yields a marker text instead of a query, so a missing control shows
// up as a plain text mismatch.
std::string Text(HWND w) {
    return sys::IsWindow(w) ? sim::WindowText(w) : "(no window)";
}

// Reduces a run to its message numbers in call order, so that a whole sequence, its length
// included, can be compared at once.
std::vector<uint32_t> Messages(const sim::DialogRun& run) {
    std::vector<uint32_t> messages;
    for (const sim::ProcCall& c : run.calls) {
        messages.push_back(c.message);
    }
    return messages;
}

TEST(SimpleDialog, TheTemplateItWroteAndTheTextsItSet) {
    Host host;
    // The actions run while the dialog is up, when the real texts have already replaced those of
    // the template. The press has to come last, because it ends the dialog and its windows with
    // it.
    sim::QueueDialogScript({sim::Call([&](HWND d) {
                                EXPECT_EQ(Text(d), "Save");
                                EXPECT_EQ(Text(sim::DialogItem(d, 12)),
                                          "Save changes to notes.txt?");
                                EXPECT_EQ(Text(sim::DialogItem(d, sys::kIdOk)), "Yes");
                                EXPECT_EQ(Text(sim::DialogItem(d, 14)), "No");
                                EXPECT_EQ(Text(sim::DialogItem(d, sys::kIdCancel)), "Cancel");
                                EXPECT_EQ(sim::ControlIcon(sim::DialogItem(d, 10)),
                                          sim::SystemIcon(sys::kIdiQuestion));
                            }),
                            sim::Press(sys::kIdOk)});
    EXPECT_EQ(SimpleDialog(nullptr, SimpleDialogIconQuestion, kExample, "notes.txt"), 1);
    ASSERT_EQ(sim::DialogRuns().size(), 1u);
    const sim::DialogRun& run = sim::DialogRuns()[0];
    EXPECT_EQ(run.style, 0x000200C0u);
    EXPECT_EQ(run.itemCount, 5);
    EXPECT_EQ(std::vector<int>({run.x, run.y, run.cx, run.cy}), std::vector<int>({0, 0, 181, 32}));
    EXPECT_EQ(run.title, "DIALOG");
    EXPECT_EQ(run.pointSize, 8);
    EXPECT_EQ(run.font, "MS Sans Serif");
    // The template holds placeholders: TITLE and ICON as static texts, empty button labels, and
    // one and the same rectangle for all three buttons. The texts seen in the script and the later
    // layout replace them. The order matters as well: message, icon, then the buttons as the
    // format lists them.
    struct Expected {
        const char* className;
        uint32_t style;
        int id;
        const char* text;
        int x, y, cx, cy;
    } expected[] = {
        {"Static", kControl | sys::kSsCenter, 12, "TITLE", 0, 0, 64, 32},
        {"Static", kControl | sys::kSsIcon, 10, "ICON", 0, 0, 32, 32},
        {"Button", kButton | sys::kBsDefPushButton, sys::kIdOk, "", 90, 32, 64, 32},
        {"Button", kButton | sys::kBsPushButton, 14, "", 90, 32, 64, 32},
        {"Button", kButton | sys::kBsPushButton, sys::kIdCancel, "", 90, 32, 64, 32},
    };
    ASSERT_EQ(run.items.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const sim::TemplateItem& item = run.items[i];
        EXPECT_EQ(item.className, expected[i].className) << i;
        EXPECT_EQ(item.style, expected[i].style) << i;
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.text, expected[i].text) << i;
        EXPECT_EQ(std::vector<int>({item.x, item.y, item.cx, item.cy}),
                  std::vector<int>({expected[i].x, expected[i].y, expected[i].cx, expected[i].cy}))
            << i;
    }
    EXPECT_TRUE(run.shown);
    EXPECT_EQ(sim::LoadIconCalls(), std::vector<intptr_t>{sys::kIdiQuestion});
}

TEST(SimpleDialog, TheFocusGoesToTheDefaultButton) {
    HWND focusTarget = nullptr;
    sim::QueueDialogScript(
        {sim::Call([&](HWND d) { focusTarget = sim::DialogItem(d, sys::kIdOk); }),
         sim::Press(sys::kIdOk)});
    // No comes first and Yes is marked as the default, so finding the focus on IDOK shows that it
    // follows the * and not the order of the buttons.
    SimpleDialog(nullptr, 0, "T\bM\bNo\b*Yes");
    EXPECT_EQ(sim::DialogRuns()[0].focus, focusTarget);
    EXPECT_NE(focusTarget, nullptr);
}

TEST(SimpleDialog, Results) {
    // Calls the procedure directly with 5 in the high word of wParam and 14 in the low word. The
    // identifier is the low word alone, so this has to end like a press of No, with 2.
    auto withNotification = [](HWND d) {
        qv::dialogs::SimpleDialogProc(d, sys::kWmCommand, (5u << 16) | 14u, 0);
    };
    // A button's result is its position counted from 1, whatever its identifier. IDCANCEL gives
    // -1, whether or not there is a cancel button, and an identifier that no button has gives the
    // number of buttons plus one. With A and B, Enter sends IDOK, which neither has: 2 + 1 = 3.
    // With the three buttons of kExample, 99 gives 4.
    struct Case {
        const char* name;
        const char* text;
        Script script;
        int result;
    } cases[] = {
        {"Yes", kExample, {sim::Press(sys::kIdOk)}, 1},
        {"No", kExample, {sim::Press(14)}, 2},
        {"Cancel", kExample, {sim::Press(sys::kIdCancel)}, -1},
        {"Escape", kExample, {sim::Escape()}, -1},
        {"the close box", kExample, {sim::Close()}, -1},
        {"Enter presses the default", kExample, {sim::Enter()}, 1},
        {"Enter without a default: IDOK is no button's", "T\bM\bA\bB", {sim::Enter()}, 3},
        {"an identifier no button has", kExample, {sim::Command(99)}, 4},
        {"the message's identifier is no button's", kExample, {sim::Command(12)}, 4},
        {"the notification code is ignored", kExample, {sim::Call(withNotification)}, 2},
        {"two defaults: the first of them", "T\bM\bA\b*B\b*C", {sim::Press(sys::kIdOk)}, 2},
        {"a trailing separator: one empty button", "T\bM\b", {sim::Press(13)}, 1},
        {"Escape without a cancel button", "T\bM\bA\bB", {sim::Escape()}, -1},
    };
    for (const Case& c : cases) {
        sim::Reset();
        Host host;
        // Taken once the host's windows exist, so they count on both sides of the comparison and
        // only what the dialog leaves behind makes a difference.
        sim::Resources before = sim::Outstanding();
        sim::QueueDialogScript(c.script);
        EXPECT_EQ(SimpleDialog(nullptr, SimpleDialogIconExclamation, c.text, "x"), c.result)
            << c.name;
        // An ignored action, or one left unplayed, would mean that the result did not come from
        // the row's script.
        EXPECT_TRUE(sim::DialogRuns().at(0).ignored.empty()) << c.name;
        EXPECT_EQ(sim::DialogRuns()[0].unplayed, 0u) << c.name;
        EXPECT_TRUE(host.AllEnabled()) << c.name;
        EXPECT_EQ(sim::Outstanding(), before) << c.name;
    }
}

TEST(SimpleDialog, MessageSequenceAndTheWindowsDisabledMeanwhile) {
    Host host;
    HWND dialog = nullptr;
    sim::QueueDialogScript({sim::Call([&](HWND d) {
                                dialog = d;
                                EXPECT_FALSE(Enabled(host.a));
                                EXPECT_FALSE(Enabled(host.b));
                                EXPECT_TRUE(Enabled(host.foreign)) << "another process's";
                                EXPECT_TRUE(Enabled(host.child)) << "a child window";
                                EXPECT_TRUE(Enabled(d)) << "the dialog itself";
                            }),
                            sim::Press(14)});
    EXPECT_EQ(SimpleDialog(nullptr, 0, kExample, "x"), 2);
    const sim::DialogRun& run = sim::DialogRuns()[0];
    // Each row holds a message, the procedure's answer and the number of windows disabled right
    // after it. The count rises to 2, the host's a and b, at the first showing and must be back at
    // 0 after WM_COMMAND. Were they still disabled when the dialog goes away, the platform could
    // not activate one of them and would turn to another application's window.
    struct Expected {
        uint32_t message;
        intptr_t result;
        long disabledAfter;
    } expected[] = {
        {sys::kWmSetFont, 0, 0},    // before WM_INITDIALOG: left to the platform
        {sys::kWmInitDialog, 1, 0}, // TRUE: the platform sets the focus
        {sys::kWmShowWindow, 0, 2}, // laid out, the two windows disabled
        {sys::kWmCommand, 0, 0},    // enabled before the dialog ends
        {sys::kWmDestroy, 0, 0},
    };
    ASSERT_EQ(run.calls.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(run.calls[i].message, expected[i].message) << i;
        EXPECT_EQ(run.calls[i].result, expected[i].result) << i;
        EXPECT_EQ(run.calls[i].disabledAfter, expected[i].disabledAfter) << i;
    }
    EXPECT_NE(run.calls[1].lParam, 0) << "the state's address is the initialisation parameter";
    EXPECT_EQ(run.window, dialog);
    EXPECT_TRUE(host.AllEnabled());
}

TEST(SimpleDialog, TheOwnerIsDisabledByThePlatformAndEnabledAgain) {
    Host host;
    // With an owner, two parties disable windows: the dialog manager takes the owner, and the
    // library takes the rest, here b. The checks after the call show that both came back.
    sim::QueueDialogScript({sim::Call([&](HWND) {
                                EXPECT_FALSE(Enabled(host.a)) << "the owner";
                                EXPECT_FALSE(Enabled(host.b));
                            }),
                            sim::Press(sys::kIdOk)});
    EXPECT_EQ(SimpleDialog(host.a, 0, kExample, "x"), 1);
    EXPECT_EQ(sim::DialogRuns()[0].owner, host.a);
    EXPECT_TRUE(host.AllEnabled());
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DisabledWindows], 0);
}

TEST(SimpleDialog, TheEarlierActiveWindowComesBackOnlyWhenTheDialogWasActive) {
    // The expected calls are given as a function of the host, because the handles exist only after
    // the loop has reset the simulator and created the windows.
    struct Case {
        const char* name;
        bool activeBefore;
        bool otherAppActiveAtTheEnd;
        std::vector<HWND> (*expected)(const Host&);
    } cases[] = {
        {"active at the end", true, false, [](const Host& h) { return std::vector<HWND>{h.a}; }},
        {"another application active", true, true, [](const Host&) { return std::vector<HWND>{}; }},
        {"nothing active before", false, false, [](const Host&) { return std::vector<HWND>{}; }},
    };
    for (const Case& c : cases) {
        sim::Reset();
        Host host;
        if (!c.activeBefore) {
            // With nothing active beforehand there is no window to return to, so no
            // SetActiveWindow call is expected.
            sim::ActivateWindow(nullptr);
        }
        Script script;
        if (c.otherAppActiveAtTheEnd) {
            // Leaves the process without an active window while the dialog is still up, as when
            // the user has gone to another application. Activating the earlier window then would
            // pull the user back, so the list of calls must stay empty.
            script.push_back(sim::Call([](HWND) { sim::ActivateWindow(nullptr); }));
        }
        script.push_back(sim::Press(sys::kIdOk));
        sim::QueueDialogScript(script);
        EXPECT_EQ(SimpleDialog(nullptr, 0, kExample, "x"), 1) << c.name;
        EXPECT_EQ(sim::SetActiveWindowCalls(), c.expected(host)) << c.name;
    }
}

TEST(SimpleDialog, FailureRows) {
    // 65534 buttons plus the message and the icon make 65536 controls, one more than the 16-bit
    // item count of a dialog template can hold. Cut to 16 bits the count would be 0, so the text
    // has to be refused. The row's icon style supplies the last of these controls.
    std::string tooManyControls = "T\bM";
    for (int i = 0; i < 65534; ++i) {
        tooManyControls += "\bB";
    }
    // The malloc numbers follow the order of allocation: 1 is the text buffer, 2 the field table,
    // 3 the template block. A result of -1 is the platform's failure value passed on; 0 covers
    // refused input, failed preparation, an invalid owner and a dialog that ended itself after a
    // failed layout. dialogRan is already true when the dialog was begun and one of its controls
    // then failed.
    struct Case {
        const char* name;
        void (*setup)();
        std::string text;
        uint32_t style;
        HWND owner;
        int result;
        uint32_t lastError;
        bool dialogRan;
    } cases[] = {
        {"the icon cannot be loaded", [] { sim::FailCall(sim::Op::LoadIconA); }, kExample,
         SimpleDialogIconQuestion, nullptr, 0, sys::kErrorResourceNameNotFound, false},
        {"no text buffer", [] { sim::FailCall(sim::Op::malloc, 1); }, kExample,
         SimpleDialogIconQuestion, nullptr, 0, sys::kErrorNotEnoughMemory, false},
        {"fewer than 3 fields", [] {}, "Title\bMessage", SimpleDialogIconQuestion, nullptr, 0,
         kSeed, false},
        {"no field table", [] { sim::FailCall(sim::Op::malloc, 2); }, kExample, 0, nullptr, 0,
         sys::kErrorNotEnoughMemory, false},
        {"no template block", [] { sim::FailCall(sim::Op::malloc, 3); }, kExample, 0, nullptr, 0,
         sys::kErrorNotEnoughMemory, false},
        {"too many controls", [] {}, tooManyControls, SimpleDialogIconHand, nullptr, 0, kSeed,
         false},
        {"the dialog cannot be created", [] { sim::FailCall(sim::Op::DialogBoxIndirectParamA); },
         kExample, 0, nullptr, -1, sys::kErrorOutOfMemory, false},
        {"an invalid owner", [] {}, kExample, 0, reinterpret_cast<HWND>(0x7777770), 0,
         sys::kErrorInvalidWindowHandle, false},
        {"a control cannot be created", [] { sim::FailCall(sim::Op::CreateWindowExA, 2); },
         kExample, 0, nullptr, -1, sys::kErrorOutOfMemory, true},
        {"no device context for the message", [] { sim::FailCall(sim::Op::GetDC, 1); }, kExample,
         SimpleDialogIconAsterisk, nullptr, 0, kSeed, true},
        {"no device context for a label", [] { sim::FailCall(sim::Op::GetDC, 3); }, kExample, 0,
         nullptr, 0, kSeed, true},
    };
    for (const Case& c : cases) {
        sim::Reset();
        Host host;
        sim::Resources before = sim::Outstanding();
        sim::QueueDialogScript({sim::Press(sys::kIdOk)});
        // The failure is armed after the host and the script are in place, and the last error is
        // seeded after that, so the set-up does not disturb what is measured for SimpleDialog.
        c.setup();
        sys::SetLastError(kSeed);
        EXPECT_EQ(SimpleDialog(c.owner, c.style, c.text.c_str(), "x"), c.result) << c.name;
        EXPECT_EQ(sys::GetLastError(), c.lastError) << c.name;
        EXPECT_EQ(!sim::DialogRuns().empty(), c.dialogRan) << c.name;
        EXPECT_TRUE(host.AllEnabled()) << c.name;
        EXPECT_EQ(sim::Outstanding(), before) << c.name;
    }
    EXPECT_EQ(SimpleDialog(nullptr, 0, nullptr), 0) << "a null format";
}

TEST(SimpleDialog, AFailedLayoutEndsTheDialogWhenShownAndEnablesAtDestruction) {
    Host host;
    sim::QueueDialogScript({sim::Press(sys::kIdOk)});
    // Keeps the message from being measured when the dialog is shown. The procedure disables the
    // windows all the same, and no WM_COMMAND follows to enable them, so that work falls to
    // WM_DESTROY.
    sim::FailCall(sim::Op::GetDC);
    EXPECT_EQ(SimpleDialog(nullptr, 0, kExample, "x"), 0);
    const sim::DialogRun& run = sim::DialogRuns()[0];
    EXPECT_EQ(Messages(run), (std::vector<uint32_t>{sys::kWmSetFont, sys::kWmInitDialog,
                                                    sys::kWmShowWindow, sys::kWmDestroy}));
    EXPECT_EQ(run.calls[2].disabledAfter, 2) << "disabled after the failed layout";
    EXPECT_EQ(run.calls[3].disabledAfter, 0) << "enabled when the dialog is destroyed";
    EXPECT_EQ(run.unplayed, 1u) << "no button was pressed";
    // The dialog itself is moved first, and its size depends on the measured texts, so a failure
    // in measuring comes before the first move.
    EXPECT_TRUE(sim::WindowPosCalls().empty()) << "nothing moved";
}

TEST(SimpleDialog, EveryFaultGivesItsResultAndLastErrorAndLeavesNothingBehind) {
    // An icon, a message long enough to be formatted twice and two buttons, with an owner
    // and another window of the process; the user presses the first button.
    const std::string argument(130, 'm');
    // The formatted text is 137 bytes: 3 up to the M, 130 from the argument and 4 for the two
    // buttons. That is too long for the first buffer of 128 and fits the second of 256, so the
    // sweep reaches both formatting attempts.
    const std::string message = "M" + argument;
    HWND owner = nullptr;
    HWND other = nullptr;
    int result = 0;
    std::string shown; // the message as the dialog showed it
    // Adds up over all runs of the sweep, as forced does; prepare sets back only what belongs to a
    // single run.
    unsigned formatFailuresRetried = 0;
    std::set<sim::Op> forced;

    qvtest::FaultSweep sweep;
    // Builds the same world for each run, with sim::Reset first. The preset text in shown cannot
    // be the message, so a dialog that ended before the script could read it is told apart from
    // one that was up.
    sweep.prepare = [&] {
        sim::Reset();
        sim::WindowSpec spec;
        owner = sim::CreateWindow(spec);
        other = sim::CreateWindow(spec);
        sim::ActivateWindow(owner);
        shown = "(not shown)";
        sim::QueueDialogScript(
            {sim::Call([&](HWND d) { shown = Text(sim::DialogItem(d, 12)); }), sim::Press(13)});
    };
    sweep.run = [&] {
        result = SimpleDialog(owner, SimpleDialogIconQuestion, "T\bM%s\bA\bB", argument.c_str());
    };
    // Compares a run's outcome with the call that was made to fail, with one branch per kind of
    // consequence. It returns the resources the run is expected to leave outstanding: none, except
    // where a failed EnableWindow leaves a window disabled.
    sweep.check = [&](const qvtest::FaultRun& r) {
        if (r.faulted) {
            forced.insert(*r.failedCall);
        }
        const bool ran = !sim::DialogRuns().empty();
        EXPECT_EQ(sim::DcsLeftWithForeignFont(), 0) << "a context given back with the font in";
        // The owner has to be activated exactly once; a second call, or a call for another window,
        // makes the lists differ.
        const bool restored = sim::SetActiveWindowCalls() == std::vector<HWND>{owner};
        // Whatever failed, the library's last word on a window it disabled is to enable it.
        std::map<HWND, bool> lastEnable;
        // Later entries overwrite earlier ones, so the map ends with the last request for each
        // window: a disable followed by an enable leaves true.
        for (const sim::EnableWindowCall& c : sim::EnableWindowCalls()) {
            lastEnable[c.window] = c.enable;
        }
        for (const auto& [window, enable] : lastEnable) {
            EXPECT_TRUE(enable) << "a window the dialog disabled and did not enable";
        }
        sim::Resources left;
        if (!r.faulted) {
            EXPECT_EQ(result, 1);
            // Success leaves the caller's last error alone, even though the first formatting
            // attempt did not fit.
            EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
            EXPECT_EQ(shown, message);
            EXPECT_TRUE(restored);
            EXPECT_EQ(lastEnable.count(other), 1u) << "the other window was disabled meanwhile";
        } else if (r.Failed(sim::Op::malloc) || r.Failed(sim::Op::_vscprintf)) {
            // A working buffer, or the length of a text the formatter did not produce.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(r.lastError, sys::kErrorNotEnoughMemory);
            EXPECT_FALSE(ran);
        } else if (r.Failed(sim::Op::_vsnprintf)) {
            // Into the first buffer, which is too short anyway, a failure is one more short
            // buffer; into one with room it is the formatter's own failure.
            if (result != 0) {
                ++formatFailuresRetried;
                EXPECT_EQ(result, 1);
                EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
                EXPECT_EQ(shown, message);
            } else {
                EXPECT_EQ(r.lastError, sys::kErrorNotEnoughMemory);
                EXPECT_FALSE(ran);
            }
        } else if (r.Failed(sim::Op::LoadIconA)) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(r.lastError, sys::kErrorResourceNameNotFound);
            EXPECT_FALSE(ran);
        } else if (r.Failed(sim::Op::DialogBoxIndirectParamA) ||
                   r.Failed(sim::Op::CreateWindowExA)) {
            EXPECT_EQ(result, -1) << "the platform's failure value, unchanged";
            EXPECT_EQ(r.lastError, sys::kErrorOutOfMemory);
            EXPECT_TRUE(restored);
        } else if (r.Failed(sim::Op::GetDC)) {
            // No context to measure in: ended with 0 as soon as it was shown.
            EXPECT_EQ(result, 0);
            EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
            EXPECT_EQ(shown, "(not shown)");
            EXPECT_TRUE(ran && sim::DialogRuns()[0].shown);
        } else if (r.Failed(sim::Op::SetWindowLongPtrA)) {
            // The dialog cannot find its state after WM_INITDIALOG and answers nothing: the
            // press is lost and the script runs out.
            EXPECT_EQ(result, sim::kScriptRanOut);
            EXPECT_EQ(r.lastError, sys::kErrorInvalidWindowHandle);
        } else if (r.Failed(sim::Op::GetWindowLongPtrA)) {
            // One message goes unanswered; when it is the press, the script runs out.
            EXPECT_TRUE(result == 1 || result == sim::kScriptRanOut) << result;
            EXPECT_EQ(r.lastError, sys::kErrorInvalidWindowHandle);
        } else if (r.Failed(sim::Op::EndDialog)) {
            EXPECT_EQ(result, sim::kScriptRanOut) << "the press ended nothing";
            EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
        } else if (r.Failed(sim::Op::EnableWindow)) {
            // The platform did not enable a window again: that one stays disabled.
            EXPECT_EQ(result, 1);
            // EnableWindow serves both to disable and to enable. If the disabling failed, the
            // window is still enabled and nothing is left over; if the enabling failed, one window
            // stays disabled. The expected count is therefore read from the window itself.
            left[sim::Resource::DisabledWindows] = Enabled(other) ? 0 : 1;
        } else if (r.Failed(sim::Op::GetActiveWindow) || r.Failed(sim::Op::SetActiveWindow) ||
                   r.Failed(sim::Op::SetWindowTextA) || r.Failed(sim::Op::SetDlgItemTextA) ||
                   r.Failed(sim::Op::GetWindowRect) || r.Failed(sim::Op::GetClientRect) ||
                   r.Failed(sim::Op::MultiByteToWideChar) ||
                   r.Failed(sim::Op::GetTextExtentPoint32W) || r.Failed(sim::Op::MapDialogRect) ||
                   r.Failed(sim::Op::SetWindowPos) || r.Failed(sim::Op::SendDlgItemMessageA) ||
                   r.Failed(sim::Op::GetDlgItem) || r.Failed(sim::Op::EnumWindows) ||
                   r.Failed(sim::Op::GetWindowThreadProcessId) ||
                   r.Failed(sim::Op::IsWindowEnabled) || r.Failed(sim::Op::SendMessageA) ||
                   r.Failed(sim::Op::SelectObject)) {
            // Results the library does not examine, or a text measured otherwise (the
            // dialog's font not to be had or selected: in the context's own font; a line
            // not converted: as its 8-bit text): the dialog still answers the press.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(r.lastError,
                      r.Failed(sim::Op::GetWindowThreadProcessId) || r.Failed(sim::Op::SendMessageA)
                          ? sys::kErrorInvalidWindowHandle
                          : qvtest::kSeededLastError);
        } else {
            // The list of branches is closed: a platform call that SimpleDialog newly makes ends
            // up here until its failure is given an expected outcome.
            ADD_FAILURE() << "a call SimpleDialog is not known to make";
        }
        return left;
    };
    // Undoes the leftover that the EnableWindow branch reports; after the other runs the window is
    // enabled already and nothing changes.
    sweep.release = [&] { sim::SetWindowEnabled(other, true); };
    // A lower bound, not an exact number: it catches a sweep that ends after a few calls without
    // tying the test to how many calls the library makes.
    EXPECT_GT(sweep.Run(), 50u);
    // Only a failure of the attempt into the 128-byte buffer is made good by a further attempt;
    // the one into 256 bytes ends the call. So exactly one run may count here.
    EXPECT_EQ(formatFailuresRetried, 1u);
    if (HasFailure()) {
        return; // the sweep stopped at the run that failed
    }
    // Each call with a branch above must have been failed at least once. Otherwise a call that the
    // library no longer makes would leave its branch unused without any sign of it.
    for (sim::Op op : {sim::Op::malloc,
                       sim::Op::LoadIconA,
                       sim::Op::_vsnprintf,
                       sim::Op::_vscprintf,
                       sim::Op::GetActiveWindow,
                       sim::Op::DialogBoxIndirectParamA,
                       sim::Op::CreateWindowExA,
                       sim::Op::GetWindowLongPtrA,
                       sim::Op::SetWindowLongPtrA,
                       sim::Op::SetWindowTextA,
                       sim::Op::SetDlgItemTextA,
                       sim::Op::GetWindowRect,
                       sim::Op::GetClientRect,
                       sim::Op::GetDC,
                       sim::Op::SendMessageA,
                       sim::Op::SelectObject,
                       sim::Op::MultiByteToWideChar,
                       sim::Op::GetTextExtentPoint32W,
                       sim::Op::MapDialogRect,
                       sim::Op::SetWindowPos,
                       sim::Op::SendDlgItemMessageA,
                       sim::Op::GetDlgItem,
                       sim::Op::EnumWindows,
                       sim::Op::GetWindowThreadProcessId,
                       sim::Op::IsWindowEnabled,
                       sim::Op::EnableWindow,
                       sim::Op::EndDialog,
                       sim::Op::SetActiveWindow}) {
        EXPECT_EQ(forced.count(op), 1u) << op << " was never failed";
    }
}

TEST(SimpleDialog, ASecondDialogFromInsideTheModalLoop) {
    Host host;
    int inner = 0;
    HWND outerDialog = nullptr;
    // Scripts go to the dialogs in the order they open: this one to the outer dialog, the one
    // queued next to the inner. The inner dialog opens and ends within this single action, while
    // the outer modal call is still running.
    sim::QueueDialogScript({sim::Call([&](HWND d) {
                                outerDialog = d;
                                inner = SimpleDialog(nullptr, SimpleDialogIconAsterisk,
                                                     "Inner\bSecond\b*Yes\bNo");
                            }),
                            sim::Call([&](HWND d) {
                                // The inner dialog found a and b disabled already and may give
                                // back only what it disabled itself, the outer dialog. Enabling a
                                // here as well would let the user work in it while the outer
                                // dialog is still modal.
                                EXPECT_TRUE(Enabled(d)) << "the inner dialog enabled it again";
                                EXPECT_FALSE(Enabled(host.a)) << "still the outer's";
                            }),
                            sim::Press(14)});
    sim::QueueDialogScript({sim::Call([&](HWND) {
                                EXPECT_FALSE(Enabled(outerDialog)) << "disabled by the inner";
                                EXPECT_FALSE(Enabled(host.a));
                                EXPECT_FALSE(Enabled(host.b));
                            }),
                            sim::Press(sys::kIdOk)});
    EXPECT_EQ(SimpleDialog(nullptr, 0, "Outer\bFirst\b*OK\bNo"), 2);
    EXPECT_EQ(inner, 1);
    ASSERT_EQ(sim::DialogRuns().size(), 2u);
    EXPECT_TRUE(sim::DialogRuns()[1].ignored.empty());
    EXPECT_TRUE(host.AllEnabled());
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DisabledWindows], 0);
    // The four windows are the host's own; neither dialog nor any of their controls remains.
    EXPECT_EQ(sim::Outstanding()[sim::Resource::Windows], 4);
}

// ---- dialogs opened and ended before another is first shown ----------------------------

// Actions to run right after a dialog's WM_INITDIALOG, newest first: what a modal loop
// that dispatches a timer's message (a periodical's tick, a thread timer) before it first
// shows its dialog does.
std::vector<std::function<void(HWND)>> gAfterInit;

intptr_t QV_CALLBACK ProcThenAfterInit(HWND window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
    // The library's procedure goes first, so the dialog has finished its own initialisation when
    // the other action runs.
    intptr_t result = qv::dialogs::SimpleDialogProc(window, message, wParam, lParam);
    if (message == sys::kWmInitDialog) {
        // The action is moved out and popped before it runs, because it may open another dialog
        // through DialogWithMeanwhile, which pushes an entry of its own. Run in place, it could
        // lose its storage when that push makes the vector grow.
        std::function<void(HWND)> meanwhile = std::move(gAfterInit.back());
        gAfterInit.pop_back();
        meanwhile(window);
    }
    return result;
}

// A message dialog with the library's own state, template and procedure, run by the
// dialog manager with `meanwhile` between its WM_INITDIALOG and its WM_SHOWWINDOW.
intptr_t DialogWithMeanwhile(const char* text, std::function<void(HWND)> meanwhile) {
    // The state lives in this stack frame and the procedure gets its address as the initialisation
    // parameter. It lasts long enough because the modal call returns only after the dialog has
    // ended.
    qv::dialogs::SimpleDialogState s;
    s.mText = AllocString(text);
    if (s.mText == nullptr || !qv::dialogs::ParseDialogText(s)) {
        ADD_FAILURE() << "no state for " << text;
        return 0;
    }
    // The size and the writing have to agree on the controls: both get the icon flag false, and
    // the button count comes from the same parsed state. ParseDialogText must therefore have run
    // before.
    size_t size = qv::dialogs::SimpleDialogTemplateBlockSize(s.mNumButtons, false);
    s.mTemplate = AllocMemory(size, ALLOC_ZEROFILL);
    qv::dialogs::WriteSimpleDialogTemplate(s.mTemplate, size, s.mFields, s.mNumFields, false);
    // Pushed just before the dialog is created, so that the next WM_INITDIALOG to reach
    // ProcThenAfterInit is this dialog's. Dialogs opened through SimpleDialog do not use that
    // procedure and take nothing from the stack.
    gAfterInit.push_back(std::move(meanwhile));
    return sys::DialogBoxIndirectParamA(nullptr, s.mTemplate, nullptr, &ProcThenAfterInit,
                                        reinterpret_cast<intptr_t>(&s));
}

TEST(SimpleDialog, EveryDialogLaidOutAndDisablingOnItsOwnFirstShowing) {
    // What runs between the first dialog's WM_INITDIALOG and its WM_SHOWWINDOW; the
    // dialogs are "A", "B", "C" in the order they are created.
    struct Case {
        const char* name;
        std::function<void(HWND)> meanwhile;
        // Per dialog, in that order: whether it was shown, laid out, and how many windows
        // were disabled right after its WM_SHOWWINDOW (the host's two and the dialogs
        // still running beside it).
        std::vector<bool> shown, laidOut;
        std::vector<long> disabledAtShow;
    } cases[] = {
        {"nothing", [](HWND) {}, {true}, {true}, {2}},
        {"a second dialog run whole",
         [](HWND) { EXPECT_EQ(SimpleDialog(nullptr, 0, "B\bsecond\bOK"), 1); },
         {true, true},
         {true, true},
         {2, 3}},
        {"nested three deep",
         [](HWND) {
             // C is shown first, with the host's two windows, A and B disabled: 4. When it has
             // ended, B is shown with the two and A disabled: 3. A comes last with the two alone:
             // 2. Listed in order of creation this gives 2, 3, 4.
             EXPECT_EQ(DialogWithMeanwhile(
                           "B\bsecond\bOK",
                           [](HWND) { EXPECT_EQ(SimpleDialog(nullptr, 0, "C\bthird\bOK"), 1); }),
                       1);
         },
         {true, true, true},
         {true, true, true},
         {2, 3, 4}},
        {"a second dialog whose layout fails",
         [](HWND) {
             // The failure meets B, because A is not measured before its own WM_SHOWWINDOW, which
             // comes after B has ended. B still disables its windows, hence 3 at its showing, but
             // it is not laid out.
             sim::FailCall(sim::Op::GetDC);
             EXPECT_EQ(SimpleDialog(nullptr, 0, "B\bsecond\bOK"), 0);
         },
         {true, true},
         {true, false},
         {2, 3}},
        {"a second dialog ended before it is shown",
         [](HWND) {
             // B ends before its WM_SHOWWINDOW, so it adds no entry to the disabled counts and is
             // not laid out. A must do both for itself afterwards: its layout may not depend on
             // what B did or left undone.
             EXPECT_EQ(DialogWithMeanwhile("B\bsecond\bOK",
                                           [](HWND b) { EXPECT_TRUE(sys::EndDialog(b, 5)); }),
                       5);
         },
         {true, false},
         {true, false},
         {2}},
    };
    for (const Case& c : cases) {
        sim::Reset();
        Host host;
        sim::Resources before = sim::Outstanding();
        bool checkedWhileUp = false;
        // Queued first, so it belongs to A, the first dialog to open. checkedWhileUp makes sure
        // these checks really ran.
        sim::QueueDialogScript({sim::Call([&](HWND a) {
                                    checkedWhileUp = true;
                                    EXPECT_FALSE(Enabled(host.a)) << c.name;
                                    EXPECT_FALSE(Enabled(host.b)) << c.name;
                                    // The client rectangle starts at 0, 0 and the children's
                                    // rectangles are in the same coordinates, so the edges can be
                                    // compared directly. In a dialog whose layout was left out,
                                    // the controls would still stand where the template put them.
                                    sys::Rect client{};
                                    sys::GetClientRect(a, &client);
                                    for (HWND control : sim::Children(a)) {
                                        sys::Rect r = sim::ChildRect(control);
                                        EXPECT_TRUE(r.left >= 0 && r.top >= 0 &&
                                                    r.right <= client.right &&
                                                    r.bottom <= client.bottom)
                                            << c.name << ": control " << sim::WindowText(control)
                                            << " inside the client area";
                                    }
                                }),
                                sim::Press(13)});
        // One press for each further dialog, starting at 1 because A has its script already. OK
        // has no * in these texts, so it is 13, the first button. A dialog that ends earlier
        // leaves its press unplayed.
        for (size_t i = 1; i < c.shown.size(); ++i) {
            sim::QueueDialogScript({sim::Press(13)});
        }
        EXPECT_EQ(DialogWithMeanwhile("A\bfirst\bOK", c.meanwhile), 1) << c.name;
        EXPECT_TRUE(checkedWhileUp) << c.name;
        const auto& runs = sim::DialogRuns();
        ASSERT_EQ(runs.size(), c.shown.size()) << c.name;
        std::vector<bool> shown, laidOut;
        std::vector<long> disabledAtShow;
        for (const sim::DialogRun& run : runs) {
            shown.push_back(run.shown);
            int moves = 0;
            for (const sim::WindowPosCall& move : sim::WindowPosCalls()) {
                // Both the handle and the flags must match, so the moves of controls and of the
                // other dialogs are not counted. The total is 1 after a layout and 0 without one.
                moves += move.window == run.window && move.flags == kDialogMove ? 1 : 0;
            }
            EXPECT_LE(moves, 1) << c.name << ": " << run.title << " laid out once";
            laidOut.push_back(moves == 1);
            for (const sim::ProcCall& call : run.calls) {
                if (call.message == sys::kWmShowWindow) {
                    disabledAtShow.push_back(call.disabledAfter);
                }
            }
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(laidOut, c.laidOut) << c.name;
        EXPECT_EQ(disabledAtShow, c.disabledAtShow) << c.name;
        EXPECT_TRUE(host.AllEnabled()) << c.name;
        EXPECT_EQ(sim::Outstanding(), before) << c.name;
    }
}

TEST(SimpleDialog, ADialogEndedBySomeoneElseIsNotDestroyedAgain) {
    Host host;
    // EndDialog is called from outside the procedure, so no WM_COMMAND does the enabling, and 7
    // comes back unchanged although it is no button's position.
    sim::QueueDialogScript({sim::Call([](HWND d) { sys::EndDialog(d, 7); })});
    EXPECT_EQ(SimpleDialog(nullptr, 0, kExample, "x"), 7) << "what EndDialog was given";
    // The platform destroyed the window before returning: the cleanup must not use the
    // handle again (a later window could have it by then).
    EXPECT_EQ(sim::FallibleCalls(sim::Op::DestroyWindow), 0u);
    EXPECT_TRUE(host.AllEnabled()) << "enabled on WM_DESTROY";
}

TEST(SimpleDialog, ADisabledDialogCannotBePressed) {
    // The press on B is dropped while the dialog is disabled; the one on A counts once it is
    // enabled again. The result tells them apart: had the first press worked, it would be 2
    // instead of 1.
    sim::QueueDialogScript(
        {sim::Call([](HWND d) { sim::SetWindowEnabled(d, false); }), sim::Press(sys::kIdOk),
         sim::Call([](HWND d) { sim::SetWindowEnabled(d, true); }), sim::Press(13)});
    EXPECT_EQ(SimpleDialog(nullptr, 0, "T\bM\bA\b*B"), 1);
    EXPECT_EQ(sim::DialogRuns()[0].ignored, std::vector<std::string>{"press 1"});
}

TEST(SimpleDialog, WorkedLayoutsThroughTheWholeDialog) {
    struct Case {
        const char* name;
        const char* text;
        uint32_t style;
        std::vector<std::pair<const char*, int>> widths; // in the dialog's font, 16 high
        // The dialog is centred and halves are rounded down: (1024 - 277) / 2 = 373 and (705 -
        // 116) / 2 = 294. A dialog's buttons are all 9 wider than the widest label, 40 + 9 = 49 or
        // 16 + 9 = 25, and 10 higher than a line, 16 + 10 = 26. Beside the icon a one-line message
        // is 32 high like the icon; without one it is 16, and the buttons move up and the dialog
        // shrinks by the same 16.
        std::vector<std::vector<int>> moves; // x, y, cx, cy, flags: dialog, icon?, message, buttons
    } cases[] = {
        {"icon, three buttons",
         "Save\bSave changes?\b*Yes\bNo\b~Cancel",
         SimpleDialogIconQuestion,
         {{"Save changes?", 180}, {"Yes", 24}, {"No", 17}, {"Cancel", 40}},
         {{373, 294, 277, 116, kDialogMove},
          {16, 5, 32, 32, kControlMove},
          {73, 5, 189, 32, kControlMove},
          {7, 59, 49, 26, kControlMove},
          {110, 59, 49, 26, kControlMove},
          {214, 59, 49, 26, kControlMove}}},
        {"no icon, two lines, one button",
         "Note\bLine one\nLine two\b*OK",
         0,
         {{"Line one", 180}, {"Line two", 120}, {"OK", 16}},
         {{410, 294, 204, 116, kDialogMove},
          {9, 5, 180, 32, kControlMove},
          {86, 59, 25, 26, kControlMove}}},
        // Narrower than the smallest window with a caption (112 wide): laid out at that width.
        {"narrower than the smallest window",
         "Note\bHi\b*OK",
         0,
         {{"Hi", 20}, {"OK", 16}},
         {{456, 302, 112, 100, kDialogMove},
          {9, 5, 88, 16, kControlMove},
          {40, 43, 25, 26, kControlMove}}},
    };
    for (const Case& c : cases) {
        sim::Reset();
        // The area in which the dialog is centred; the expected x and y follow from these two
        // numbers.
        sim::SetSystemMetric(sys::kSmCxFullScreen, 1024);
        sim::SetSystemMetric(sys::kSmCyFullScreen, 705);
        // The controls draw in the template's font: the context's own font measures
        // differently, so a layout measured in it would not come out as below.
        sim::SetTextMetrics(11, 19);
        // Lines are measured one by one, so a message of two lines needs an entry for each. The
        // wider one, 180 against 120, sets the width of the message.
        for (const auto& [text, width] : c.widths) {
            sim::SetFontTextExtent("MS Sans Serif", 8, text, width, 16);
        }
        std::vector<sys::Rect> seen;
        sim::QueueDialogScript({sim::Call([&](HWND d) {
                                    seen.push_back(sim::WindowRect(d));
                                    for (HWND child : sim::Children(d)) {
                                        seen.push_back(sim::ChildRect(child));
                                    }
                                    // Shown again: the layout runs once per dialog.
                                    qv::dialogs::SimpleDialogProc(d, sys::kWmShowWindow, 1, 0);
                                }),
                                sim::Press(sys::kIdOk)});
        EXPECT_EQ(SimpleDialog(nullptr, c.style, c.text), 1) << c.name;
        const auto& calls = sim::WindowPosCalls();
        ASSERT_EQ(calls.size(), c.moves.size()) << c.name;
        for (size_t i = 0; i < calls.size(); ++i) {
            EXPECT_EQ(std::vector<int>({calls[i].x, calls[i].y, calls[i].cx, calls[i].cy,
                                        static_cast<int>(calls[i].flags)}),
                      c.moves[i])
                << c.name << ", move " << i;
            EXPECT_EQ(calls[i].insertAfter, nullptr);
        }
        // The windows ended where they were put: the dialog in screen coordinates, the
        // controls (in template order: message, icon, buttons) in client coordinates.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(std::vector<int>({seen[0].left, seen[0].top, seen[0].right, seen[0].bottom}),
                  std::vector<int>({c.moves[0][0], c.moves[0][1], c.moves[0][0] + c.moves[0][2],
                                    c.moves[0][1] + c.moves[0][3]}))
            << c.name;
        // The moves have the icon before the message, while the children have the message first.
        // So seen[1] is the message in both cases, and its move is entry 2 with an icon and entry
        // 1 without.
        size_t message = c.style != 0 ? 2 : 1;
        EXPECT_EQ(seen[1].left, c.moves[message][0]) << c.name;
        EXPECT_EQ(seen[1].bottom - seen[1].top, c.moves[message][3]) << c.name;
        // Becomes true once a matching STM_SETICON is found and stays true. Without an icon style
        // no such message may turn up at all.
        bool setIcon = false;
        for (const sim::DlgItemMessage& m : sim::DlgItemMessages()) {
            setIcon =
                setIcon ||
                (m.id == 10 && m.message == sys::kStmSetIcon &&
                 m.wParam == reinterpret_cast<uintptr_t>(sim::SystemIcon(sys::kIdiQuestion)) &&
                 m.lParam == 0);
        }
        EXPECT_EQ(setIcon, c.style != 0) << c.name;
        EXPECT_EQ(sim::DcsLeftWithForeignFont(), 0) << c.name << ": every context as it was";
    }
}

TEST(SimpleDialog, TheIconTableWithBitsOutside0xF0) {
    // Only the bits in 0xF0 choose the icon: an extra 0x1 changes nothing, and 0xFF0F & 0xF0 is 0,
    // which means none. Values within the mask that stand for no icon, 0x50 and the full mask,
    // leave the icon out and the dialog still runs.
    struct Case {
        uint32_t style;
        intptr_t icon; // 0: none
    } cases[] = {
        {SimpleDialogIconHand, sys::kIdiHand},
        {SimpleDialogIconQuestion, sys::kIdiQuestion},
        {SimpleDialogIconExclamation, sys::kIdiExclamation},
        {SimpleDialogIconAsterisk, sys::kIdiAsterisk},
        {SimpleDialogIconExclamation | 0x1, sys::kIdiExclamation},
        {0xFF0F, 0},
        {SimpleDialogIconNone, 0},
        {0x50, 0},
        {SimpleDialogIconMask, 0},
    };
    for (const Case& c : cases) {
        sim::Reset();
        HICON shown = nullptr;
        sim::QueueDialogScript(
            {sim::Call([&](HWND d) { shown = sim::ControlIcon(sim::DialogItem(d, 10)); }),
             sim::Press(sys::kIdOk)});
        EXPECT_EQ(SimpleDialog(nullptr, c.style, "T\bM\b*A\bB"), 1) << std::hex << c.style;
        const sim::DialogRun& run = sim::DialogRuns()[0];
        // The message and two buttons make 3 controls; the icon's control is the fourth and is in
        // the template only when an icon was chosen.
        EXPECT_EQ(run.itemCount, c.icon != 0 ? 4 : 3) << std::hex << c.style;
        EXPECT_EQ(shown, sim::SystemIcon(c.icon)) << std::hex << c.style;
        EXPECT_EQ(sim::LoadIconCalls(),
                  c.icon != 0 ? std::vector<intptr_t>{c.icon} : std::vector<intptr_t>{})
            << std::hex << c.style;
    }
}

TEST(SimpleDialog, FormattingAndSeparatorsFromTheArguments) {
    // With 122 bytes of fill the text is 127 bytes long and, with its terminating zero, just fills
    // the first buffer of 128. One more x makes 128 bytes, leaves no room for the zero and brings
    // the second attempt with 256.
    std::string fill(127 - 5, 'x'); // "T\bM\bA" around it: 127 bytes
    sim::QueueDialogScript({sim::Press(13)});
    EXPECT_EQ(SimpleDialog(nullptr, 0, "T\bM%s\bA", fill.c_str()), 1);
    EXPECT_EQ(sim::FormatSizes(), std::vector<size_t>{128});
    sim::Reset();
    sim::QueueDialogScript({sim::Press(13)});
    EXPECT_EQ(SimpleDialog(nullptr, 0, "T\bM%sx\bA", fill.c_str()), 1);
    EXPECT_EQ(sim::FormatSizes(), (std::vector<size_t>{128, 256})) << "128 bytes do not fit";
    sim::Reset();
    std::string message;
    sim::QueueDialogScript(
        {sim::Call([&](HWND d) { message = Text(sim::DialogItem(d, 12)); }), sim::Press(14)});
    // The text is split after formatting, so separators and a * that come from an argument count
    // too: the fields are Title, Message, *Go and Stop. Stop is the second button, hence 14 and
    // the result 2, and the 3 controls are the message and the two buttons.
    EXPECT_EQ(SimpleDialog(nullptr, 0, "%s\b%s", "Title", "Message\b*Go\bStop"), 2);
    EXPECT_EQ(message, "Message");
    EXPECT_EQ(sim::DialogRuns()[0].itemCount, 3);
}

TEST(SimpleDialog, MoreButtonsThanTheUsualBlockHolds) {
    std::string text = "T\bM";
    for (int i = 0; i < 40; ++i) {
        text += "\bB" + std::to_string(i);
    }
    // Identifiers run on at 12 plus the position, so this is the 40th button, 52, and the result
    // is 40. With the message and the icon there are 42 controls, and this button is the last of
    // them.
    sim::QueueDialogScript({sim::Press(11 + 41)});
    EXPECT_EQ(SimpleDialog(nullptr, SimpleDialogIconHand, "%s", text.c_str()), 40);
    const sim::DialogRun& run = sim::DialogRuns()[0];
    ASSERT_EQ(run.items.size(), 42u);
    EXPECT_EQ(run.items.back().id, 52);
    EXPECT_EQ(run.items.back().className, "Button");
}

} // namespace
