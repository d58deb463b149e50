// Only the simulation: the dialog manager. It reads an in-memory template (with the
// reader the tests share), creates the dialog and its controls in the window table, sends the
// procedure WM_SETFONT (with DS_SETFONT), WM_INITDIALOG and WM_SHOWWINDOW, plays the test's
// script and returns what EndDialog was given.
#include "dialogs_state.h"

#include <qvsim/dialog_template.h>

#include <cstring>

namespace qv::sim {

namespace {

// ---- the template ---------------------------------------------------------------------

static_assert(TemplateFormat::kDsSetFont == sys::kDsSetFont, "the reader's DS_SETFONT");

std::string AtomClass(uint16_t atom) {
    switch (atom) {
    case sys::kButtonClassAtom:
        return "Button";
    case sys::kEditClassAtom:
        return "Edit";
    case sys::kStaticClassAtom:
        return "Static";
    case sys::kListBoxClassAtom:
        return "ListBox";
    case sys::kScrollBarClassAtom:
        return "ScrollBar";
    case sys::kComboBoxClassAtom:
        return "ComboBox";
    default:
        return "#" + std::to_string(atom);
    }
}

// The template as the dialog manager keeps it: 8-bit texts, class names for the atoms,
// "#<n>" for a resource identifier.
bool ReadTemplate(const void* data, DialogRun* run) {
    TemplateHeader h;
    if (data == nullptr || !TemplateReader(data).Read(&h)) {
        return false;
    }
    run->style = h.style;
    run->itemCount = h.count;
    run->x = h.x;
    run->y = h.y;
    run->cx = h.cx;
    run->cy = h.cy;
    run->title = Narrow(h.title);
    run->pointSize = h.hasFont ? h.pointSize : 0;
    run->font = Narrow(h.font);
    for (const TemplateControl& c : h.controls) {
        run->items.push_back(
            {c.style, c.x, c.y, c.cx, c.cy, c.id,
             c.classIsAtom ? AtomClass(c.classAtom) : Narrow(c.className),
             c.textIsOrdinal ? "#" + std::to_string(c.textOrdinal) : Narrow(c.text)});
    }
    return true;
}

// ---- the running dialogs -----------------------------------------------------------

RunningDialog* Running(HWND dialog) {
    auto& running = Dialogs().running;
    auto it = running.find(dialog);
    return it != running.end() ? &it->second : nullptr;
}

bool StillRunning(HWND dialog) {
    RunningDialog* d = Running(dialog);
    return d != nullptr && !d->ended && !d->destroyed;
}

void GiveBackActivation(HWND dialog, HWND owner) {
    HWND& active = ActiveWindowSlot();
    if (active == dialog) {
        active = FindWindow(owner) != nullptr ? owner : nullptr;
    }
}

void EnableOwner(RunningDialog& d, HWND owner) {
    if (d.ownerDisabled) {
        d.ownerDisabled = false;
        if (SimWindow* o = FindWindow(owner)) {
            o->enabled = true;
        }
    }
}

void End(HWND dialog, intptr_t result) {
    RunningDialog* d = Running(dialog);
    SimWindow* w = FindWindow(dialog);
    d->ended = true;
    d->result = result;
    w->visible = false;
    EnableOwner(*d, w->owner);
    GiveBackActivation(dialog, w->owner);
}

void Destroy(HWND dialog) {
    RunningDialog* d = Running(dialog);
    d->destroyed = true;
    SendToDialog(dialog, sys::kWmDestroy, 0, 0);
    d = Running(dialog);
    SimWindow* w = FindWindow(dialog);
    HWND owner = w != nullptr ? w->owner : nullptr;
    EnableOwner(*d, owner);
    GiveBackActivation(dialog, owner);
    Dialogs().icons.erase(dialog);
    for (SimWindow* child : ChildWindows(dialog)) {
        Dialogs().icons.erase(child->handle);
    }
    DestroyWindow(dialog);
    if (d->font != nullptr) {
        sys::DeleteObject(d->font);
        d->font = nullptr;
    }
}

void Ignore(HWND dialog, const std::string& what) {
    DialogsState& s = Dialogs();
    s.runs[Running(dialog)->run].ignored.push_back(what);
}

void Play(HWND dialog, const DialogAction& action) {
    SimWindow* w = FindWindow(dialog);
    auto id = static_cast<uintptr_t>(static_cast<uint16_t>(action.id));
    switch (action.kind) {
    case DialogAction::Kind::Press: {
        HWND control = DialogItem(dialog, action.id);
        SimWindow* c = FindWindow(control);
        if (c == nullptr || !c->enabled || !c->visible || !w->enabled) {
            Ignore(dialog, "press " + std::to_string(action.id));
            return;
        }
        SendToDialog(dialog, sys::kWmCommand, id, reinterpret_cast<intptr_t>(control));
        return;
    }
    case DialogAction::Kind::Enter: {
        if (!w->enabled) {
            Ignore(dialog, "enter");
            return;
        }
        int target = sys::kIdOk;
        for (SimWindow* child : ChildWindows(dialog)) {
            if (child->className == "Button" &&
                (child->style & sys::kBsTypeMask) == sys::kBsDefPushButton) {
                target = child->id;
                break;
            }
        }
        SendToDialog(dialog, sys::kWmCommand, static_cast<uint16_t>(target),
                     reinterpret_cast<intptr_t>(DialogItem(dialog, target)));
        return;
    }
    case DialogAction::Kind::Escape:
        if (!w->enabled) {
            Ignore(dialog, "escape");
            return;
        }
        SendToDialog(dialog, sys::kWmCommand, sys::kIdCancel,
                     reinterpret_cast<intptr_t>(DialogItem(dialog, sys::kIdCancel)));
        return;
    case DialogAction::Kind::Close: {
        if (!w->enabled) {
            Ignore(dialog, "close");
            return;
        }
        // What the platform does with a WM_CLOSE that the procedure leaves to it.
        if (SendToDialog(dialog, sys::kWmClose, 0, 0) == 0 && StillRunning(dialog)) {
            HWND cancel = DialogItem(dialog, sys::kIdCancel);
            SimWindow* c = FindWindow(cancel);
            if (c == nullptr || c->enabled) {
                SendToDialog(dialog, sys::kWmCommand, sys::kIdCancel,
                             reinterpret_cast<intptr_t>(cancel));
            }
        }
        return;
    }
    case DialogAction::Kind::Command:
        SendToDialog(dialog, sys::kWmCommand, id, 0);
        return;
    case DialogAction::Kind::Call:
        if (action.call) {
            action.call(dialog);
        }
        return;
    }
}

HWND CreateDialogWindow(const DialogRun& t, HWND owner) {
    DialogsState& s = Dialogs();
    int left = MulDiv(t.x, s.baseX, 4);
    int top = MulDiv(t.y, s.baseY, 8);
    int cw = MulDiv(t.cx, s.baseX, 4);
    int ch = MulDiv(t.cy, s.baseY, 8);
    WindowSpec spec;
    spec.rect = {left, top, left + cw + s.frameW, top + ch + s.frameH};
    spec.client = {0, 0, cw, ch};
    spec.clientOrigin = {left + s.frameW / 2, top + s.frameH - s.frameW / 2};
    spec.enabled = (t.style & sys::kWsDisabled) == 0;
    spec.text = t.title;
    spec.style = t.style;
    spec.owner = owner;
    spec.className = "#32770";
    spec.visible = false;
    return CreateWindow(spec);
}

HWND CreateControl(HWND dialog, const TemplateItem& item) {
    DialogsState& s = Dialogs();
    sys::Point o = FindWindow(dialog)->clientOrigin;
    int left = o.x + MulDiv(item.x, s.baseX, 4);
    int top = o.y + MulDiv(item.y, s.baseY, 8);
    int cw = MulDiv(item.cx, s.baseX, 4);
    int ch = MulDiv(item.cy, s.baseY, 8);
    WindowSpec spec;
    spec.parent = dialog;
    spec.rect = {left, top, left + cw, top + ch};
    spec.client = {0, 0, cw, ch};
    spec.clientOrigin = {left, top};
    spec.enabled = (item.style & sys::kWsDisabled) == 0;
    spec.text = item.text;
    spec.style = item.style;
    spec.id = item.id;
    spec.className = item.className;
    spec.visible = (item.style & sys::kWsVisible) != 0;
    spec.font = FindWindow(dialog)->font; // the dialog's, as WM_SETFONT gives every control
    return CreateWindow(spec);
}

} // namespace

intptr_t SendToDialog(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    RunningDialog* d = Running(dialog);
    if (d == nullptr) {
        return 0;
    }
    size_t run = d->run;
    intptr_t result = d->proc(dialog, message, wParam, lParam);
    Dialogs().runs[run].calls.push_back(
        {message, wParam, lParam, result, Outstanding()[Resource::DisabledWindows]});
    return result;
}

DialogAction Press(int id) {
    return {DialogAction::Kind::Press, id, nullptr};
}
DialogAction Enter() {
    return {DialogAction::Kind::Enter, 0, nullptr};
}
DialogAction Escape() {
    return {DialogAction::Kind::Escape, 0, nullptr};
}
DialogAction Close() {
    return {DialogAction::Kind::Close, 0, nullptr};
}
DialogAction Command(int id) {
    return {DialogAction::Kind::Command, id, nullptr};
}
DialogAction Call(std::function<void(HWND dialog)> call) {
    return {DialogAction::Kind::Call, 0, std::move(call)};
}

void QueueDialogScript(std::vector<DialogAction> actions) {
    Dialogs().scripts.push_back(std::move(actions));
}
size_t QueuedDialogScripts() {
    return Dialogs().scripts.size();
}
const std::vector<DialogRun>& DialogRuns() {
    return Dialogs().runs;
}

bool DestroyRunningDialog(HWND window) {
    if (RunningDialog* d = Running(window); d != nullptr && !d->destroyed) {
        Destroy(window);
        return true;
    }
    return false;
}

} // namespace qv::sim

