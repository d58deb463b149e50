// Only the simulation: window enabling and enumeration, the active window, system
// icons, window texts and positions, dialog units and the formatter.
#include "dialogs_state.h"
#include "handle_table.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace qv::sim {

namespace {

const StateArea<DialogsState> gArea("dialogs");

// Moves a window and, with it, every window inside it.
void Shift(HWND window, int dx, int dy) {
    SimWindow* w = FindWindow(window);
    // A zero shift ends here, which spares the walk through the children.
    if (w == nullptr || (dx == 0 && dy == 0)) {
        return;
    }
    // Rectangles and client origins are absolute positions, so both move. The client rectangle is
    // relative to its own origin and stays.
    w->rect = {w->rect.left + dx, w->rect.top + dy, w->rect.right + dx, w->rect.bottom + dy};
    w->clientOrigin = {w->clientOrigin.x + dx, w->clientOrigin.y + dy};
    // Children store absolute positions too, so without this step they would stay behind when the
    // parent moves.
    for (SimWindow* child : ChildWindows(window)) {
        Shift(child->handle, dx, dy);
    }
}

} // namespace

DialogsState& Dialogs() {
    return StateOf<DialogsState>();
}

// Computes a * b / c rounded to nearest, with halves going away from zero. 7 * 6 / 4 has quotient
// 10 and remainder 2, and twice 2 reaches 4, so the result is 11; with -7 it is -11. A zero
// divisor gives -1.
int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    // The product is formed in 64 bits because two int factors can overflow 32.
    long long n = static_cast<long long>(a) * b;
    long long q = n / c;
    long long r = n % c;
    // The magnitudes are taken in 64 bits as well, since negating the smallest int would overflow.
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<long long>(c) : c)) {
        q += (n < 0) != (c < 0) ? -1 : 1;
    }
    return static_cast<int>(q);
}

// A horizontal dialog unit is a quarter of baseX and a vertical one an eighth of baseY. With baseX
// 6, 50 units become 75 pixels. Dialogs that already exist keep their size.
void SetDialogBaseUnits(int baseX, int baseY) {
    Dialogs().baseX = baseX;
    Dialogs().baseY = baseY;
}
// The total width and height that the frame adds around a client area; read when a dialog window
// is created.
void SetDialogFrame(int frameW, int frameH) {
    Dialogs().frameW = frameW;
    Dialogs().frameH = frameH;
}

const std::vector<EnableWindowCall>& EnableWindowCalls() {
    return Dialogs().enableCalls;
}

// The stored handle may outlive its window, so it is checked on each read and a destroyed window
// counts as none.
HWND ActiveWindow() {
    HWND a = Dialogs().active;
    return FindWindow(a) != nullptr ? a : nullptr;
}
// Sets the state directly, without the checks and the call log of SetActiveWindow.
void ActivateWindow(HWND window) {
    Dialogs().active = window;
}
const std::vector<HWND>& SetActiveWindowCalls() {
    return Dialogs().setActiveCalls;
}

HICON SystemIcon(intptr_t id) {
    // The ids from application to Windows logo are treated as one consecutive range. The first
    // maps to handle number 1, the next to 2, and so on.
    if (id < sys::kIdiApplication || id > sys::kIdiWinLogo) {
        return nullptr;
    }
    return NthHandle<HICON>(HandleKind::Icon, static_cast<size_t>(id - sys::kIdiApplication + 1));
}
const std::vector<intptr_t>& LoadIconCalls() {
    return Dialogs().loadIconCalls;
}
const std::vector<size_t>& FormatSizes() {
    return Dialogs().formatSizes;
}

const std::vector<WindowPosCall>& WindowPosCalls() {
    return Dialogs().windowPosCalls;
}
const std::vector<DlgItemMessage>& DlgItemMessages() {
    return Dialogs().dlgItemMessages;
}

// Converts the absolute rectangle to the parent's client coordinates: left 120 under a client
// origin of 103 gives 17. A window without a parent keeps its absolute position.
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

// When several children share an id, the first in window order wins.
HWND DialogItem(HWND dialog, int id) {
    for (SimWindow* child : ChildWindows(dialog)) {
        if (child->id == id) {
            return child->handle;
        }
    }
    return nullptr;
}

