// The simulated platform's control interface, user: the window table, system metrics,
// window enabling, the active window, window positions and thread timers.
#pragma once

#include "../kernel/system.h"

namespace qv::sim {

// ---- the window table --------------------------------------------------------------

struct WindowSpec {
    uint32_t processId = kCurrentProcessId;
    HWND parent = nullptr; // null: a top-level window
    bool enabled = true;
    sys::Rect rect{0, 0, 0, 0};    // window rectangle, screen coordinates
    sys::Rect client{0, 0, 0, 0};  // client rectangle, client coordinates
    sys::Point clientOrigin{0, 0}; // screen position of the client area's corner
    std::string text;
    uint32_t style = 0;
    int id = 0;
    HWND owner = nullptr; // a top-level window's owner
    std::string className;
    bool visible = true;
    // A right-to-left layout (WS_EX_LAYOUTRTL): client x counts leftward from the client
    // area's right edge, so ClientToScreen of client x gives clientOrigin.x + the client
    // width - x, and the client's top-left corner converts to the screen's right edge.
    bool mirrored = false;
    // The font the window answers WM_GETFONT with (null: none, so the system font).
    sys::HFONT font = nullptr;
};

// A new window, on top of the others (EnumWindows meets it first). SendMessageA to it
// answers WM_GETFONT with its font and takes a new one with WM_SETFONT, without asking a
// dialog procedure (the library's leaves both to the platform); any other message
// answers 0.
HWND CreateWindow(const WindowSpec& spec);
// Ends a window (and its children): IsWindow is then false for it.
void DestroyWindow(HWND window);

// GetSystemMetrics: by default what Wine gives at 96 dots per inch (icons 32 × 32, the
// full-screen client area 1280 × 1035, the smallest captioned window 112 × 27); 0 for
// every other index.
void SetSystemMetric(int index, int value);

// What a window is now, read without a call of the library's (false, "" and an empty
// rectangle for a handle that names no window), and its enabled state changed behind
// the library's back.
bool WindowEnabled(HWND window);
void SetWindowEnabled(HWND window, bool enabled);
std::string WindowText(HWND window);
sys::Rect WindowRect(HWND window);
// The live children of a window, in creation order.
std::vector<HWND> Children(HWND parent);

// ---- window enabling ---------------------------------------------------------------

struct EnableWindowCall {
    HWND window;
    bool enable;
};
// Every EnableWindow call of the library, in order.
const std::vector<EnableWindowCall>& EnableWindowCalls();

// ---- the active window -------------------------------------------------------------

// The calling thread's active window (not counted as a fallible call).
HWND ActiveWindow();
// Makes a window active; null: another application is active.
void ActivateWindow(HWND window);
// The windows SetActiveWindow was given, in order.
const std::vector<HWND>& SetActiveWindowCalls();

// ---- positions -------------------------------------------------------------------

struct WindowPosCall {
    HWND window;
    HWND insertAfter;
    int x, y, cx, cy;
    uint32_t flags;
};
// Every SetWindowPos call of the library, in order.
const std::vector<WindowPosCall>& WindowPosCalls();

// A control's rectangle in its parent's client coordinates.
sys::Rect ChildRect(HWND control);

// ---- thread timers ---------------------------------------------------------------

struct SimTimer {
    HWND window;
    uintptr_t id;
    uint32_t elapse;
    sys::TimerProc proc;
    uintptr_t requestedId; // what SetTimer was given (ignored without a window)
};

// The live timers, in the order they were made ("SetTimer" can be failed). Identifiers
// of timers without a window are never reused in a process. SetTimer and KillTimer report
// the events "SetTimer <id>" and "KillTimer <id>" (decimal identifiers).
std::vector<SimTimer> LiveTimers();

// Delivers one tick (WM_TIMER) to every timer alive when called, in the order they were
// made; a timer killed before its turn gets none. A timer procedure may call this again
// (a modal loop inside a tick). Returns the number of ticks delivered.
int FireTimers();

} // namespace qv::sim
