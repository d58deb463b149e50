// Seam: dialogs from in-memory templates, window enabling and enumeration, text extents.
#pragma once

#include "types.h"

#include <cstdarg>

// The calling convention of procedures the platform calls back (CALLBACK).
#if defined(_WIN32)
#define QV_CALLBACK __stdcall
#else
#define QV_CALLBACK
#endif

namespace qv::sys {

// The platform's numbers that the dialog logic and the simulation share.
enum : uint32_t {
    kWmDestroy = 0x0002,
    kWmClose = 0x0010,
    kWmShowWindow = 0x0018,
    kWmSetFont = 0x0030,
    kWmInitDialog = 0x0110,
    kWmCommand = 0x0111,
    kStmSetIcon = 0x0170,
    kSwpNoZOrder = 0x0004,
    kSwpFrameChanged = 0x0020,
};
enum : int {
    kGwlpUserData = -21,
    kGwlStyle = -16,
    kGwlpId = -12,
    kSmCxIcon = 11,
    kSmCyIcon = 12,
    kSmCxFullScreen = 16,
    kSmCyFullScreen = 17,
    kIdOk = 1,
    kIdCancel = 2,
};

// WNDENUMPROC and DLGPROC, with the Win32 types.
using EnumWindowsProc = int(QV_CALLBACK*)(HWND window, intptr_t param);
using DlgProc = intptr_t(QV_CALLBACK*)(HWND window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam);

// SIZE, with the Win32 layout.
struct TextExtent {
    int32_t cx;
    int32_t cy;
};

// ---- window enabling and enumeration -----------------------------------------------

// Calls proc for every top-level window, synchronously, until it returns 0.
bool EnumWindows(EnumWindowsProc proc, intptr_t param);
// The creating thread's id; *processId (when not null) receives the process's id.
uint32_t GetWindowThreadProcessId(HWND window, uint32_t* processId);
bool IsWindowEnabled(HWND window);
// True when the window was disabled before the call.
bool EnableWindow(HWND window, bool enable);
HWND GetActiveWindow();
// The previously active window, or null.
HWND SetActiveWindow(HWND window);

// ---- the modal dialog --------------------------------------------------------------

// A shared system icon (instance null, id in the integer-resource form); null on failure.
HICON LoadIconA(HINSTANCE instance, intptr_t iconId);
// Runs a dialog from an in-memory template modally; the value given to EndDialog, or 0
// (invalid owner) or -1 when the dialog cannot be made.
intptr_t DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                 DlgProc proc, intptr_t initParam);
bool EndDialog(HWND dialog, intptr_t result);
bool DestroyWindow(HWND window);
intptr_t GetWindowLongPtrA(HWND window, int index);
intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value);
bool SetWindowTextA(HWND window, const char* text);
bool SetDlgItemTextA(HWND dialog, int id, const char* text);
HWND GetDlgItem(HWND dialog, int id);
intptr_t SendDlgItemMessageA(HWND dialog, int id, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags);
// Converts a rectangle in the dialog's units to pixels, in place.
bool MapDialogRect(HWND dialog, Rect* rect);
bool GetTextExtentPointA(HDC dc, const char* text, int length, TextExtent* size);

// ---- the formatter -----------------------------------------------------------------

// The platform's printf-style formatter (the runtime's _vsnprintf): at most size bytes;
// the count written without the NUL, or -1 when the output did not fit (also on an
// error). When the count equals size no NUL is written.
int _vsnprintf(char* buffer, size_t size, const char* format, va_list args);
// The count the same format and arguments produce, or -1 on an error.
int _vscprintf(const char* format, va_list args);

} // namespace qv::sys
