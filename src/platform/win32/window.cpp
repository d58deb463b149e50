// Only Win32 calls: windows and the device contexts of windows.
#include <windows.h>

#include "../sys.h"

#include <cstddef>

// The rectangle calls below let Windows fill the caller's Rect directly, so both layouts must
// coincide.
static_assert(sizeof(RECT) == sizeof(qv::sys::Rect) &&
                  offsetof(RECT, bottom) == offsetof(qv::sys::Rect, bottom),
              "RECT layout");
static_assert(sizeof(POINT) == sizeof(qv::sys::Point), "POINT layout");

namespace qv::sys {

namespace {
RECT* AsRect(Rect* r) {
    return reinterpret_cast<RECT*>(r);
}
} // namespace

uint32_t GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}
bool IsWindow(HWND window) {
    return ::IsWindow(window) != 0;
}
bool GetWindowRect(HWND window, Rect* rect) {
    return ::GetWindowRect(window, AsRect(rect)) != 0;
}
// The client rectangle starts at 0,0, so right and bottom are its width and height; ClientToScreen
// turns such a corner into a screen position.
bool GetClientRect(HWND window, Rect* rect) {
    return ::GetClientRect(window, AsRect(rect)) != 0;
}
bool ClientToScreen(HWND window, Point* point) {
    return ::ClientToScreen(window, reinterpret_cast<POINT*>(point)) != 0;
}
int GetSystemMetrics(int index) {
    return ::GetSystemMetrics(index);
}
HDC GetDC(HWND window) {
    return ::GetDC(window);
}
// Pairs with GetDC. Returns the platform's integer unchanged: 1 when the context was released, 0
// when not.
int ReleaseDC(HWND window, HDC dc) {
    return ::ReleaseDC(window, dc);
}

} // namespace qv::sys
