// Simulation control: the window table, system metrics and device contexts.
#pragma once

#include "../sys.h"

#include <string>

namespace qv::sim {

// The identifier of the simulated current process.
inline constexpr uint32_t kCurrentProcessId = 0x1234;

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
};

// A new window, on top of the others (EnumWindows meets it first).
HWND CreateWindow(const WindowSpec& spec);
// Ends a window (and its children): IsWindow is then false for it.
void DestroyWindow(HWND window);

void SetSystemMetric(int index, int value);

} // namespace qv::sim
