// Only the simulation: windows (enumeration, enabling, activation, rectangles, window
// data, texts, positions, messages), system metrics and the device contexts of windows.
#include "dialogs_state.h"
#include "window_table.h"

#include <map>
#include <vector>

namespace qv::sim {

namespace {

struct WindowCallsState {
    std::map<int, int> metrics = {
        {sys::kSmCxIcon, 32},         {sys::kSmCyIcon, 32}, {sys::kSmCxFullScreen, 1280},
        {sys::kSmCyFullScreen, 1035}, {sys::kSmCxMin, 112}, {sys::kSmCyMin, 27},
    };
    std::vector<EnableWindowCall> enableCalls;
    HWND active = nullptr;
    std::vector<HWND> setActiveCalls;
    std::vector<WindowPosCall> windowPosCalls;
};

WindowCallsState& State() {
    return StateOf<WindowCallsState>();
}

const StateArea<WindowCallsState> gArea("window calls");

// Moves a window and, with it, every window inside it.
void Shift(HWND window, int dx, int dy) {
    SimWindow* w = FindWindow(window);
    if (w == nullptr || (dx == 0 && dy == 0)) {
        return;
    }
    w->rect = {w->rect.left + dx, w->rect.top + dy, w->rect.right + dx, w->rect.bottom + dy};
    w->clientOrigin = {w->clientOrigin.x + dx, w->clientOrigin.y + dy};
    for (SimWindow* child : ChildWindows(window)) {
        Shift(child->handle, dx, dy);
    }
}

} // namespace

void SetSystemMetric(int index, int value) {
    State().metrics[index] = value;
}

const std::vector<EnableWindowCall>& EnableWindowCalls() {
    return State().enableCalls;
}

HWND ActiveWindow() {
    HWND a = State().active;
    return FindWindow(a) != nullptr ? a : nullptr;
}
void ActivateWindow(HWND window) {
    State().active = window;
}
const std::vector<HWND>& SetActiveWindowCalls() {
    return State().setActiveCalls;
}
HWND& ActiveWindowSlot() {
    return State().active;
}

const std::vector<WindowPosCall>& WindowPosCalls() {
    return State().windowPosCalls;
}

sys::Rect ChildRect(HWND control) {
    SimWindow* w = FindWindow(control);
    if (w == nullptr) {
        return {0, 0, 0, 0};
    }
    sys::Point o{0, 0};
    if (SimWindow* p = FindWindow(w->parent)) {
        o = p->clientOrigin;
    }
    return {w->rect.left - o.x, w->rect.top - o.y, w->rect.right - o.x, w->rect.bottom - o.y};
}

} // namespace qv::sim

namespace qv::sys {

bool EnumWindows(EnumWindowsProc proc, intptr_t param) {
    if (sim::ShouldFail(sim::Op::EnumWindows)) {
        return false;
    }
    // The windows as they are now; one destroyed by the callback is not visited.
    std::vector<HWND> handles;
    for (sim::SimWindow* w : sim::TopLevelWindows()) {
        handles.push_back(w->handle);
    }
    for (HWND h : handles) {
        if (sim::FindWindow(h) != nullptr && proc(h, param) == 0) {
            break;
        }
    }
    return true;
}

uint32_t GetWindowThreadProcessId(HWND window, uint32_t* processId) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::GetWindowThreadProcessId) || w == nullptr) {
        SetLastError(sys::kErrorInvalidWindowHandle);
        return 0;
    }
    if (processId != nullptr) {
        *processId = w->processId;
    }
    return w->processId + 1; // a thread of that process
}

bool IsWindow(HWND window) {
    return sim::FindWindow(window) != nullptr;
}

bool IsWindowEnabled(HWND window) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::IsWindowEnabled) || w == nullptr) {
        return false;
    }
    return w->enabled;
}

bool EnableWindow(HWND window, bool enable) {
    sim::State().enableCalls.push_back({window, enable});
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::EnableWindow) || w == nullptr) {
        return false;
    }
    bool wasDisabled = !w->enabled;
    w->enabled = enable;
    return wasDisabled;
}

HWND GetActiveWindow() {
    if (sim::ShouldFail(sim::Op::GetActiveWindow)) {
        return nullptr;
    }
    return sim::ActiveWindow();
}

HWND SetActiveWindow(HWND window) {
    sim::WindowCallsState& s = sim::State();
    s.setActiveCalls.push_back(window);
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::SetActiveWindow) || w == nullptr || w->parent != nullptr) {
        return nullptr;
    }
    HWND previous = sim::ActiveWindow();
    s.active = window;
    return previous;
}

