// Only the simulation: windows, system metrics and the device contexts of windows.
#include "window_table.h"

#include <algorithm>
#include <map>

namespace qv::sim {

namespace {

// The simulated desktop: a handle table of windows and one of device contexts, with the stacking
// order kept apart because creation order and z-order differ.
struct WindowState {
    HandleTable<SimWindow, HandleKind::Window> windows; // in creation order
    std::vector<HWND> zOrder;                           // top-level windows, topmost first
    // An index absent from this map reads as 0 in GetSystemMetrics; these starting values come
    // back on Reset.
    std::map<int, int> metrics = {
        {sys::kSmCxIcon, 32},         {sys::kSmCyIcon, 32}, {sys::kSmCxFullScreen, 1280},
        {sys::kSmCyFullScreen, 1035}, {sys::kSmCxMin, 112}, {sys::kSmCyMin, 27},
    };
    HandleTable<SimDc, HandleKind::DeviceContext> dcs;
};

WindowState& State() {
    return StateOf<WindowState>();
}

// Called through the area when Outstanding sums up. A window counts as disabled only if it was
// created enabled and is disabled now, so one created disabled on purpose is no leftover.
void CountWindows(Resources& r) {
    State().windows.ForEach<HWND>([&](HWND, const SimWindow& w) {
        ++r[Resource::Windows];
        if (w.createdEnabled && !w.enabled) {
            ++r[Resource::DisabledWindows];
        }
    });
    r[Resource::DeviceContexts] += State().dcs.Live();
}

// Constructing this registers the area; Reset then replaces the whole WindowState, dropping
// windows and device contexts and restoring the metrics.
const StateArea<WindowState> gArea("windows", &CountWindows);

} // namespace

// The initializer follows the member order of SimWindow, so a new member there must be matched
// here. The enabled flag is given twice: as the current state and as the createdEnabled that
// CountWindows compares with.
HWND CreateWindow(const WindowSpec& spec) {
    WindowState& s = State();
    HWND handle = s.windows.Add<HWND>({nullptr, spec.processId, spec.parent, spec.enabled,
                                       spec.enabled, spec.rect, spec.client, spec.clientOrigin,
                                       spec.text, spec.style, spec.id, 0, spec.owner,
                                       spec.className, spec.visible, spec.mirrored, spec.font});
    // The handle is known only once Add has returned, so the entry is stored with null and
    // completed here.
    s.windows.Find(handle)->handle = handle;
    // Windows without a parent enter the z-order, at the front: the newest is topmost.
    if (spec.parent == nullptr) {
        s.zOrder.insert(s.zOrder.begin(), handle);
    }
    return handle;
}

// Destroys the children depth first, then the window itself. An unknown handle is ignored, so
// destroying a window twice does nothing more.
void DestroyWindow(HWND window) {
    SimWindow* w = FindWindow(window);
    if (w == nullptr) {
        return;
    }
    // ChildWindows returns a separate list, so the recursion does not release entries while the
    // table is being walked.
    for (SimWindow* child : ChildWindows(window)) {
        DestroyWindow(child->handle);
    }
    State().windows.Release(window);
    auto& z = State().zOrder;
    // Changes nothing for a child window, which was not entered in the z-order.
    z.erase(std::remove(z.begin(), z.end(), window), z.end());
}

void SetSystemMetric(int index, int value) {
    State().metrics[index] = value;
}

// An unknown handle reads as disabled.
bool WindowEnabled(HWND window) {
    SimWindow* w = FindWindow(window);
    return w != nullptr && w->enabled;
}
// Leaves createdEnabled alone, which is how CountWindows can tell that a window was disabled
// later.
void SetWindowEnabled(HWND window, bool enabled) {
    if (SimWindow* w = FindWindow(window)) {
        w->enabled = enabled;
    }
}
std::string WindowText(HWND window) {
    SimWindow* w = FindWindow(window);
    return w != nullptr ? w->text : std::string();
}
// An unknown handle gives the zero rectangle, the same answer as for a window placed there with no
// size.
sys::Rect WindowRect(HWND window) {
    SimWindow* w = FindWindow(window);
    return w != nullptr ? w->rect : sys::Rect{0, 0, 0, 0};
}
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> handles;
    for (SimWindow* child : ChildWindows(parent)) {
        handles.push_back(child->handle);
    }
    return handles;
}

