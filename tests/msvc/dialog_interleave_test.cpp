// A host of the Visual C++ flavour whose periodical, or thread timer, is due when it opens a
// message dialog: the tick runs in the dialog's modal loop after its WM_INITDIALOG and
// before its first showing, and opens and ends a second message dialog there. The first
// dialog is still laid out (centred, its controls inside its client area) and disables the
// host's other window while it is up. Expectations come from the platform's own metrics
// and rectangles. Exit code 0 passes.
#include <windows.h>

#include <qvcore/qvcore.h>

#include "support/check.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char* const kFirst = "First";
const char* const kSecond = "Meanwhile";

// ---- the user: a thread timer that presses OK on the dialog whose turn it is --------------

struct Answers {
    HWND other;         // the host's other window
    int pressed;        // dialogs pressed so far: the second, then the first
    bool otherDisabled; // while the first was up
    bool firstCentred;  // on the full-screen area, to a pixel of rounding
    bool firstInside;   // its controls inside its client area
    bool secondLaidOut; // its controls inside its client area
    int ticks;          // of the answering timer, to end everything after a time limit
};
Answers gAnswers;

// The shown, enabled message dialog of that title, or null.
HWND ShownDialog(const char* title) {
    HWND dialog = FindWindowA("#32770", title);
    return dialog != nullptr && IsWindowVisible(dialog) && IsWindowEnabled(dialog) ? dialog
                                                                                   : nullptr;
}

bool ControlsInsideClientArea(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    int controls = 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        if (r.left < client.left || r.top < client.top || r.right > client.right ||
            r.bottom > client.bottom) {
            std::printf("control %d at {%ld, %ld, %ld, %ld} outside {0, 0, %ld, %ld}\n",
                        GetDlgCtrlID(c), r.left, r.top, r.right, r.bottom, client.right,
                        client.bottom);
            return false;
        }
        ++controls;
    }
    return controls == 2; // the message and the button
}

bool Centred(HWND dialog) {
    RECT w;
    GetWindowRect(dialog, &w);
    const int areaW = GetSystemMetrics(SM_CXFULLSCREEN);
    const int areaH = GetSystemMetrics(SM_CYFULLSCREEN);
    return std::abs(w.left - (areaW - w.right)) <= 1 && std::abs(w.top - (areaH - w.bottom)) <= 1;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
    Answers& a = gAnswers;
    if (++a.ticks > 250) {
        // 5 s: end whatever is still shown, so a test that goes wrong still ends.
        const char* const titles[] = {kSecond, kFirst};
        for (const char* title : titles) {
            if (HWND d = FindWindowA("#32770", title)) {
                EndDialog(d, 0x7EEE);
            }
        }
        return;
    }
    HWND dialog = nullptr;
    if (a.pressed == 0 && (dialog = ShownDialog(kSecond)) != nullptr) {
        a.secondLaidOut = ControlsInsideClientArea(dialog);
    } else if (a.pressed == 1 && (dialog = ShownDialog(kFirst)) != nullptr) {
        a.otherDisabled = !IsWindowEnabled(a.other);
        a.firstCentred = Centred(dialog);
        a.firstInside = ControlsInsideClientArea(dialog);
    } else {
        return;
    }
    ++a.pressed;
    PostMessageA(GetDlgItem(dialog, 13), BM_CLICK, 0, 0);
}

// ---- the host's opener: a periodical's task, or a thread timer's procedure --------------

bool gFirstWaiting; // the first dialog initialised and not yet shown when the second opened
int gSecondResult;

void OpenSecond() {
    HWND first = FindWindowA("#32770", kFirst);
    gFirstWaiting = first != nullptr && !IsWindowVisible(first);
    gSecondResult = SimpleDialog(nullptr, 0, "Meanwhile\bA dialog of its own\bOK");
}

class OpensOnce : public XPPeriodical {
public:
    void DoPeriodicTask() override {
        StopRepeating();
        OpenSecond();
    }
};

void CALLBACK OpenFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    OpenSecond();
}

void Run(bool fromPeriodical) {
    std::printf("from %s\n", fromPeriodical ? "a periodical" : "a thread timer");
    HWND other = CreateWindowExA(0, "STATIC", "qvtest other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    QV_CHECK(other != nullptr && IsWindowEnabled(other));
    gAnswers = {other, 0, false, false, false, false, 0};
    gFirstWaiting = false;
    gSecondResult = 0;
    UINT_PTR answering = SetTimer(nullptr, 0, 20, Answer);
    OpensOnce opener;
    if (fromPeriodical) {
        QV_CHECK(opener.StartRepeating(0.005));
    } else {
        QV_CHECK(SetTimer(nullptr, 0, 5, OpenFromTimer) != 0);
    }
    Sleep(50); // the opener is due when the first dialog's loop starts
    QV_CHECK(SimpleDialog(nullptr, 0, "First\bThe first dialog, shown after another\bOK") == 1);
    KillTimer(nullptr, answering);

    QV_CHECK(gFirstWaiting);
    QV_CHECK(gSecondResult == 1);
    QV_CHECK(gAnswers.pressed == 2);
    QV_CHECK(gAnswers.secondLaidOut);
    QV_CHECK(gAnswers.firstCentred);
    QV_CHECK(gAnswers.firstInside);
    QV_CHECK(gAnswers.otherDisabled);
    QV_CHECK(IsWindowEnabled(other));
    DestroyWindow(other);
}

} // namespace

int main() {
    qvmsvc::StartTest();
    Run(true);
    Run(false);
    return qvmsvc::EndTest("dialog_interleave");
}
