// The simulated platform's control interface, user: dialogs. The dialog manager reads
// the template the library wrote, creates the dialog and its controls in the window
// table, sends the dialog procedure its messages and plays the test's script of user
// actions.
#pragma once

#include "window.h"

#include <functional>

namespace qv::sim {

// ---- dialog units and frames -------------------------------------------------------

// MapDialogRect: x * baseX / 4 and y * baseY / 8, rounded as MulDiv does (by default
// 6 and 13).
void SetDialogBaseUnits(int baseX, int baseY);
// A dialog's window rectangle is its client area and this frame (by default 6 by 25).
void SetDialogFrame(int frameW, int frameH);

// ---- icons -----------------------------------------------------------------------

// The shared handle LoadIconA(nullptr, id) gives for a system icon (32512 to 32517).
HICON SystemIcon(intptr_t id);
// The ids LoadIconA was asked for, in order.
const std::vector<intptr_t>& LoadIconCalls();

// ---- the dialog manager ------------------------------------------------------------

// One user action of a script.
struct DialogAction {
    enum class Kind {
        Press,   // click the control with this identifier (ignored when it or the
                 // dialog is disabled or missing)
        Enter,   // the Enter key: the default push button's identifier, else IDOK
        Escape,  // the Escape key: IDCANCEL
        Close,   // the close box: WM_CLOSE, then IDCANCEL when the procedure leaves it
        Command, // a WM_COMMAND with this identifier and no control
        Call,    // call the test's function with the dialog window
    };
    Kind kind;
    int id;
    std::function<void(HWND dialog)> call;
};
DialogAction Press(int id);
DialogAction Enter();
DialogAction Escape();
DialogAction Close();
DialogAction Command(int id);
DialogAction Call(std::function<void(HWND dialog)> call);

// A template with DS_SETFONT gets a font of its own made from the template's typeface and
// point size (see MakeFont), which the dialog and every control answer WM_GETFONT with
// and the procedure is sent in WM_SETFONT before WM_INITDIALOG; it is deleted with the
// dialog. A template without DS_SETFONT gets neither: the system font serves.
//
// Every DialogBoxIndirectParamA takes the oldest queued script (an empty one when none
// is queued) and plays it after the dialog is shown, until the dialog is ended. A dialog
// whose script runs out before it is ended is ended with kScriptRanOut.
void QueueDialogScript(std::vector<DialogAction> actions);
size_t QueuedDialogScripts();
constexpr intptr_t kScriptRanOut = -77;

// One call of the dialog procedure, with what it returned and the number of windows
// created enabled that were disabled right after it.
struct ProcCall {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    intptr_t result;
    long disabledAfter;
};

// A control of a template, as the dialog manager read it.
struct TemplateItem {
    uint32_t style;
    int x, y, cx, cy;
    int id;
    std::string className; // "Button", "Static", ... for the predefined atoms
    std::string text;
};

// One DialogBoxIndirectParamA call that got as far as reading its template.
struct DialogRun {
    HWND window = nullptr;
    HWND owner = nullptr;
    uint32_t style = 0;
    int itemCount = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    int pointSize = 0;
    std::string font;
    std::vector<TemplateItem> items;
    std::vector<ProcCall> calls;
    HWND focus = nullptr; // the control that got the focus after WM_INITDIALOG
    bool shown = false;
    bool ended = false;
    intptr_t result = 0;
    size_t unplayed = 0;              // actions left when the dialog was ended
    std::vector<std::string> ignored; // actions that found nothing to act on
};
const std::vector<DialogRun>& DialogRuns();

struct DlgItemMessage {
    HWND dialog;
    int id;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
const std::vector<DlgItemMessage>& DlgItemMessages();

// The first control of a dialog with that identifier, or null (not a fallible call).
HWND DialogItem(HWND dialog, int id);
// The icon a static control shows (STM_SETICON), or null.
HICON ControlIcon(HWND control);

} // namespace qv::sim
