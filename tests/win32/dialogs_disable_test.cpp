// DisableAllWindows on real windows: which ones it takes, and the order in which it
// gives them back, seen through the WM_ENABLE messages the windows receive.
#include <windows.h>

#include <qvcore/dialogs.h>

#include "support/process_windows.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

struct EnableMessage {
    HWND window;
    bool enabled;
};
// Global because a window procedure gets no context from the test. EnableWindow sends WM_ENABLE
// before it returns, so the entries stand in the order of the calls.
std::vector<EnableMessage> gEnableMessages;

LRESULT CALLBACK RecordingProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENABLE) {
        gEnableMessages.push_back({w, wParam != 0});
    }
    return DefWindowProcA(w, message, wParam, lParam);
}

const char* RecordingClass() {
    // Kept across calls, since registering the same class name twice fails; after a failed
    // registration the next call tries again.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c = {};
        c.lpfnWndProc = &RecordingProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "qvtest.recording";
        registered = RegisterClassA(&c) != 0;
    }
    return "qvtest.recording";
}

// With a parent the window is a child, without one a top-level window. None has WS_VISIBLE, so
// nothing appears on screen.
HWND TopLevel(HWND parent = nullptr) {
    DWORD style = parent != nullptr ? WS_CHILD : WS_OVERLAPPEDWINDOW;
    return CreateWindowExA(0, RecordingClass(), "qvtest", style, 0, 0, 100, 100, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

using qvtest::ProcessWindows;

// Drops messages of windows other than the three given, so windows the test did not create cannot
// upset the comparison.
std::vector<HWND> Sequence(HWND only1, HWND only2, HWND only3, bool enabled) {
    std::vector<HWND> order;
    for (const EnableMessage& m : gEnableMessages) {
        if (m.enabled == enabled && (m.window == only1 || m.window == only2 || m.window == only3)) {
            order.push_back(m.window);
        }
    }
    return order;
}

TEST(DisableAllWindowsWin32, DisablesTheProcessWindowsAndEnablesThemNewestFirst) {
    HWND a = TopLevel();
    HWND b = TopLevel();
    HWND c = TopLevel();
    HWND except = TopLevel();
    HWND disabled = TopLevel();
    HWND child = TopLevel(a);
    ASSERT_TRUE(a && b && c && except && disabled && child);
    // Must come before the snapshot, which then records this window as disabled, and before the
    // clear, which drops the message this call causes.
    EnableWindow(disabled, FALSE);
    std::map<HWND, bool> before = ProcessWindows();
    gEnableMessages.clear();
    {
        DisableAllWindows disabler;
        disabler.Disable(except, a);
        EXPECT_FALSE(IsWindowEnabled(a));
        EXPECT_FALSE(IsWindowEnabled(b));
        EXPECT_FALSE(IsWindowEnabled(c));
        EXPECT_TRUE(IsWindowEnabled(except));
        // IsWindowEnabled reads the child's own state, so it stays true although its parent is
        // disabled.
        EXPECT_TRUE(IsWindowEnabled(child)) << "child windows are never touched";
        for (const auto& [w, enabled] : ProcessWindows()) {
            EXPECT_TRUE(!enabled || w == except) << "every other window of the process";
        }
        std::vector<HWND> disabledOrder = Sequence(a, b, c, false);
        ASSERT_EQ(disabledOrder.size(), 3u);
        disabler.Enable();
        std::vector<HWND> enabledOrder = Sequence(a, b, c, true);
        // If the windows were disabled as c, b, a, they must be enabled as a, b, c.
        EXPECT_EQ(enabledOrder, std::vector<HWND>(disabledOrder.rbegin(), disabledOrder.rend()));
        EXPECT_FALSE(IsWindowEnabled(disabled)) << "it was disabled before";
    }
    // The destructor has run by now, after an explicit Enable, and must not have changed the
    // result.
    EXPECT_EQ(ProcessWindows(), before);
    // The child goes first, because destroying its parent would destroy it too.
    for (HWND w : {child, a, b, c, except, disabled}) {
        DestroyWindow(w);
    }
}

TEST(DisableAllWindowsWin32, AWindowDestroyedMeanwhileIsSkipped) {
    HWND a = TopLevel();
    HWND gone = TopLevel();
    std::map<HWND, bool> before = ProcessWindows();
    // The maps are compared by key as well, and this window will no longer exist then.
    before.erase(gone);
    {
        DisableAllWindows disabler;
        disabler.Disable(nullptr, nullptr);
        EXPECT_FALSE(IsWindowEnabled(a));
        // The disabler still holds this handle. Enable is not called here, so the destructor at
        // the end of the scope has to bring the other window back.
        DestroyWindow(gone);
    }
    EXPECT_EQ(ProcessWindows(), before);
    DestroyWindow(a);
}

} // namespace