HICON ControlIcon(HWND control) {
    // Uses find, so asking about a control without an icon adds no entry to the map.
    auto it = Dialogs().icons.find(control);
    return it != Dialogs().icons.end() ? it->second : nullptr;
}

} // namespace qv::sim

namespace qv::sys {

bool EnumWindows(EnumWindowsProc proc, intptr_t param) {
    if (sim::ShouldFail(sim::Op::EnumWindows)) {
        return false;
    }
    // The windows as they are now; one destroyed by the callback is not visited.
    std::vector<HWND> handles;
    // Handles are collected rather than window pointers, because the callback may destroy windows
    // and leave such pointers dangling.
    for (sim::SimWindow* w : sim::TopLevelWindows()) {
        handles.push_back(w->handle);
    }
    for (HWND h : handles) {
        // A callback that returns 0 stops the walk, yet the enumeration still counts as
        // successful.
        if (sim::FindWindow(h) != nullptr && proc(h, param) == 0) {
            break;
        }
    }
    return true;
}

// On failure the caller's processId is left unwritten, so the return value of 0 has to be checked
// first.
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

bool IsWindowEnabled(HWND window) {
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::IsWindowEnabled) || w == nullptr) {
        return false;
    }
    return w->enabled;
}

bool EnableWindow(HWND window, bool enable) {
    // Logged ahead of the checks, so calls with a dead handle or a forced failure are recorded as
    // well.
    sim::Dialogs().enableCalls.push_back({window, enable});
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::EnableWindow) || w == nullptr) {
        return false;
    }
    // The result tells the earlier state, not success: disabling an enabled window returns false,
    // and enabling it again returns true.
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
    sim::DialogsState& s = sim::Dialogs();
    s.setActiveCalls.push_back(window);
    sim::SimWindow* w = sim::FindWindow(window);
    // Just top-level windows can become active; a child is refused and the active window stays as
    // it was.
    if (sim::ShouldFail(sim::Op::SetActiveWindow) || w == nullptr || w->parent != nullptr) {
        return nullptr;
    }
    // Read before the change. It is null when nothing was active, so null alone does not prove a
    // failure.
    HWND previous = sim::ActiveWindow();
    s.active = window;
    return previous;
}

HICON LoadIconA(HINSTANCE instance, intptr_t iconId) {
    sim::Dialogs().loadIconCalls.push_back(iconId);
    // The system icons belong to no module, so an id with a non-null instance finds nothing.
    HICON icon = instance == nullptr ? sim::SystemIcon(iconId) : nullptr;
    if (sim::ShouldFail(sim::Op::LoadIconA) || icon == nullptr) {
        SetLastError(sys::kErrorResourceNameNotFound);
        return nullptr;
    }
    return icon;
}

// A stored 0 and a failure look the same, and success leaves the last error alone. A caller that
// must tell them apart clears the last error first.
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
        // Only the stored style changes. Whether the window is enabled or visible is held
        // separately and does not follow it.
        w->style = static_cast<uint32_t>(value);
        return previous;
    case kGwlpId:
        previous = w->id;
        // Takes effect at once for lookups: DialogItem and the calls built on it find the control
        // under its new id.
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
    // Null is accepted and clears the text.
    w->text = text != nullptr ? text : "";
    return true;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (sim::ShouldFail(sim::Op::GetDlgItem)) {
        return nullptr;
    }
    HWND item = sim::DialogItem(dialog, id);
    if (item == nullptr) {
        SetLastError(sys::kErrorControlIdNotFound);
    }
    return item;
}

bool SetDlgItemTextA(HWND dialog, int id, const char* text) {
    if (sim::ShouldFail(sim::Op::SetDlgItemTextA)) {
        return false;
    }
    sim::SimWindow* item = sim::FindWindow(sim::DialogItem(dialog, id));
    if (item == nullptr) {
        SetLastError(sys::kErrorControlIdNotFound);
        return false;
    }
    item->text = text != nullptr ? text : "";
    return true;
}

intptr_t SendDlgItemMessageA(HWND dialog, int id, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    // Every message is recorded, but only setting an icon on a static control has an effect
    // further down; others return 0.
    sim::Dialogs().dlgItemMessages.push_back({dialog, id, message, wParam, lParam});
    if (sim::ShouldFail(sim::Op::SendDlgItemMessageA)) {
        return 0;
    }
    sim::SimWindow* item = sim::FindWindow(sim::DialogItem(dialog, id));
    if (item == nullptr) {
        SetLastError(sys::kErrorControlIdNotFound);
        return 0;
    }
    if (message == kStmSetIcon && item->className == "Static") {
        // A reference into the map, so the assignment below stores the icon. For a control without
        // one the entry starts as null, which is then returned as the previous icon.
        HICON& icon = sim::Dialogs().icons[item->handle];
        HICON previous = icon;
        icon = reinterpret_cast<HICON>(wParam);
        return reinterpret_cast<intptr_t>(previous);
    }
    return 0;
}

