// SimpleDialog on the real dialog manager, answered by a press the test posts, and
// DisableAllWindows.
#include "faults.h"

#include <qvcore/dialogs.h>

#include <string.h>

namespace qvfaults {

namespace {

// The windows of the test: the owner of the dialogs and another top-level window.
struct HostWindows {
    HWND owner;
    HWND other;

    HostWindows() {
        owner = CreateWindowExA(0, "STATIC", "qvfaults owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                40, 240, 120, nullptr, nullptr, nullptr, nullptr);
        other = CreateWindowExA(0, "STATIC", "qvfaults other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20,
                                200, 240, 120, nullptr, nullptr, nullptr, nullptr);
        PumpFor(100);
    }
    ~HostWindows() {
        DestroyWindow(other);
        DestroyWindow(owner);
        PumpFor(50);
    }
};

// ---- the press ----------------------------------------------------------------------------

// What the test's own timer saw of the dialog and did to it.
struct Press {
    HWND dialog;
    bool pressed;
    bool ended;         // the press was not answered: the test ended the dialog itself
    bool otherDisabled; // at the press
    char message[256];  // the message control's text at the press
    unsigned ticks;
    unsigned pressedAt;
    HWND other;
};
Press gPress;

// The value the test ends an unanswered dialog with.
constexpr INT_PTR kUnanswered = 777;

BOOL CALLBACK FindDialog(HWND window, LPARAM) {
    char name[16];
    if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) != 0 &&
        Equal(name, "#32770")) {
        gPress.dialog = window;
        return FALSE;
    }
    return TRUE;
}

// Every 10 ms inside the modal loop: presses the first button (identifier 13) once the
// dialog is shown; ends the dialog itself when the press is not answered within 300 ms.
void CALLBACK PressTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++gPress.ticks;
    gPress.dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, 0);
    if (gPress.dialog == nullptr) {
        return;
    }
    if (!gPress.pressed) {
        gPress.pressed = true;
        gPress.pressedAt = gPress.ticks;
        gPress.otherDisabled = !IsWindowEnabled(gPress.other);
        GetDlgItemTextA(gPress.dialog, 12, gPress.message, sizeof gPress.message);
        PostMessageA(gPress.dialog, WM_COMMAND, MAKEWPARAM(13, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(gPress.dialog, 13)));
    } else if (!gPress.ended && gPress.ticks - gPress.pressedAt > 30) {
        gPress.ended = true;
        EndDialog(gPress.dialog, kUnanswered);
    }
}

// ---- SimpleDialog -----------------------------------------------------------------------------

// An icon, a message too long for the first 128-byte buffer (formatted twice) and two
// buttons, owned by a window of the test beside another one; the first button pressed.
struct SimpleDialogSweep {
    HostWindows* host;
    char argument[131];
    char message[132];
    int result;
    HWND before[64];
    int windowsBefore;
    int formatterFailuresRetried = 0;

    SimpleDialogSweep() {
        memset(argument, 'm', 130);
        argument[130] = '\0';
        message[0] = 'M';
        memcpy(message + 1, argument, 131);
    }

