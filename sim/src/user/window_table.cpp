// Only the simulation: the window table and the table of device contexts, which the
// window, dialog and GDI operations share.
#include "window_table.h"

#include <algorithm>

namespace qv::sim {

namespace {

struct WindowState {
    HandleTable<SimWindow, HandleKind::Window> windows; // in creation order
    std::vector<HWND> zOrder;                           // top-level windows, topmost first
    HandleTable<SimDc, HandleKind::DeviceContext> dcs;
};

WindowState& State() {
    return StateOf<WindowState>();
}

void CountWindows(Resources& r) {
    State().windows.ForEach<HWND>([&](HWND, const SimWindow& w) {
        ++r[Resource::Windows];
        if (w.createdEnabled && !w.enabled) {
            ++r[Resource::DisabledWindows];
        }
    });
    r[Resource::DeviceContexts] += State().dcs.Live();
}

const StateArea<WindowState> gArea("windows", &CountWindows);

} // namespace

HWND CreateWindow(const WindowSpec& spec) {
    WindowState& s = State();
    HWND handle = s.windows.Add<HWND>({nullptr, spec.processId, spec.parent, spec.enabled,
                                       spec.enabled, spec.rect, spec.client, spec.clientOrigin,
                                       spec.text, spec.style, spec.id, 0, spec.owner,
                                       spec.className, spec.visible, spec.mirrored, spec.font});
    s.windows.Find(handle)->handle = handle;
    if (spec.parent == nullptr) {
        s.zOrder.insert(s.zOrder.begin(), handle);
    }
    return handle;
}

void DestroyWindow(HWND window) {
    SimWindow* w = FindWindow(window);
    if (w == nullptr) {
        return;
    }
    for (SimWindow* child : ChildWindows(window)) {
        DestroyWindow(child->handle);
    }
    State().windows.Release(window);
    auto& z = State().zOrder;
    z.erase(std::remove(z.begin(), z.end(), window), z.end());
}

bool WindowEnabled(HWND window) {
    SimWindow* w = FindWindow(window);
    return w != nullptr && w->enabled;
}
void SetWindowEnabled(HWND window, bool enabled) {
    if (SimWindow* w = FindWindow(window)) {
        w->enabled = enabled;
    }
}
std::string WindowText(HWND window) {
    SimWindow* w = FindWindow(window);
    return w != nullptr ? w->text : std::string();
}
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
    for (HWND h : State().zOrder) {
        result.push_back(FindWindow(h));
    }
    return result;
}

std::vector<SimWindow*> ChildWindows(HWND parent) {
    std::vector<SimWindow*> result;
    State().windows.ForEach<HWND>([&](HWND, SimWindow& w) {
        if (w.parent == parent && parent != nullptr) {
            result.push_back(&w);
        }
    });
    return result;
}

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