SimWindow* FindWindow(HWND window) {
    return State().windows.Find(window);
}

std::vector<SimWindow*> TopLevelWindows() {
    std::vector<SimWindow*> result;
    // DestroyWindow takes a handle out of the z-order as it releases it, so the lookup finds a
    // window for each one.
    for (HWND h : State().zOrder) {
        result.push_back(FindWindow(h));
    }
    return result;
}

std::vector<SimWindow*> ChildWindows(HWND parent) {
    std::vector<SimWindow*> result;
    State().windows.ForEach<HWND>([&](HWND, SimWindow& w) {
        // Top-level windows have a null parent; without the second test a null argument would
        // return all of them as children.
        if (w.parent == parent && parent != nullptr) {
            result.push_back(&w);
        }
    });
    return result;
}

// The window is stored so that ReleaseDC can check that the same one is named.
sys::HDC NewDc(DcKind kind, HWND window) {
    return State().dcs.Add<sys::HDC>({kind, window});
}

SimDc* FindDc(sys::HDC dc) {
    return State().dcs.Find(dc);
}

bool FreeDc(sys::HDC dc) {
    return State().dcs.Release(dc);
}

} // namespace qv::sim

namespace qv::sys {

uint32_t GetCurrentProcessId() {
    return sim::kCurrentProcessId;
}

bool IsWindow(HWND window) {
    return sim::FindWindow(window) != nullptr;
}

bool GetWindowRect(HWND window, Rect* rect) {
    sim::SimWindow* w = sim::FindWindow(window);
    // ShouldFail stands first so that the call is counted even for an unknown window. On failure
    // the caller's rectangle is left as it was.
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
    // In a mirrored window x runs leftwards from the right edge. With clientOrigin.x 100 and a
    // client width of 200, x 0 becomes 300 and x 200 becomes 100; unmirrored they become 100 and
    // 300.
    point->x = w->mirrored ? w->clientOrigin.x + (w->client.right - w->client.left) - point->x
                           : w->clientOrigin.x + point->x;
    point->y += w->clientOrigin.y;
    return true;
}

intptr_t SendMessageA(HWND window, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    sim::SimWindow* w = sim::FindWindow(window);
    // An injected failure and an unknown window look the same to the caller: 0, with the
    // invalid-handle error set.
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
    // Other messages are accepted and answered with 0, without touching the last error.
    default:
        return 0;
    }
}

int GetSystemMetrics(int index) {
    auto& metrics = sim::State().metrics;
    auto it = metrics.find(index);
    return it != metrics.end() ? it->second : 0;
}

HDC GetDC(HWND window) {
    // Null is a valid argument and means the whole screen; only a non-null handle that names no
    // window is refused.
    if (sim::ShouldFail(sim::Op::GetDC) ||
        (window != nullptr && sim::FindWindow(window) == nullptr)) {
        return nullptr;
    }
    return sim::NewDc(window != nullptr ? sim::DcKind::Window : sim::DcKind::Screen, window);
}

int ReleaseDC(HWND window, HDC dc) {
    sim::SimDc* d = sim::FindDc(dc);
    // Takes back just the two kinds GetDC hands out, and only with the window they were got for; a
    // screen context was stored with null and so needs null here. Display and memory contexts are
    // refused and stay outstanding.
    if (d == nullptr || (d->kind != sim::DcKind::Window && d->kind != sim::DcKind::Screen) ||
        d->window != window) {
        return 0;
    }
    sim::FreeDc(dc);
    return 1;
}

} // namespace qv::sys
