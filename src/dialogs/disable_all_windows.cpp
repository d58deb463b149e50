// DisableAllWindows: which windows are taken, the 64-slot record, the order of
// re-enabling.
#include <qvcore/dialogs.h>

#include "sys/sys.h"

namespace {
constexpr qv_long kSlots = 64;
} // namespace

struct DisableAllWindows::Enumeration {
    // The platform calls this for every top-level window; it always goes on.
    static int QV_CALLBACK Visit(HWND window, intptr_t param) {
        // EnumWindows hands back the pointer that Disable passed, which is how a static callback
        // reaches its object.
        auto* self = reinterpret_cast<DisableAllWindows*>(param);
        uint32_t processId = 0;
        qv::sys::GetWindowThreadProcessId(window, &processId);
        if (processId == self->mProcessId) {
            self->DisableWindow(window);
        }
        return 1;
    }
};

DisableAllWindows::DisableAllWindows()
    : mExceptWindow(nullptr), mWindows(), mNumWindows(0),
      mProcessId(qv::sys::GetCurrentProcessId()) {}

DisableAllWindows::~DisableAllWindows() {
    Enable();
    mExceptWindow = nullptr;
}

// Copies the record without touching a window; afterwards both objects hold the same windows, and
// each enables them in its own Enable.
DisableAllWindows& DisableAllWindows::operator=(const DisableAllWindows& other) {
    mExceptWindow = other.mExceptWindow;
    for (qv_long i = 0; i < kSlots; ++i) {
        mWindows[i] = other.mWindows[i];
    }
    mNumWindows = other.mNumWindows;
    mProcessId = other.mProcessId;
    return *this;
}

void DisableAllWindows::Disable(HWND except, HWND /*second*/) {
    mExceptWindow = except;
    // While windows are still held, a further call changes only mExceptWindow; Enable has to empty
    // the record before others are taken.
    if (mNumWindows == 0) {
        qv::sys::EnumWindows(&Enumeration::Visit, reinterpret_cast<intptr_t>(this));
    }
}

void DisableAllWindows::Enable() {
    while (mNumWindows > 0) {
        --mNumWindows;
        // A recorded window may have been destroyed since it was disabled.
        if (qv::sys::IsWindow(mWindows[mNumWindows])) {
            qv::sys::EnableWindow(mWindows[mNumWindows], true);
        }
        mWindows[mNumWindows] = nullptr;
    }
}

void DisableAllWindows::DisableWindow(HWND window) {
    // A window that is already disabled stays out of the record, so Enable does not enable what
    // this object did not disable. Once 64 are held, further windows stay enabled.
    if (mNumWindows >= kSlots || window == mExceptWindow || !qv::sys::IsWindowEnabled(window)) {
        return;
    }
    mWindows[mNumWindows] = window;
    qv::sys::EnableWindow(window, false);
    ++mNumWindows;
}
