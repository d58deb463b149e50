// Only the simulation: system icons, dialog units, and the operations on a dialog's
// controls.
#include "../handle_table.h"
#include "dialogs_state.h"

namespace qv::sim {

namespace {

const StateArea<DialogsState> gArea("dialogs");

} // namespace

DialogsState& Dialogs() {
    return StateOf<DialogsState>();
}

int MulDiv(int a, int b, int c) {
    if (c == 0) {
        return -1;
    }
    long long n = static_cast<long long>(a) * b;
    long long q = n / c;
    long long r = n % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<long long>(c) : c)) {
        q += (n < 0) != (c < 0) ? -1 : 1;
    }
    return static_cast<int>(q);
}

void SetDialogBaseUnits(int baseX, int baseY) {
    Dialogs().baseX = baseX;
    Dialogs().baseY = baseY;
}
void SetDialogFrame(int frameW, int frameH) {
    Dialogs().frameW = frameW;
    Dialogs().frameH = frameH;
}

HICON SystemIcon(intptr_t id) {
    if (id < sys::kIdiApplication || id > sys::kIdiWinLogo) {
        return nullptr;
    }
    return NthHandle<HICON>(HandleKind::Icon, static_cast<size_t>(id - sys::kIdiApplication + 1));
}
const std::vector<intptr_t>& LoadIconCalls() {
    return Dialogs().loadIconCalls;
}

const std::vector<DlgItemMessage>& DlgItemMessages() {
    return Dialogs().dlgItemMessages;
}

HWND DialogItem(HWND dialog, int id) {
    for (SimWindow* child : ChildWindows(dialog)) {
        if (child->id == id) {
            return child->handle;
        }
    }
    return nullptr;
}

HICON ControlIcon(HWND control) {
    auto it = Dialogs().icons.find(control);
    return it != Dialogs().icons.end() ? it->second : nullptr;
}

} // namespace qv::sim

namespace qv::sys {

HICON LoadIconA(HINSTANCE instance, intptr_t iconId) {
    sim::Dialogs().loadIconCalls.push_back(iconId);
    HICON icon = instance == nullptr ? sim::SystemIcon(iconId) : nullptr;
    if (sim::ShouldFail(sim::Op::LoadIconA) || icon == nullptr) {
        SetLastError(sys::kErrorResourceNameNotFound);
        return nullptr;
    }
    return icon;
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
        HICON& icon = sim::Dialogs().icons[item->handle];
        HICON previous = icon;
        icon = reinterpret_cast<HICON>(wParam);
        return reinterpret_cast<intptr_t>(previous);
    }
    return 0;
}

bool MapDialogRect(HWND dialog, Rect* rect) {
    sim::DialogsState& s = sim::Dialogs();
    if (sim::ShouldFail(sim::Op::MapDialogRect) || sim::FindWindow(dialog) == nullptr) {
        return false;
    }
    rect->left = sim::MulDiv(rect->left, s.baseX, 4);
    rect->right = sim::MulDiv(rect->right, s.baseX, 4);
    rect->top = sim::MulDiv(rect->top, s.baseY, 8);
    rect->bottom = sim::MulDiv(rect->bottom, s.baseY, 8);
    return true;
}

} // namespace qv::sys
