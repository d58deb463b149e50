// Only the simulation: the window and device-context tables, shared by the simulated
// window, dialog and GDI operations.
#pragma once

#include "../handle_table.h"
#include "../world.h"

#include <string>
#include <vector>

namespace qv::sim {

struct SimWindow {
    HWND handle;
    uint32_t processId;
    HWND parent;
    bool enabled;
    bool createdEnabled;
    sys::Rect rect;
    sys::Rect client;
    sys::Point clientOrigin;
    std::string text;
    uint32_t style;
    int id;
    intptr_t userData;
    HWND owner;
    std::string className;
    bool visible;
    bool mirrored;
    sys::HFONT font;
};

// A live window, or null for a handle that names none.
SimWindow* FindWindow(HWND window);
// Live top-level windows, the topmost first.
std::vector<SimWindow*> TopLevelWindows();
// Live children of a window, in creation order.
std::vector<SimWindow*> ChildWindows(HWND parent);
// The thread's active window as last made so (it may name a window since destroyed).
HWND& ActiveWindowSlot();

enum class DcKind { Window, Screen, Display, Memory };
struct SimDc {
    DcKind kind;
    HWND window;
};

// A new device context, counted as outstanding until FreeDc.
sys::HDC NewDc(DcKind kind, HWND window);
// A live device context, or null.
SimDc* FindDc(sys::HDC dc);
// False when dc names no live device context.
bool FreeDc(sys::HDC dc);

} // namespace qv::sim