namespace qv::sys {

intptr_t DialogBoxIndirectParamA(HINSTANCE /*instance*/, const void* dialogTemplate, HWND owner,
                                 DlgProc proc, intptr_t initParam) {
    sim::DialogsState& s = sim::Dialogs();
    if (sim::ShouldFail(sim::Op::DialogBoxIndirectParamA)) {
        SetLastError(sys::kErrorOutOfMemory);
        return -1;
    }
    if (owner != nullptr && sim::FindWindow(owner) == nullptr) {
        SetLastError(sys::kErrorInvalidWindowHandle);
        return 0;
    }
    sim::DialogRun t;
    t.owner = owner;
    if (proc == nullptr || !sim::ReadTemplate(dialogTemplate, &t)) {
        SetLastError(sys::kErrorResourceDataNotFound);
        return -1;
    }
    size_t run = s.runs.size();
    s.runs.push_back(t);
    std::vector<sim::DialogAction> script;
    if (!s.scripts.empty()) {
        script = std::move(s.scripts.front());
        s.scripts.pop_front();
    }

    // The owner takes no input while its modal dialog runs.
    bool ownerDisabled = false;
    if (sim::SimWindow* o = sim::FindWindow(owner); o != nullptr && o->enabled) {
        o->enabled = false;
        ownerDisabled = true;
    }
    if (sim::ShouldFail(sim::Op::CreateWindowExA)) {
        if (ownerDisabled) {
            sim::FindWindow(owner)->enabled = true;
        }
        SetLastError(sys::kErrorOutOfMemory);
        return -1;
    }
    HWND dialog = sim::CreateDialogWindow(t, owner);
    s.runs[run].window = dialog;
    s.running[dialog] = {proc, run, false, false, 0, ownerDisabled};
    if ((t.style & kDsSetFont) != 0) {
        HFONT font = sim::MakeFont(t.font, t.pointSize);
        s.running[dialog].font = font;
        sim::FindWindow(dialog)->font = font;
        sim::SendToDialog(dialog, kWmSetFont, reinterpret_cast<uintptr_t>(font), 0);
    }
    for (const sim::TemplateItem& item : t.items) {
        if (sim::ShouldFail(sim::Op::CreateWindowExA)) {
            sim::Destroy(dialog);
            s.running.erase(dialog);
            SetLastError(sys::kErrorOutOfMemory);
            return -1;
        }
        sim::CreateControl(dialog, item);
    }
    HWND firstTab = nullptr;
    for (sim::SimWindow* child : sim::ChildWindows(dialog)) {
        if ((child->style & sys::kWsTabStop) != 0) {
            firstTab = child->handle;
            break;
        }
    }
    if (sim::SendToDialog(dialog, kWmInitDialog, reinterpret_cast<uintptr_t>(firstTab),
                          initParam) != 0 &&
        sim::StillRunning(dialog)) {
        s.runs[run].focus = firstTab;
    }
    if (sim::StillRunning(dialog)) {
        sim::FindWindow(dialog)->visible = true;
        s.runs[run].shown = true;
        sim::SendToDialog(dialog, kWmShowWindow, 1, 0);
        if (sim::StillRunning(dialog)) {
            sim::ActiveWindowSlot() = dialog;
        }
    }
    size_t next = 0;
    while (sim::StillRunning(dialog) && next < script.size()) {
        sim::Play(dialog, script[next++]);
    }
    if (sim::StillRunning(dialog)) {
        sim::End(dialog, sim::kScriptRanOut);
    }
    s.runs[run].unplayed = script.size() - next;
    sim::RunningDialog* d = sim::Running(dialog);
    intptr_t result = d->result;
    if (!d->destroyed) {
        sim::Destroy(dialog);
    }
    s.running.erase(dialog);
    s.runs[run].ended = true;
    s.runs[run].result = result;
    return result;
}

bool EndDialog(HWND dialog, intptr_t result) {
    if (sim::ShouldFail(sim::Op::EndDialog)) {
        return false;
    }
    sim::RunningDialog* d = sim::Running(dialog);
    if (d == nullptr || d->destroyed) {
        SetLastError(sys::kErrorInvalidWindowHandle);
        return false;
    }
    sim::End(dialog, result);
    return true;
}

} // namespace qv::sys
