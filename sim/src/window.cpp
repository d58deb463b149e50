// Only the simulation: windows, system metrics and the device contexts of windows.
#include "window_table.h"

#include <algorithm>
#include <map>

namespace qv::sim {

namespace {

struct WindowState {
    std::vector<SimWindow> windows; // creation order; handles never reused
    std::vector<HWND> zOrder;       // top-level windows, topmost first
    std::map<int, int> metrics;
    std::vector<SimDc> dcs; // handles never reused; freed ones stay with a null handle
};

void ResetWindows();

WindowState& State() {
    return AreaState<WindowState>(&ResetWindows);
}

constexpr uintptr_t kWindowBase = 0x10000;
constexpr uintptr_t kDcBase = 0x3100000;

void ResetWindows() {
    WindowState& s = State();
    s.windows.clear();
    s.zOrder.clear();
    s.dcs.clear();
    s.metrics = {
        {sys::kSmCxIcon, 32},
        {sys::kSmCyIcon, 32},
        {sys::kSmCxFullScreen, 1280},
        {sys::kSmCyFullScreen, 1035},
    };
}

void CountWindows(Resources& r) {
    for (const SimWindow& w : State().windows) {
        if (w.alive) {
            ++r.windows;
            if (w.createdEnabled && !w.enabled) {
                ++r.disabledWindows;
            }
        }
    }
    for (const SimDc& dc : State().dcs) {
        if (dc.handle != nullptr) {
            ++r.deviceContexts;
        }
    }
}

Area gArea("windows", &ResetWindows, &CountWindows);

} // namespace

HWND CreateWindow(const WindowSpec& spec) {
    WindowState& s = State();
    auto handle = reinterpret_cast<HWND>(kWindowBase + 0x10 * (s.windows.size() + 1));
    s.windows.push_back({handle, spec.processId, spec.parent, true, spec.enabled, spec.enabled,
                         spec.rect, spec.client, spec.clientOrigin, spec.text, spec.style, spec.id,
                         0, spec.owner, spec.className, spec.visible});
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
    w = FindWindow(window); // the table is stable, but stay safe
    w->alive = false;
    auto& z = State().zOrder;
    z.erase(std::remove(z.begin(), z.end(), window), z.end());
}

void SetSystemMetric(int index, int value) {
    State().metrics[index] = value;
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
    auto value = reinterpret_cast<uintptr_t>(window);
    if (value <= kWindowBase || (value - kWindowBase) % 0x10 != 0) {
        return nullptr;
    }
    size_t index = (value - kWindowBase) / 0x10 - 1;
    auto& windows = State().windows;
    return index < windows.size() && windows[index].alive ? &windows[index] : nullptr;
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
    for (SimWindow& w : State().windows) {
        if (w.alive && w.parent == parent && parent != nullptr) {
            result.push_back(&w);
        }
    }
    return result;
}

sys::HDC NewDc(DcKind kind, HWND window) {
    auto& dcs = State().dcs;
    auto handle = reinterpret_cast<sys::HDC>(kDcBase + 0x10 * (dcs.size() + 1));
    dcs.push_back({handle, kind, window});
    return handle;
}

SimDc* FindDc(sys::HDC dc) {
    auto value = reinterpret_cast<uintptr_t>(dc);
    if (value <= kDcBase || (value - kDcBase) % 0x10 != 0) {
        return nullptr;
    }
    size_t index = (value - kDcBase) / 0x10 - 1;
    auto& dcs = State().dcs;
    return index < dcs.size() && dcs[index].handle != nullptr ? &dcs[index] : nullptr;
}

bool FreeDc(sys::HDC dc) {
    SimDc* d = FindDc(dc);
    if (d == nullptr) {
        return false;
    }
    d->handle = nullptr;
    return true;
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
    if (sim::ShouldFail("GetWindowRect") || w == nullptr) {
        return false;
    }
    *rect = w->rect;
    return true;
}

bool GetClientRect(HWND window, Rect* rect) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail("GetClientRect") || w == nullptr) {
        return false;
    }
    *rect = w->client;
    return true;
}

bool ClientToScreen(HWND window, Point* point) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail("ClientToScreen") || w == nullptr) {
        return false;
    }
    point->x += w->clientOrigin.x;
    point->y += w->clientOrigin.y;
    return true;
}

int GetSystemMetrics(int index) {
    auto& metrics = sim::State().metrics;
    auto it = metrics.find(index);
    return it != metrics.end() ? it->second : 0;
}

HDC GetDC(HWND window) {
    if (sim::ShouldFail("GetDC") || (window != nullptr && sim::FindWindow(window) == nullptr)) {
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
