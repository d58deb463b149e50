// Seam, user: dialogs from in-memory templates, their controls, and system icons.
#pragma once

#include "window.h"

namespace qv::sys {

// ---- numbers ------------------------------------------------------------------------

// Dialog messages and the static control's icon message.
enum : uint32_t {
    kWmInitDialog = 0x0110,
    kWmCommand = 0x0111,
    kStmSetIcon = 0x0170,
};

// Dialog styles (DS_*), static control styles (SS_*) and push-button styles (BS_*).
enum : uint32_t {
    kDsSetFont = 0x40,
    kDsModalFrame = 0x80,
    kSsCenter = 0x1,
    kSsIcon = 0x3,
    kBsPushButton = 0x0,
    kBsDefPushButton = 0x1,
    kBsTypeMask = 0xF,
};

// The predefined control classes of a dialog template, by atom.
enum : uint16_t {
    kButtonClassAtom = 0x0080,
    kEditClassAtom = 0x0081,
    kStaticClassAtom = 0x0082,
    kListBoxClassAtom = 0x0083,
    kScrollBarClassAtom = 0x0084,
    kComboBoxClassAtom = 0x0085,
};

// The command identifiers of the OK and Cancel buttons (IDOK, IDCANCEL).
enum : int {
    kIdOk = 1,
    kIdCancel = 2,
};

// The shared system icons, as integer-resource identifiers (IDI_*).
enum : intptr_t {
    kIdiApplication = 32512,
    kIdiHand = 32513,
    kIdiQuestion = 32514,
    kIdiExclamation = 32515,
    kIdiAsterisk = 32516,
    kIdiWinLogo = 32517,
};

// ---- the modal dialog -----------------------------------------------------------------

// DLGPROC, with the Win32 types.
using DlgProc = intptr_t(QV_CALLBACK*)(HWND window, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam);

// A shared system icon (instance null, id in the integer-resource form); null on failure.
HICON LoadIconA(HINSTANCE instance, intptr_t iconId);
// Runs a dialog from an in-memory template modally; the value given to EndDialog, or 0
// (invalid owner) or -1 when the dialog cannot be made.
intptr_t DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                 DlgProc proc, intptr_t initParam);
bool EndDialog(HWND dialog, intptr_t result);
bool SetDlgItemTextA(HWND dialog, int id, const char* text);
HWND GetDlgItem(HWND dialog, int id);
intptr_t SendDlgItemMessageA(HWND dialog, int id, uint32_t message, uintptr_t wParam,
                             intptr_t lParam);
// Converts a rectangle in the dialog's units to pixels, in place.
bool MapDialogRect(HWND dialog, Rect* rect);

} // namespace qv::sys
