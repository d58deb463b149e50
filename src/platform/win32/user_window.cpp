// Only Win32 calls: windows, system metrics, the device contexts of windows, thread
// timers.
#include <windows.h>

#include "sys/user/window.h"

#include <cstddef>
#include <type_traits>

// AsRect lets Windows write straight into the caller's Rect, so the size and the place of the last
// field must agree.
static_assert(sizeof(RECT) == sizeof(qv::sys::Rect) &&
                  offsetof(RECT, bottom) == offsetof(qv::sys::Rect, bottom),
              "RECT layout");
static_assert(sizeof(POINT) == sizeof(qv::sys::Point), "POINT layout");
static_assert(std::is_same<WNDENUMPROC, qv::sys::EnumWindowsProc>::value, "WNDENUMPROC");
static_assert(std::is_same<TIMERPROC, qv::sys::TimerProc>::value, "TIMERPROC");
// The constants asserted here and below are passed to Windows as they are, with no translation
// table, so each must equal its platform counterpart.
static_assert(qv::sys::kWsChild == WS_CHILD && qv::sys::kWsVisible == WS_VISIBLE &&
                  qv::sys::kWsDisabled == WS_DISABLED && qv::sys::kWsTabStop == WS_TABSTOP &&
                  qv::sys::kWsMinimizeBox == WS_MINIMIZEBOX,
              "window styles");
static_assert(qv::sys::kWmDestroy == WM_DESTROY && qv::sys::kWmClose == WM_CLOSE &&
                  qv::sys::kWmShowWindow == WM_SHOWWINDOW && qv::sys::kWmSetFont == WM_SETFONT &&
                  qv::sys::kWmGetFont == WM_GETFONT && qv::sys::kWmTimer == WM_TIMER,
              "window messages");
static_assert(qv::sys::kSwpNoSize == SWP_NOSIZE && qv::sys::kSwpNoMove == SWP_NOMOVE &&
                  qv::sys::kSwpNoZOrder == SWP_NOZORDER &&
                  qv::sys::kSwpFrameChanged == SWP_FRAMECHANGED,
              "SetWindowPos flags");
// The indices are negative (GWL_STYLE is -16), so the index parameters of the two functions that
// take them are signed.
static_assert(qv::sys::kGwlpUserData == GWLP_USERDATA && qv::sys::kGwlStyle == GWL_STYLE &&
                  qv::sys::kGwlpId == GWLP_ID,
              "window data indices");
static_assert(qv::sys::kSmCxIcon == SM_CXICON && qv::sys::kSmCyIcon == SM_CYICON &&
                  qv::sys::kSmCxFullScreen == SM_CXFULLSCREEN &&
                  qv::sys::kSmCyFullScreen == SM_CYFULLSCREEN && qv::sys::kSmCxMin == SM_CXMIN &&
                  qv::sys::kSmCyMin == SM_CYMIN,
              "system metrics");

namespace qv::sys {

namespace {
RECT* AsRect(Rect* r) {
    return reinterpret_cast<RECT*>(r);
}
} // namespace

// False does not have to mean failure: a callback that stops the enumeration early by returning
// FALSE gives it too.
bool EnumWindows(EnumWindowsProc proc, intptr_t param) {
    return ::EnumWindows(proc, param) != 0;
}
// Returns 0 when the window is not valid, and then leaves *processId untouched. processId may be
// null when the thread alone is wanted.
uint32_t GetWindowThreadProcessId(HWND window, uint32_t* processId) {
    // A local DWORD receives the id because DWORD is unsigned long, a different type from uint32_t
    // although equally wide.
    DWORD pid = 0;
    DWORD thread = ::GetWindowThreadProcessId(window, &pid);
    if (processId != nullptr && thread != 0) {
        *processId = pid;
    }
    return thread;
}
bool IsWindow(HWND window) {
    return ::IsWindow(window) != 0;
}
bool IsWindowEnabled(HWND window) {
    return ::IsWindowEnabled(window) != 0;
}
// The result is the earlier state, not success: true when the window was disabled before the call.
// Enabling a disabled window gives true, enabling an enabled one false.
bool EnableWindow(HWND window, bool enable) {
    return ::EnableWindow(window, enable ? TRUE : FALSE) != 0;
}
HWND GetActiveWindow() {
    return ::GetActiveWindow();
}
// Returns the window that was active before, so a caller can restore it later, or null on failure.
HWND SetActiveWindow(HWND window) {
    return ::SetActiveWindow(window);
}
bool DestroyWindow(HWND window) {
    return ::DestroyWindow(window) != 0;
}

bool GetWindowRect(HWND window, Rect* rect) {
    return ::GetWindowRect(window, AsRect(rect)) != 0;
}
bool GetClientRect(HWND window, Rect* rect) {
    return ::GetClientRect(window, AsRect(rect)) != 0;
}
// The point is both input and output: client coordinates go in and are overwritten with screen
// coordinates.
bool ClientToScreen(HWND window, Point* point) {
    return ::ClientToScreen(window, reinterpret_cast<POINT*>(point)) != 0;
}
int GetSystemMetrics(int index) {
    return ::GetSystemMetrics(index);
}
intptr_t GetWindowLongPtrA(HWND window, int index) {
    return ::GetWindowLongPtrA(window, index);
}
// Returns the previous value. A 0 may be a stored 0 or a failure, and the return value alone does
// not tell which.
intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value) {
    return ::SetWindowLongPtrA(window, index, value);
}
bool SetWindowTextA(HWND window, const char* text) {
    return ::SetWindowTextA(window, text) != 0;
}
// Flags decide which arguments count: kSwpNoMove ignores x and y, kSwpNoSize ignores cx and cy,
// and kSwpNoZOrder ignores insertAfter.
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    return ::SetWindowPos(window, insertAfter, x, y, cx, cy, flags) != 0;
}
// Waits until the window's procedure has handled the message; the meaning of the result depends on
// the message.
intptr_t SendMessageA(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return ::SendMessageA(window, message, wParam, lParam);
}

// A context obtained here must go back through ReleaseDC, with the same window and on the same
// thread.
HDC GetDC(HWND window) {
    return ::GetDC(window);
}
int ReleaseDC(HWND window, HDC dc) {
    return ::ReleaseDC(window, dc);
}

uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t elapse, TimerProc proc) {
    return ::SetTimer(window, id, elapse, proc);
}
bool KillTimer(HWND window, uintptr_t id) {
    return ::KillTimer(window, id) != 0;
}

} // namespace qv::sys
