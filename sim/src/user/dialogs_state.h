// Only the simulation: the state shared by the simulated dialog operations and the
// dialog manager.
#pragma once

#include "window_table.h"

#include <deque>
#include <map>

namespace qv::sim {

// A dialog that the simulated dialog manager is running.
struct RunningDialog {
    sys::DlgProc proc;
    size_t run; // index into DialogRuns
    bool ended = false;
    bool destroyed = false;
    intptr_t result = 0;
    bool ownerDisabled = false; // the manager disabled the owner and enables it at the end
    sys::HFONT font = nullptr;  // made for a template with DS_SETFONT, deleted with the dialog
};

struct DialogsState {
    int baseX = 6, baseY = 13;
    int frameW = 6, frameH = 25;
    std::vector<intptr_t> loadIconCalls;
    std::deque<std::vector<DialogAction>> scripts;
    std::vector<DialogRun> runs;
    std::map<HWND, RunningDialog> running;
    std::map<HWND, HICON> icons;
    std::vector<DlgItemMessage> dlgItemMessages;
};

DialogsState& Dialogs();

// Calls a running dialog's procedure and records the call in its run.
intptr_t SendToDialog(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
// Destroys the window as the dialog manager destroys a dialog it runs, and true; false
// when it is no such dialog (or one already destroyed).
bool DestroyRunningDialog(HWND window);

// MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c);

} // namespace qv::sim
