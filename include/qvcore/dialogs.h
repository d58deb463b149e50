// qvcore: dialog templates in memory, window disabling, the message dialog.
//
// All of these run on the caller's thread, which for SimpleDialog and
// DisableAllWindows is the host's user-interface thread. Nothing here throws.
#pragma once

#include "export.h"

// A 16-bit (UTF-16) unit of the strings that dialog templates hold: wchar_t on Windows,
// where it is 16 bits wide (hosts pass L"..."), char16_t elsewhere (u"...").
#if defined(_WIN32)
typedef wchar_t qv_wchar;
#else
typedef char16_t qv_wchar;
#endif

// ---- dialog template writer --------------------------------------------------------
//
// The writers put a standard in-memory dialog template (DLGTEMPLATE, then one
// DLGITEMTEMPLATE per control; not the extended form) into memory the caller supplies,
// as 16-bit units in the platform's byte order. Integer arguments are stored as their low
// 16 bits (-1 as 0xFFFF, 65536 as 0). Each writer returns the first address at or after
// the end of what it wrote that is a multiple of 4, so calls chain; the bytes skipped by
// that alignment are left as they were. The alignment is of the address, so a template
// must start on a 4-byte boundary for its controls to be aligned as the format requires.
//
// The writers take no size and check nothing: the caller supplies room for what they
// write (header: 24 bytes + 2 per title unit with its zero, + 2 + 2 per font name unit
// with its zero when a font is given; control: 22 bytes + the class (4 bytes for an atom)
// + 2 per text unit with its zero) and strings that are not null where stated. They call
// no platform service. The caller writes exactly itemCount controls after the header.

// Writes the header at dest: style (0x40, DS_SETFONT, or'ed in when fontName is not
// null; never removed), extended style 0, itemCount, x, y, cx, cy, no menu, the standard
// dialog class, title (not null; may be empty) and, only when fontName is not null,
// pointSize and fontName. Returns the aligned position after the title or font name.
QV_API unsigned short* WriteDialogTemplate(unsigned short* dest, qv_ulong style, int itemCount,
                                           int x, int y, int cx, int cy, const qv_wchar* title,
                                           int pointSize, const qv_wchar* fontName);

// Writes one control at dest: style unchanged, extended style 0, x, y, cx, cy, id, the
// class, text (not null; may be empty) and an empty creation-data unit. With className
// not null the class is that name (classAtom is then ignored); otherwise it is 0xFFFF
// followed by classAtom, the atom of a predefined class (0x0080 button, 0x0081 edit,
// 0x0082 static, ...). Returns the aligned position after the creation-data unit.
QV_API unsigned short* WriteDialogItemTemplate(unsigned short* dest, qv_ulong style, int x, int y,
                                               int cx, int cy, int id, const qv_wchar* text,
                                               const qv_wchar* className, unsigned short classAtom);
// The same with classAtom 0.
QV_API unsigned short* WriteDialogItemTemplate(unsigned short* dest, qv_ulong style, int x, int y,
                                               int cx, int cy, int id, const qv_wchar* text,
                                               const qv_wchar* className);
// The same with no class name: the class is always 0xFFFF and classAtom. (A literal 0 as
// the last argument matches both this and the class-name form; pass a typed value.)
QV_API unsigned short* WriteDialogItemTemplate(unsigned short* dest, qv_ulong style, int x, int y,
                                               int cx, int cy, int id, const qv_wchar* text,
                                               unsigned short classAtom);

// ---- window disabling --------------------------------------------------------------
//
// Makes one window the only one of the process that takes input: Disable disables every
// enabled top-level window of the current process (of any of its threads) except one,
// and records up to 64 of them; Enable enables exactly those again, newest first. The
// object owns nothing: it only records windows that belong to others. Windows of other
// processes and child windows are never touched. Use one object from one thread at a
// time.
class QV_API DisableAllWindows {
public:
    // Empty: no window recorded, nothing excepted; takes the current process's id.
    DisableAllWindows();
    // Enables whatever is still recorded (as Enable), then forgets the excepted window.
    ~DisableAllWindows();
    // Copies every member as it stands, the record included: both objects then enable
    // the same windows again (each one does, when it is destroyed or told to Enable).
    DisableAllWindows& operator=(const DisableAllWindows& other);

