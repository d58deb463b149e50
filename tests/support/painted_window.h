// A topmost window of the test process, painted by the test's own window procedure, for
// tests that need known pixels on the real screen. Placed by the caller, away from the
// screen's centre where other tests' dialogs appear.
#pragma once

#include "message_pump.h"

#include <windows.h>

namespace qvtest {

// A rectangle of one colour, for window procedures that paint known pixels.
inline void FillSolid(HDC dc, const RECT& rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

class PaintedWindow {
public:
    // exStyle is added to WS_EX_TOPMOST (WS_EX_LAYOUTRTL for a mirrored window, say).
    PaintedWindow(const char* className, const char* title, WNDPROC procedure, DWORD style,
                  RECT place, DWORD exStyle = 0) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&windowClass);
        handle_ = CreateWindowExA(WS_EX_TOPMOST | exStyle, className, title, style | WS_VISIBLE,
                                  place.left, place.top, place.right - place.left,
                                  place.bottom - place.top, nullptr, nullptr, windowClass.hInstance,
                                  nullptr);
        if (handle_ != nullptr) {
            UpdateWindow(handle_);
            PumpMessages();
        }
    }
    ~PaintedWindow() {
        if (handle_ != nullptr) {
            DestroyWindow(handle_);
            PumpMessages();
        }
    }
    PaintedWindow(const PaintedWindow&) = delete;
    PaintedWindow& operator=(const PaintedWindow&) = delete;

    HWND Handle() const { return handle_; }

private:
    HWND handle_ = nullptr;
};

} // namespace qvtest
