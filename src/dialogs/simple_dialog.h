// The message dialog's internals: its per-call state, its dialog procedure and its
// layout. Not exported.
#pragma once

#include "dialog_text.h"

#include "sys/sys.h"

#include <cstdarg>

namespace qv::dialogs {

// Everything one SimpleDialog call allocates and the handles it needs. The destructor
// is the cleanup of every way out: it destroys a dialog window still set, frees the
// three buffers and, through mDisabler, enables whatever windows are still disabled.
struct SimpleDialogState {
    SimpleDialogState();
    ~SimpleDialogState();
    SimpleDialogState(const SimpleDialogState&) = delete;
    SimpleDialogState& operator=(const SimpleDialogState&) = delete;

    char* mText;                // the formatted text; the fields point into it
    SimpleDialogField* mFields; // one entry per field
    int32_t mNumFields;
    int32_t mFirstButton;
    int32_t mNumButtons;
    void* mTemplate;  // zero-filled template block
    intptr_t mIconId; // integer-resource id of the system icon, or 0
    HICON mIcon;      // shared: never destroyed here
    DisableAllWindows mDisabler;
    HWND mDialog; // set at WM_INITDIALOG, null once ended or destroyed
    HWND mOwner;
    HWND mPrevActive; // null when it is not to be made active again
    // Cleared when this dialog initialises, set when it is first shown: it is laid out,
    // and disables the other windows, once. The dialog's own, not the library's, so that
    // dialogs opened and ended meanwhile (a periodical's, a timer's, before this one's
    // first WM_SHOWWINDOW) cannot take its first showing from it.
    bool mLaidOut;
};

// Runs the dialog for SimpleDialog with the state (steps 1 to 10 of one call).
int RunSimpleDialog(SimpleDialogState& state, HWND owner, uint32_t style, const char* format,
                    va_list args);

// Formats into a buffer from AllocMemory that starts at 128 bytes and doubles until the
// text fits; null on failure (last error 8 then, as for an allocation failure).
char* FormatDialogText(const char* format, va_list args);

// Parses state.mText into state.mFields; false when it has fewer than 3 fields (last
// error untouched) or the table cannot be allocated (last error 8).
bool ParseDialogText(SimpleDialogState& state);

intptr_t QV_CALLBACK SimpleDialogProc(HWND window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam);

// Width and height of a possibly multi-line text in the window's device context, in the
// font the window's controls draw with: the window's font (WM_GETFONT) selected for the
// measuring and the context's own put back before it is released; a window without a
// font (or whose font cannot be selected) measures in the context's own font. Each line
// is measured as its control shows it: converted to UTF-16 with the process's ANSI code
// page, as the platform converts a control's 8-bit text, and measured in UTF-16 (an 8-bit
// text is measured in the font's own code page, which in a UTF-8 process is not the
// text's); a line that cannot be converted is measured as its 8-bit text. An empty line
// measures as " ". False when there is no device context.
bool MeasureDialogText(HWND window, const char* text, int32_t* width, int32_t* height);

// Sizes, centres and arranges the dialog; false, with nothing moved, when a text
// cannot be measured.
bool LayOutSimpleDialog(const SimpleDialogState& state, HWND dialog);

} // namespace qv::dialogs
