// A topmost window of the test process, painted by the test's own window procedure, for
// tests that need known pixels on the real screen. Placed by the caller, away from the
// screen's centre where other tests' dialogs appear.
#pragma once

#include <windows.h>

namespace qvtest {

inline void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

class PaintedWindow {
public:
    PaintedWindow(const char* className, const char* title, WNDPROC procedure, DWORD style,
                  RECT place) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = className;
        windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClassA(&windowClass);
        handle_ = CreateWindowExA(WS_EX_TOPMOST, className, title, style | WS_VISIBLE, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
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
