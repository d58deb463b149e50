// SimpleDialog: formatting, parsing, the template, the dialog procedure, the result and
// the cleanup.
#include "simple_dialog.h"

#include <qvcore/memory.h>

#include <cstdint>

namespace qv::dialogs {

namespace {

constexpr size_t kFirstTextSize = 128;

void SetOutOfMemory() {
    sys::SetLastError(sys::kErrorNotEnoughMemory);
}

void InitDialog(SimpleDialogState& s, HWND window) {
    s.mDialog = window;
    s.mLaidOut = false;
    sys::SetWindowTextA(window, s.mFields[0].text);
    for (int32_t k = 1; k < s.mNumFields; ++k) {
        sys::SetDlgItemTextA(window, s.mFields[k].id, s.mFields[k].text);
    }
}

void ShowDialog(SimpleDialogState& s, HWND window) {
    // Set before the layout, so that a WM_SHOWWINDOW arriving while the window is being moved
    // cannot start a second one.
    s.mLaidOut = true;
    if (!LayOutSimpleDialog(s, window)) {
        sys::EndDialog(window, 0);
        s.mDialog = nullptr;
    }
    s.mDisabler.Disable(window, s.mOwner);
}

void Command(SimpleDialogState& s, HWND window, uintptr_t wParam) {
    auto id = static_cast<uint32_t>(wParam & 0xFFFF);
    // For the fields title, message, "Yes", "~No", the identifiers of the buttons are 13 and 2:
    // command 13 gives 1, command 2 gives -1.
    int32_t result = CommandResult(s.mFields, s.mNumFields, s.mFirstButton, s.mNumButtons, id);
    // The other windows must be enabled before the dialog ends, or the platform could not activate
    // its owner and would pick another window.
    s.mDisabler.Enable();
    // When the user has already moved to another window, RunSimpleDialog must not pull the
    // activation back.
    if (sys::GetActiveWindow() != window) {
        s.mPrevActive = nullptr;
    }
    sys::EndDialog(window, result);
    s.mDialog = nullptr;
}

} // namespace

SimpleDialogState::SimpleDialogState()
    : mText(nullptr), mFields(nullptr), mNumFields(0), mFirstButton(0), mNumButtons(0),
      mTemplate(nullptr), mIconId(0), mIcon(nullptr), mDisabler(), mDialog(nullptr),
      mOwner(nullptr), mPrevActive(nullptr), mLaidOut(false) {}

// The window goes first: destroying it sends WM_DESTROY to SimpleDialogProc, which still reaches
// this state through the window's user data.
SimpleDialogState::~SimpleDialogState() {
    if (mDialog != nullptr) {
        sys::DestroyWindow(mDialog);
    }
    FreeMemory(mFields);
    FreeMemory(mText);
    FreeMemory(mTemplate);
    mDialog = nullptr;
    mFields = nullptr;
    mText = nullptr;
    mTemplate = nullptr;
    mIcon = nullptr;
    mOwner = nullptr;
    mPrevActive = nullptr;
    // mDisabler's destructor enables whatever it still holds, newest first.
}

char* FormatDialogText(const char* format, va_list args) {
    for (size_t size = kFirstTextSize;; size *= 2) {
        auto* text = static_cast<char*>(AllocMemory(size, 0));
        if (text == nullptr) {
            SetOutOfMemory();
            return nullptr;
        }
        va_list again;
        // Formatting uses up an argument list, so each pass works on its own copy and args stays
        // fresh for the next size.
        va_copy(again, args);
        int count = sys::_vsnprintf(text, size, format, again);
        va_end(again);
        // A count equal to size means the text filled the block without a terminator, so it is
        // retried too. A text of 300 characters fails at 128 and 256 and fits at 512.
        if (count >= 0 && static_cast<size_t>(count) < size) {
            return text;
        }
        FreeMemory(text);
        // The formatter reports an error as it reports a short buffer; ask for the length
        // so that an error ends here instead of doubling until memory runs out.
        va_copy(again, args);
        int needed = sys::_vscprintf(format, again);
        va_end(again);
        // A needed length below size means the text should have fitted, so the failure was not a
        // short buffer. The last test keeps the doubling from wrapping around.
        if (needed < 0 || static_cast<size_t>(needed) < size || size > SIZE_MAX / 2) {
            SetOutOfMemory();
            return nullptr;
        }
    }
}

bool ParseDialogText(SimpleDialogState& s) {
    int32_t numFields = CountDialogFields(s.mText);
    // The least that makes a dialog is a title, a message and one button.
    if (numFields < 3) {
        return false;
    }
    s.mNumFields = numFields;
    s.mNumButtons = numFields - kFirstButton;
    s.mFirstButton = kFirstButton;
    s.mFields = static_cast<SimpleDialogField*>(
        AllocMemory(sizeof(SimpleDialogField) * static_cast<size_t>(numFields), 0));
    if (s.mFields == nullptr) {
        SetOutOfMemory();
        return false;
    }
    SplitDialogText(s.mText, s.mFields);
    return true;
}

// Each early return gives 0, which no button has since they count from 1, and leaves what was
// allocated so far to the state's destructor.
int RunSimpleDialog(SimpleDialogState& s, HWND owner, uint32_t style, const char* format,
                    va_list args) {
    s.mOwner = owner;
    if (format == nullptr) {
        return 0;
    }
    s.mIconId = IconIdForStyle(style);
    if (s.mIconId != 0) {
        s.mIcon = sys::LoadIconA(nullptr, s.mIconId);
        if (s.mIcon == nullptr) {
            return 0;
        }
    }
    s.mText = FormatDialogText(format, args);
    if (s.mText == nullptr || !ParseDialogText(s)) {
        return 0;
    }
    bool hasIcon = s.mIconId != 0;
    // The title is not a control. With an icon, 65535 fields make exactly 65535 controls and pass;
    // one more field is refused.
    if (s.mNumFields - 1 + (hasIcon ? 1 : 0) > kMaxControls) {
        return 0;
    }
    // Texts with more buttons than the usual block holds get a block that fits them.
    size_t size = SimpleDialogTemplateBlockSize(s.mNumButtons, hasIcon);
    s.mTemplate = AllocMemory(size, ALLOC_ZEROFILL);
    if (s.mTemplate == nullptr) {
        SetOutOfMemory();
        return 0;
    }
    WriteSimpleDialogTemplate(s.mTemplate, size, s.mFields, s.mNumFields, hasIcon);
    // Must be read before the dialog opens and becomes the active window itself; Command may clear
    // it while the dialog runs.
    s.mPrevActive = sys::GetActiveWindow();
    intptr_t result = sys::DialogBoxIndirectParamA(
        nullptr, s.mTemplate, s.mOwner, &SimpleDialogProc, reinterpret_cast<intptr_t>(&s));
    if (s.mPrevActive != nullptr) {
        sys::SetActiveWindow(s.mPrevActive);
    }
    return static_cast<int>(result);
}

intptr_t QV_CALLBACK SimpleDialogProc(HWND window, uint32_t message, uintptr_t wParam,
                                      intptr_t lParam) {
    // The user data is null until WM_INITDIALOG brings the state's address in lParam; from then on
    // each message finds its own call's state there, so nested dialogs stay apart.
    auto* s =
        reinterpret_cast<SimpleDialogState*>(sys::GetWindowLongPtrA(window, sys::kGwlpUserData));
    if (s == nullptr) {
        if (message != sys::kWmInitDialog || lParam == 0) {
            return 0; // before WM_INITDIALOG: left to the platform
        }
        s = reinterpret_cast<SimpleDialogState*>(lParam);
        sys::SetWindowLongPtrA(window, sys::kGwlpUserData, lParam);
    }
    switch (message) {
    case sys::kWmInitDialog:
        InitDialog(*s, window);
        return 1;
    case sys::kWmShowWindow:
        // wParam is zero when the window is being hidden; only a showing triggers the layout.
        if (wParam != 0 && !s->mLaidOut) {
            ShowDialog(*s, window);
        }
        return 0;
    case sys::kWmCommand:
        Command(*s, window, wParam);
        return 0;
    case sys::kWmClose:
        s->mDisabler.Enable();
        // Returning 0 lets the platform's own handling follow, which turns the close into a
        // command with identifier 2, so the dialog ends through Command with -1.
        return 0;
    case sys::kWmDestroy:
        s->mDisabler.Enable();
        // The window is going: the cleanup must not destroy a handle that is gone.
        s->mDialog = nullptr;
        return 0;
    default:
        return 0;
    }
}

} // namespace qv::dialogs

extern "C" QV_API int SimpleDialog(HWND owner, qv_ulong style, const char* format, ...) {
    // Lives on this frame for the whole modal run, so the pointer kept in the window's user data
    // stays valid; its destructor cleans up after the result is taken.
    qv::dialogs::SimpleDialogState state;
    va_list args;
    va_start(args, format);
    int result =
        qv::dialogs::RunSimpleDialog(state, owner, static_cast<uint32_t>(style), format, args);
    va_end(args);
    return result;
}