bool DestroyWindow(HWND window) {
    if (sim::ShouldFail(sim::Op::DestroyWindow)) {
        return false;
    }
    if (sim::FindWindow(window) == nullptr) {
        SetLastError(sys::kErrorInvalidWindowHandle);
        return false;
    }
    if (!sim::DestroyRunningDialog(window)) {
        sim::DestroyWindow(window);
    }
    return true;
}

bool GetWindowRect(HWND window, Rect* rect) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::GetWindowRect) || w == nullptr) {
        return false;
    }
    *rect = w->rect;
    return true;
}

bool GetClientRect(HWND window, Rect* rect) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::GetClientRect) || w == nullptr) {
        return false;
    }
    *rect = w->client;
    return true;
}

bool ClientToScreen(HWND window, Point* point) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::ClientToScreen) || w == nullptr) {
        return false;
    }
    point->x = w->mirrored ? w->clientOrigin.x + (w->client.right - w->client.left) - point->x
                           : w->clientOrigin.x + point->x;
    point->y += w->clientOrigin.y;
    return true;
}

int GetSystemMetrics(int index) {
    auto& metrics = sim::State().metrics;
    auto it = metrics.find(index);
    return it != metrics.end() ? it->second : 0;
}

intptr_t GetWindowLongPtrA(HWND window, int index) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::GetWindowLongPtrA) || w == nullptr) {
        SetLastError(sys::kErrorInvalidWindowHandle);
        return 0;
    }
    switch (index) {
    case kGwlpUserData:
        return w->userData;
    case kGwlStyle:
        return static_cast<intptr_t>(w->style);
    case kGwlpId:
        return w->id;
    default:
        SetLastError(sys::kErrorInvalidIndex);
        return 0;
    }
}

intptr_t SetWindowLongPtrA(HWND window, int index, intptr_t value) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::SetWindowLongPtrA) || w == nullptr) {
        SetLastError(sys::kErrorInvalidWindowHandle);
        return 0;
    }
    intptr_t previous = 0;
    switch (index) {
    case kGwlpUserData:
        previous = w->userData;
        w->userData = value;
        return previous;
    case kGwlStyle:
        previous = static_cast<intptr_t>(w->style);
        w->style = static_cast<uint32_t>(value);
        return previous;
    case kGwlpId:
        previous = w->id;
        w->id = static_cast<int>(value);
        return previous;
    default:
        SetLastError(sys::kErrorInvalidIndex);
        return 0;
    }
}

bool SetWindowTextA(HWND window, const char* text) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::SetWindowTextA) || w == nullptr) {
        return false;
    }
    w->text = text != nullptr ? text : "";
    return true;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    sim::State().windowPosCalls.push_back({window, insertAfter, x, y, cx, cy, flags});
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::SetWindowPos) || w == nullptr) {
        return false;
    }
    // The frame stays what it is: only the client area follows the new size.
    int frameW = (w->rect.right - w->rect.left) - (w->client.right - w->client.left);
    int frameH = (w->rect.bottom - w->rect.top) - (w->client.bottom - w->client.top);
    sys::Point origin{0, 0};
    if (sim::SimWindow* parent = sim::FindWindow(w->parent)) {
        origin = parent->clientOrigin;
    }
    if ((flags & kSwpNoMove) == 0) {
        sim::Shift(window, origin.x + x - w->rect.left, origin.y + y - w->rect.top);
    }
    if ((flags & kSwpNoSize) == 0) {
        w->rect.right = w->rect.left + cx;
        w->rect.bottom = w->rect.top + cy;
        w->client = {0, 0, cx - frameW, cy - frameH};
    }
    return true;
}

intptr_t SendMessageA(HWND window, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::SendMessageA) || w == nullptr) {
        SetLastError(kErrorInvalidWindowHandle);
        return 0;
    }
    switch (message) {
    case kWmGetFont:
        return reinterpret_cast<intptr_t>(w->font);
    case kWmSetFont:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    default:
        return 0;
    }
}

HDC GetDC(HWND window) {
    if (sim::ShouldFail(sim::Op::GetDC) ||
        (window != nullptr && sim::FindWindow(window) == nullptr)) {
        return nullptr;
    }
    return sim::NewDc(window != nullptr ? sim::DcKind::Window : sim::DcKind::Screen, window);
}

int ReleaseDC(HWND window, HDC dc) {
    sim::SimDc* d = sim::FindDc(dc);
    if (d == nullptr || (d->kind != sim::DcKind::Window && d->kind != sim::DcKind::Screen) ||
        d->window != window) {
        return 0;
    }
    sim::FreeDc(dc);
    return 1;
}

} // namespace qv::sys
