// Only Win32 calls: dialogs from in-memory templates, window enabling and enumeration,
// text extents, the runtime's formatter.
#include <windows.h>

#include "../sys.h"

#include <cstdio>
#include <type_traits>

// Runs dialogs and reaches their windows and controls through Win32, and adds text measuring and
// the C runtime's formatter. The callback types must be identical to the platform's, since
// procedures are passed on without a cast. A dialog's control flow goes through
// DialogBoxIndirectParamA, which calls the procedure for messages until that procedure calls
// EndDialog. Rectangles and extents are the caller's own records, filled in place through casts.
static_assert(std::is_same<WNDENUMPROC, qv::sys::EnumWindowsProc>::value, "WNDENUMPROC");
static_assert(std::is_same<DLGPROC, qv::sys::DlgProc>::value, "DLGPROC");
static_assert(sizeof(SIZE) == sizeof(qv::sys::TextExtent), "SIZE layout");
// Callers compare and send these numbers without seeing windows.h, so a differing value would have
// to be caught here, at compile time.
static_assert(WM_INITDIALOG == qv::sys::kWmInitDialog && WM_SHOWWINDOW == qv::sys::kWmShowWindow &&
                  WM_COMMAND == qv::sys::kWmCommand && WM_CLOSE == qv::sys::kWmClose &&
                  WM_DESTROY == qv::sys::kWmDestroy && WM_SETFONT == qv::sys::kWmSetFont &&
                  STM_SETICON == qv::sys::kStmSetIcon && GWLP_USERDATA == qv::sys::kGwlpUserData &&
                  SWP_NOZORDER == qv::sys::kSwpNoZOrder &&
                  SWP_FRAMECHANGED == qv::sys::kSwpFrameChanged,
              "the platform's numbers");

namespace qv::sys {

bool EnumWindows(EnumWindowsProc proc, intptr_t param) {
    return ::EnumWindows(proc, param) != 0;
}
// A thread id of 0 means the call failed; *processId is then left as the caller set it.
uint32_t GetWindowThreadProcessId(HWND window, uint32_t* processId) {
    DWORD pid = 0;
    DWORD thread = ::GetWindowThreadProcessId(window, &pid);
    if (processId != nullptr && thread != 0) {
        *processId = pid;
    }
    return thread;
}
bool IsWindowEnabled(HWND window) {
    return ::IsWindowEnabled(window) != 0;
}
bool EnableWindow(HWND window, bool enable) {
    return ::EnableWindow(window, enable ? TRUE : FALSE) != 0;
}
// Sees only windows attached to the calling thread's message queue, so null does not mean that no
// window is active elsewhere.
HWND GetActiveWindow() {
    return ::GetActiveWindow();
}
HWND SetActiveWindow(HWND window) {
    return ::SetActiveWindow(window);
}

// The number travels in the name pointer, and only its low 16 bits count: 65537 would ask for icon
// 1.
HICON LoadIconA(HINSTANCE instance, intptr_t iconId) {
    return ::LoadIconA(instance, MAKEINTRESOURCEA(iconId));
}
// Blocks until the dialog ends and returns the value given to EndDialog; -1 reports a failure to
// create it. initParam reaches the procedure as the lParam of WM_INITDIALOG.
intptr_t DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                 DlgProc proc, intptr_t initParam) {
    return ::DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                     proc, initParam);
}
// Only marks the dialog for closing; it goes away once the dialog procedure has returned.
bool EndDialog(HWND dialog, intptr_t result) {
    return ::EndDialog(dialog, result) != 0;
}
bool DestroyWindow(HWND window) {
    return ::DestroyWindow(window) != 0;
}
intptr_t GetWindowLongPtrA(HWND window, int index) {
    return ::GetWindowLongPtrA(window, index);
}
// Returns the previous value, so 0 may be either that value or a failure. To tell them apart,
// clear the last error before the call and read it afterwards.
intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value) {
    return ::SetWindowLongPtrA(window, index, value);
}
bool SetWindowTextA(HWND window, const char* text) {
    return ::SetWindowTextA(window, text) != 0;
}
bool SetDlgItemTextA(HWND dialog, int id, const char* text) {
    return ::SetDlgItemTextA(dialog, id, text) != 0;
}
HWND GetDlgItem(HWND dialog, int id) {
    return ::GetDlgItem(dialog, id);
}
intptr_t SendDlgItemMessageA(HWND dialog, int id, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    return ::SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    return ::SetWindowPos(window, insertAfter, x, y, cx, cy, flags) != 0;
}
// Converts dialog units to pixels in place, using the dialog's font: with base units of 6 by 13, a
// right edge of 40 becomes 40 * 6 / 4 = 60.
bool MapDialogRect(HWND dialog, Rect* rect) {
    return ::MapDialogRect(dialog, reinterpret_cast<RECT*>(rect)) != 0;
}
bool GetTextExtentPointA(HDC dc, const char* text, int length, TextExtent* size) {
    return ::GetTextExtentPointA(dc, text, length, reinterpret_cast<SIZE*>(size)) != 0;
}

// Writes no NUL when the text fills the buffer: "abcd" with size 4 returns 4 unterminated, and
// longer text returns a negative value.
int _vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    return ::_vsnprintf(buffer, size, format, args);
}
// The length leaves out the NUL, so a buffer needs one more. The call uses up args; formatting
// afterwards needs a va_copy made beforehand.
int _vscprintf(const char* format, va_list args) {
    return ::_vscprintf(format, args);
}

} // namespace qv::sys