    // Spares `except` from now on (replaced on every call, whatever the state), and, only
    // when nothing is recorded, disables the process's enabled top-level windows other
    // than `except`. While windows are recorded a further Disable disables nothing. When
    // more than 64 windows qualify, the first 64 met are disabled and the rest stay
    // enabled. `second` has no effect (the message dialog passes its owner there). A null
    // `except` spares nothing.
    void Disable(HWND except, HWND second);
    // Enables the recorded windows again, newest first, skipping (and forgetting) those
    // that no longer exist, and empties the record. On an empty object it does nothing.
    void Enable();

private:
    // Records and disables one window, unless the record is full, the window is the
    // excepted one, or it is disabled already.
    void DisableWindow(HWND window);
    // The enumeration callback's access to the members (not exported).
    struct Enumeration;

    HWND mExceptWindow;
    HWND mWindows[64];
    qv_long mNumWindows;
    qv_ulong mProcessId;
};

// ---- the message dialog ------------------------------------------------------------

// The system icon of a message dialog: style & SimpleDialogIconMask.
enum SimpleDialogIcon : qv_ulong {
    SimpleDialogIconMask = 0xF0,
    SimpleDialogIconNone = 0x00,
    SimpleDialogIconHand = 0x10,
    SimpleDialogIconQuestion = 0x20,
    SimpleDialogIconExclamation = 0x30,
    SimpleDialogIconAsterisk = 0x40,
};

extern "C" {

// Shows a modal message dialog and returns which button was pressed.
//
// The format and its arguments (the platform's printf-style formatter; format not
// null) give one text whose fields are separated by the byte 0x08: the title, the
// message (which may hold '\n' line breaks), then one field per push button, left to
// right. A '*' right after a separator makes the next field the default button (control
// id 1, IDOK) and a '~' the cancel button (id 2, IDCANCEL); the marker is not shown. The
// tests are made in that order, once each: "*~" gives a cancel button, "~*" a cancel
// button whose label starts with '*'. Separators that come from the arguments count
// like any other. Identifiers are not made unique: with two '*' buttons, pressing either
// gives the number of the first; a marker opening the message applies to the message's
// control. style & 0xF0 chooses a system icon (SimpleDialogIcon): 0x10 hand, 0x20
// question, 0x30 exclamation, 0x40 asterisk, anything else none; other bits are ignored. `owner`
// may be null. The caller's format and arguments stay the caller's.
//
// The dialog sizes itself to its text, measured in the font its controls draw with (the
// dialog's own, which follows the display's resolution) as the controls show it: each
// line converted to UTF-16 with the process's ANSI code page, as the platform converts a
// control's 8-bit text, and measured in UTF-16 (GDI measures 8-bit text in the font's own
// code page, which in a UTF-8 process made a message far wider than shown); a line that
// cannot be converted is measured as 8-bit text. It is centred on the screen.
// A dialog whose text and buttons need less than the smallest window with a caption the
// platform makes (SM_CXMIN x SM_CYMIN) is laid out at that size. It runs a modal
// loop on the calling thread, so the host's timers and periodicals go on running and may
// open a further message dialog (which then disables this one until it ends). Each
// dialog is laid out, and disables the other windows, once, on its own first showing,
// whatever other message dialogs open and end meanwhile: also one that a periodical or a
// timer opens and ends after this one is created and before the loop first shows it.
//
// While the dialog is shown every other enabled top-level window of the process is
// disabled; they are enabled again before it returns, whatever the path. The window that
// was active before is made active again only when the dialog was still the active
// window when it was ended.
//
// Result: 1 to n, the number (from 1, in text order) of the button pressed; -1 for the
// cancel identifier 2 (the '~' button, or Escape); n + 1 for a command whose identifier
// is neither 2 nor any button's; 0 on failure: fewer than three fields (last error
// untouched), a working buffer that cannot be allocated or a text the formatter cannot
// produce (last error 8), a system icon that cannot be loaded, or no device context to
// measure the text in (the dialog then ends with 0 as soon as it is shown; the last
// error is the platform's); and, when the platform cannot create the dialog, its own
// failure value (0 for an invalid owner, -1 otherwise) unchanged.
//
// Decisions: a text with more buttons than the usual 1000-byte template holds (32, or 30
// with an icon) gets a template block large enough for them, and a text with more than
// 65535 controls fails with 0 (last error untouched). A formatter failure that is not a
// short buffer fails at once with 0 and last error 8, rather than doubling the buffer
// until memory runs out. A null format fails with 0 (last error untouched). Whether a
// dialog has been laid out is its own state, not one flag for the whole library: with a
// shared flag, a dialog ended meanwhile would leave this one at its placeholder size and
// place, its button outside its client area, and the other windows enabled.
QV_API int SimpleDialog(HWND owner, qv_ulong style, const char* format, ...);
}