bool SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags) {
    // insertAfter is recorded here and not used further, so window order does not change.
    sim::Dialogs().windowPosCalls.push_back({window, insertAfter, x, y, cx, cy, flags});
    sim::SimWindow* w = sim::FindWindow(window);
    if (sim::ShouldFail(sim::Op::SetWindowPos) || w == nullptr) {
        return false;
    }
    // The frame stays what it is: only the client area follows the new size.
    int frameW = (w->rect.right - w->rect.left) - (w->client.right - w->client.left);
    // Must be taken before the rectangle changes. An outer height of 129 around a client height of
    // 100 gives 29, so a new cy of 200 leaves a client height of 171.
    int frameH = (w->rect.bottom - w->rect.top) - (w->client.bottom - w->client.top);
    sys::Point origin{0, 0};
    // The given position is relative to the parent's client area for a child and to the screen for
    // a top-level window.
    if (sim::SimWindow* parent = sim::FindWindow(w->parent)) {
        origin = parent->clientOrigin;
    }
    if ((flags & kSwpNoMove) == 0) {
        // The target is turned into a distance: origin 103 plus x 10 minus the current left 120
        // moves the window by -7. Shift then carries the children along.
        sim::Shift(window, origin.x + x - w->rect.left, origin.y + y - w->rect.top);
    }
    if ((flags & kSwpNoSize) == 0) {
        // Comes after the move, so that the right and bottom edges are measured from the new
        // corner.
        w->rect.right = w->rect.left + cx;
        w->rect.bottom = w->rect.top + cy;
        w->client = {0, 0, cx - frameW, cy - frameH};
    }
    return true;
}

bool MapDialogRect(HWND dialog, Rect* rect) {
    sim::DialogsState& s = sim::Dialogs();
    if (sim::ShouldFail(sim::Op::MapDialogRect) || sim::FindWindow(dialog) == nullptr) {
        return false;
    }
    // Each edge is scaled by itself, with the same rounding as in creating controls, so mapped
    // positions agree with theirs. With baseX 6, an edge at 57 is 85.5 and becomes 86.
    rect->left = sim::MulDiv(rect->left, s.baseX, 4);
    rect->right = sim::MulDiv(rect->right, s.baseX, 4);
    rect->top = sim::MulDiv(rect->top, s.baseY, 8);
    rect->bottom = sim::MulDiv(rect->bottom, s.baseY, 8);
    return true;
}

// The Windows runtime's _vsnprintf: -1 when the output does not fit, and no NUL when it
// fills the buffer exactly.
int _vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    sim::Dialogs().formatSizes.push_back(size);
    if (sim::ShouldFail(sim::Op::_vsnprintf)) {
        return -1;
    }
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // real formatting.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        return -1;
    }
    // The full text is built aside because the standard vsnprintf would spend the last byte of a
    // short buffer on a NUL, while this function fills it with text.
    std::vector<char> all(static_cast<size_t>(n) + 1);
    std::vsnprintf(all.data(), all.size(), format, args);
    // "abc" with size 4 fits including its NUL and returns 3.
    if (static_cast<size_t>(n) < size) {
        std::memcpy(buffer, all.data(), static_cast<size_t>(n) + 1);
        return n;
    }
    // With size 3, "abc" fills the buffer without a NUL and returns 3; with size 2 the buffer
    // holds "ab" and the result is -1. The caller has to terminate the text in both cases.
    std::memcpy(buffer, all.data(), size);
    return static_cast<size_t>(n) == size ? n : -1;
}

// The length excludes the NUL. The call uses up args, so a caller that formats afterwards needs a
// va_copy made beforehand.
int _vscprintf(const char* format, va_list args) {
    if (sim::ShouldFail(sim::Op::_vscprintf)) {
        return -1;
    }
    return std::vsnprintf(nullptr, 0, format, args);
}

} // namespace qv::sys