    void Prepare() {
        SetForegroundWindow(host->owner);
        SetActiveWindow(host->owner);
        PumpFor(0);
        memset(&gPress, 0, sizeof gPress);
        gPress.other = host->other;
        windowsBefore = ThreadWindows(before, 64);
    }
    void Run() {
        UINT_PTR timer = SetTimer(nullptr, 0, 10, PressTimer);
        result = SimpleDialog(host->owner, 0x20, "T\bM%s\bA\bB", argument);
        KillTimer(nullptr, timer);
    }
    void Check(const FaultRun& r, Expect&) {
        PumpFor(0);
        // No window of the dialog left, none left disabled.
        HWND now[64];
        QVF_CHECK(ThreadWindows(now, 64) == windowsBefore);
        QVF_CHECK(IsWindowEnabled(host->owner) && IsWindowEnabled(host->other));
        const bool ran = gPress.pressed;

        if (!r.faulted) {
            QVF_CHECK(result == 1);
            QVF_CHECK(Equal(gPress.message, message));
            QVF_CHECK(gPress.otherDisabled);
            QVF_CHECK(r.setErrorCount == 0);
        } else if (r.Failed("malloc")) {
            // A working buffer: 0 and "not enough memory", set by the library.
            QVF_CHECK(result == 0 && !ran);
            QVF_CHECK(r.SetOnlyOutOfMemory() && r.lastError == ERROR_NOT_ENOUGH_MEMORY);
        } else if (r.FormatterFailed()) {
            if (result != 0) {
                // Into the first buffer, too short anyway: one more short buffer.
                ++formatterFailuresRetried;
                QVF_CHECK(result == 1 && Equal(gPress.message, message));
                QVF_CHECK(r.setErrorCount == 0);
            } else {
                // The formatter's own failure: 0 and "not enough memory".
                QVF_CHECK(!ran);
                QVF_CHECK(r.SetOnlyOutOfMemory() && r.lastError == ERROR_NOT_ENOUGH_MEMORY);
            }
        } else if (r.Failed("LoadIconA")) {
            QVF_CHECK(result == 0 && !ran);
            QVF_CHECK(r.lastError == ERROR_RESOURCE_NAME_NOT_FOUND);
        } else if (r.Failed("DialogBoxIndirectParamA")) {
            QVF_CHECK(result == -1 && !ran);
            QVF_CHECK(r.lastError == ERROR_OUTOFMEMORY);
        } else if (r.Failed("GetDC")) {
            // No context to measure the text in: ended with 0 as soon as shown.
            QVF_CHECK(result == 0);
        } else if (r.Failed("SetWindowLongPtrA") || r.Failed("EndDialog")) {
            // The dialog cannot find its state after WM_INITDIALOG, or its end failed: the
            // press is not answered.
            QVF_CHECK(result == kUnanswered);
        } else if (r.Failed("GetWindowLongPtrA")) {
            // One message goes unanswered; when it is the press, the test ends the dialog.
            QVF_CHECK(result == 1 || result == kUnanswered);
        } else if (r.Failed("SetDlgItemTextA") && r.n == 1) {
            // The message's text: the control keeps its placeholder.
            QVF_CHECK(result == 1 && !Equal(gPress.message, message));
        } else {
            // Results the library does not examine (the texts, the layout's queries and
            // moves, the icon's message, the enumeration, the active window): the press
            // is still answered.
            QVF_CHECK(result == 1);
            QVF_CHECK(r.Failed("SetDlgItemTextA") || Equal(gPress.message, message));
        }
        if (!r.Failed("malloc") && !r.FormatterFailed()) {
            QVF_CHECK(r.setErrorCount == 0);
        }
    }
    void Release() {}
};

// ---- DisableAllWindows --------------------------------------------------------------------------

// Two windows of the test disabled but the excepted one, and all enabled again; a failed
// enumeration disables nothing, a failed owner query spares that window.
struct DisableSweep {
    HostWindows* host;
    HWND except;
    bool ownerDuring, otherDuring, exceptDuring, ownerAfter, otherAfter, exceptAfter;

    void Prepare() {}
    void Run() {
        DisableAllWindows disabler;
        disabler.Disable(except, nullptr);
        ownerDuring = IsWindowEnabled(host->owner) != 0;
        otherDuring = IsWindowEnabled(host->other) != 0;
        exceptDuring = IsWindowEnabled(except) != 0;
        disabler.Enable();
        ownerAfter = IsWindowEnabled(host->owner) != 0;
        otherAfter = IsWindowEnabled(host->other) != 0;
        exceptAfter = IsWindowEnabled(except) != 0;
    }
    void Check(const FaultRun& r, Expect&) {
        const bool none = r.Failed("EnumWindows");
        const bool spared = r.Failed("GetWindowThreadProcessId");
        const auto subject = [&](HWND w) {
            return spared && r.subject == reinterpret_cast<uintptr_t>(w);
        };
        QVF_CHECK(ownerDuring == (none || subject(host->owner)));
        QVF_CHECK(otherDuring == (none || subject(host->other)));
        QVF_CHECK(exceptDuring);
        QVF_CHECK(ownerAfter && otherAfter && exceptAfter);
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() {}
};

} // namespace

void SweepDialogs() {
    HostWindows host;
    HWND except = CreateWindowExA(0, "STATIC", "qvfaults spared", WS_OVERLAPPED | WS_VISIBLE, 280,
                                  40, 200, 80, nullptr, nullptr, nullptr, nullptr);
    DisableSweep disable;
    disable.host = &host;
    disable.except = except;
    Sweep("DisableAllWindows, Disable and Enable", disable);
    DestroyWindow(except);

    SimpleDialogSweep dialog;
    dialog.host = &host;
    Sweep("SimpleDialog, an icon, a message formatted twice, two buttons", dialog);
    SetContext("SimpleDialog");
    QVF_CHECK(dialog.formatterFailuresRetried == 1);
}

} // namespace qvfaults
