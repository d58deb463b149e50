// Shows a message dialog (SimpleDialog) and reads it as the user sees it, from a thread
// timer that the dialog's modal loop dispatches: the title and each control's text in
// UTF-16, the control's size, and in the control's own font the extent of that text and
// the extent of its 8-bit form (GetTextExtentPoint32A), and the dialog's spacing in
// pixels; then presses the default button.
// A dialog not seen within 5 s is ended. Plain C++ over the Win32 API, for both flavours.
#pragma once

#include <qvcore/dialogs.h>

#include <windows.h>

#include <cstring>

namespace qvcp {

struct ShownControl {
    int id; // 0 for the dialog's title
    wchar_t text[128];
    char bytes[256]; // the 8-bit text (GetWindowTextA)
    SIZE extentW;    // of text, in the control's font
    SIZE extentA;    // of bytes, in the same font
    SIZE client;     // the control's client area
};

struct ShownDialog {
    bool seen;
    int charset; // the character set of the font the controls draw with
    // The dialog's margin (12 x 6 dialog units), a button's padding around its label (6 x
    // 6) and the gap beside each button (10 x 14), in pixels.
    SIZE margin, pad, gap;
    // The dialog's window, and the smallest that the platform makes (SM_CXMIN x SM_CYMIN).
    SIZE window, smallest;
    int count;
    ShownControl controls[8];
};

inline bool Fits(const ShownControl& c) {
    return c.extentW.cx <= c.client.cx && c.extentW.cy <= c.client.cy;
}

namespace dialog_detail {

struct Watch {
    ShownDialog* shown;
    int ticks;
};

inline Watch*& Current() {
    static Watch* watch = nullptr;
    return watch;
}

inline bool IsDialog(HWND window) {
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    return std::strcmp(cls, "#32770") == 0;
}

inline HWND ShownDialogOfThread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            if (IsDialog(window) && IsWindowVisible(window) && IsWindowEnabled(window)) {
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

inline void Read(HWND window, int id, ShownControl* c) {
    std::memset(c, 0, sizeof *c);
    c->id = id;
    GetWindowTextW(window, c->text, 128);
    GetWindowTextA(window, c->bytes, sizeof c->bytes);
    RECT client = {};
    GetClientRect(window, &client);
    c->client = {client.right, client.bottom};
    HDC dc = GetDC(window);
    if (dc == nullptr) {
        return;
    }
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32W(dc, c->text, lstrlenW(c->text), &c->extentW);
    GetTextExtentPoint32A(dc, c->bytes, lstrlenA(c->bytes), &c->extentA);
    if (old != nullptr) {
        SelectObject(dc, old);
    }
    ReleaseDC(window, dc);
}

inline SIZE Pixels(HWND dialog, int x, int y) {
    RECT r = {0, 0, x, y};
    MapDialogRect(dialog, &r);
    return {r.right, r.bottom};
}

inline void CALLBACK OnTick(HWND, UINT, UINT_PTR, DWORD) {
    Watch* watch = Current();
    if (watch == nullptr || watch->shown->seen) {
        return;
    }
    HWND dialog = ShownDialogOfThread();
    if (dialog == nullptr) {
        if (++watch->ticks > 250) {
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM) -> BOOL {
                    if (IsDialog(window)) {
                        EndDialog(window, 0x7EEE);
                    }
                    return TRUE;
                },
                0);
        }
        return;
    }
    ShownDialog* shown = watch->shown;
    shown->seen = true;
    shown->margin = Pixels(dialog, 12, 6);
    shown->pad = Pixels(dialog, 6, 6);
    shown->gap = Pixels(dialog, 10, 14);
    RECT frame = {};
    GetWindowRect(dialog, &frame);
    shown->window = {frame.right - frame.left, frame.bottom - frame.top};
    shown->smallest = {GetSystemMetrics(SM_CXMIN), GetSystemMetrics(SM_CYMIN)};
    Read(dialog, 0, &shown->controls[0]);
    shown->count = 1;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr && shown->count < 8;
         child = GetWindow(child, GW_HWNDNEXT)) {
        Read(child, GetDlgCtrlID(child), &shown->controls[shown->count++]);
    }
    HDC dc = GetDC(dialog);
    auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    shown->charset = GetTextCharset(dc);
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
}

} // namespace dialog_detail

// Shows text (SimpleDialog's fields, separated by 0x08, taken as they stand) with no
// icon and reads it; the dialog's result.
inline int ShowAndRead(const char* text, ShownDialog* shown) {
    std::memset(shown, 0, sizeof *shown);
    dialog_detail::Watch watch = {shown, 0};
    dialog_detail::Current() = &watch;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, &dialog_detail::OnTick);
    int result = SimpleDialog(nullptr, 0, "%s", text);
    KillTimer(nullptr, timer);
    dialog_detail::Current() = nullptr;
    return result;
}

// The control read with that identifier (0: the title), or null.
inline const ShownControl* Control(const ShownDialog& shown, int id) {
    for (int i = 0; i < shown.count; ++i) {
        if (shown.controls[i].id == id) {
            return &shown.controls[i];
        }
    }
    return nullptr;
}

} // namespace qvcp
