// Only Win32 calls: dialogs from in-memory templates, their controls, system icons.
// IDI_* are pointers outside resource scripts; the OEM icon numbers (OIC_*) are theirs.
#define OEMRESOURCE
#include <windows.h>

#include "sys/user/dialogs.h"

#include <type_traits>

// DialogBoxIndirectParamA passes the procedure on without a cast, so the types must be identical.
static_assert(std::is_same<DLGPROC, qv::sys::DlgProc>::value, "DLGPROC");
// These numbers reach Windows and come back from it untranslated, so a differing value has to fail
// here rather than turn into another message.
static_assert(qv::sys::kWmInitDialog == WM_INITDIALOG && qv::sys::kWmCommand == WM_COMMAND &&
                  qv::sys::kStmSetIcon == STM_SETICON,
              "dialog messages");
// Styles travel inside the in-memory template, which is handed over as raw bytes; nothing below
// checks them at run time.
static_assert(qv::sys::kDsSetFont == DS_SETFONT && qv::sys::kDsModalFrame == DS_MODALFRAME &&
                  qv::sys::kSsCenter == SS_CENTER && qv::sys::kSsIcon == SS_ICON &&
                  qv::sys::kBsPushButton == BS_PUSHBUTTON &&
                  qv::sys::kBsDefPushButton == BS_DEFPUSHBUTTON &&
                  qv::sys::kBsTypeMask == BS_TYPEMASK,
              "dialog and control styles");
static_assert(qv::sys::kIdOk == IDOK && qv::sys::kIdCancel == IDCANCEL, "command identifiers");
static_assert(qv::sys::kIdiApplication == OIC_SAMPLE && qv::sys::kIdiHand == OIC_HAND &&
                  qv::sys::kIdiQuestion == OIC_QUES && qv::sys::kIdiExclamation == OIC_BANG &&
                  qv::sys::kIdiAsterisk == OIC_NOTE && qv::sys::kIdiWinLogo == OIC_WINLOGO,
              "system icons");

namespace qv::sys {

// MAKEINTRESOURCEA keeps the low 16 bits of the number and makes a pointer of them: 0x7F00 stays
// 0x7F00, but 0x12345 would become 0x2345. A pointer to a resource name therefore cannot be passed
// as iconId.
HICON LoadIconA(HINSTANCE instance, intptr_t iconId) {
    return ::LoadIconA(instance, MAKEINTRESOURCEA(iconId));
}
// Modal: the call returns after the dialog procedure has called EndDialog, and gives the result
// passed there. A failure to create the dialog is reported through the same return value, so
// results should stay clear of 0 and -1.
intptr_t DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND owner,
                                 DlgProc proc, intptr_t initParam) {
    return ::DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                     proc, initParam);
}
bool EndDialog(HWND dialog, intptr_t result) {
    return ::EndDialog(dialog, result) != 0;
}
bool SetDlgItemTextA(HWND dialog, int id, const char* text) {
    return ::SetDlgItemTextA(dialog, id, text) != 0;
}
HWND GetDlgItem(HWND dialog, int id) {
    return ::GetDlgItem(dialog, id);
}
intptr_t SendDlgItemMessageA(HWND dialog, int id, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) {
    return ::SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}
// Converts dialog units to pixels in place, overwriting the caller's rectangle. The cast needs
// Rect to be laid out as RECT, which user_window.cpp asserts.
bool MapDialogRect(HWND dialog, Rect* rect) {
    return ::MapDialogRect(dialog, reinterpret_cast<RECT*>(rect)) != 0;
}

} // namespace qv::sys
