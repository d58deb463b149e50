// Seam, user: windows (enumeration, enabling, activation, rectangles, window data,
// positions), system metrics, the device contexts of windows, and thread timers.
#pragma once

#include "../base.h"

namespace qv::sys {

// ---- numbers ------------------------------------------------------------------------

// Window styles (WS_*).
enum : uint32_t {
    kWsChild = 0x40000000,
    kWsVisible = 0x10000000,
    kWsDisabled = 0x08000000,
    kWsTabStop = 0x00010000,
    kWsMinimizeBox = 0x00020000,
};

// Window messages (WM_*) that the library sends, handles or waits for.
enum : uint32_t {
    kWmDestroy = 0x0002,
    kWmClose = 0x0010,
    kWmShowWindow = 0x0018,
    kWmSetFont = 0x0030,
    kWmGetFont = 0x0031,
    kWmTimer = 0x0113,
};

// SetWindowPos flags (SWP_*).
enum : uint32_t {
    kSwpNoSize = 0x0001,
    kSwpNoMove = 0x0002,
    kSwpNoZOrder = 0x0004,
    kSwpFrameChanged = 0x0020,
};

// Window data indices (GWLP_USERDATA, GWL_STYLE, GWLP_ID).
enum : int {
    kGwlpUserData = -21,
    kGwlStyle = -16,
    kGwlpId = -12,
};

// System metrics (SM_*).
enum : int {
    kSmCxIcon = 11,
    kSmCyIcon = 12,
    kSmCxFullScreen = 16,
    kSmCyFullScreen = 17,
    kSmCxMin = 28,
    kSmCyMin = 29,
};

// ---- enumeration and enabling ---------------------------------------------------------

// WNDENUMPROC, with the Win32 types.
using EnumWindowsProc = int(QV_CALLBACK*)(HWND window, intptr_t param);

// Calls proc for every top-level window, synchronously, until it returns 0.
bool EnumWindows(EnumWindowsProc proc, intptr_t param);
// The creating thread's id; *processId (when not null) receives the process's id.
uint32_t GetWindowThreadProcessId(HWND window, uint32_t* processId);
bool IsWindow(HWND window);
bool IsWindowEnabled(HWND window);
// True when the window was disabled before the call.
bool EnableWindow(HWND window, bool enable);
HWND GetActiveWindow();
// The previously active window, or null.
HWND SetActiveWindow(HWND window);
bool DestroyWindow(HWND window);

// ---- rectangles, data, texts and positions ---------------------------------------------

bool GetWindowRect(HWND window, Rect* rect);
bool GetClientRect(HWND window, Rect* rect);
bool ClientToScreen(HWND window, Point* point);
int GetSystemMetrics(int index);
intptr_t GetWindowLongPtrA(HWND window, int index);
intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value);
bool SetWindowTextA(HWND window, const char* text);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags);
// Sends a message to the window's procedure and returns its answer; 0 when the window
// cannot be reached (WM_GETFONT's answer is then no font).
intptr_t SendMessageA(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// ---- device contexts of windows -------------------------------------------------------

// GetDC(nullptr) is the screen's device context. Null on failure.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// ---- thread timers --------------------------------------------------------------------

// TIMERPROC: the window, WM_TIMER, the timer's identifier and the tick count.
using TimerProc = void(QV_CALLBACK*)(HWND window, unsigned int message, uintptr_t id,
                                     qv_ulong time);

// A timer of the calling thread: with no window, `id` is ignored and a new identifier
// (never 0) is returned; 0 on failure. Its ticks arrive as messages that the thread's
// dispatching turns into calls of proc.
uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TimerProc proc);
bool KillTimer(HWND window, uintptr_t id);

} // namespace qv::sys
