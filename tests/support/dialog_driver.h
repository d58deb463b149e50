// Drives the modal dialogs of the calling thread as a user would, from thread timers
// that the dialogs' own modal loops dispatch: each step waits for a shown, enabled
// dialog with its title and then acts on it (checks, presses by posted messages, opens
// a further dialog...). A fallback timer ends every dialog of the thread after a time
// limit, so a test that goes wrong still ends. Windows only.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

class DialogDriver {
public:
    // The value the fallback gives EndDialog.
    static constexpr INT_PTR kFallbackResult = 0x7EEE;

    explicit DialogDriver(UINT limitMs = 10000) {
        Current() = this;
        stepTimer_ = SetTimer(nullptr, 0, 20, &DialogDriver::OnStepTimer);
        fallbackTimer_ = SetTimer(nullptr, 0, limitMs, &DialogDriver::OnFallbackTimer);
    }
    ~DialogDriver() {
        KillTimer(nullptr, stepTimer_);
        KillTimer(nullptr, fallbackTimer_);
        Current() = nullptr;
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Adds a step: once a dialog titled `title` is shown and enabled, call `act` with it.
    DialogDriver& Then(const std::string& title, std::function<void(HWND dialog)> act) {
        steps_.push_back({title, std::move(act)});
        return *this;
    }

    size_t StepsLeft() const { return steps_.size(); }
    // Dialogs the fallback had to end.
    int FallbackEnds() const { return fallbackEnds_; }

    // The shown, enabled dialog of this thread with that title, or null.
    static HWND FindDialog(const std::string& title) {
        struct Search {
            const std::string* title;
            HWND found;
        } search{&title, nullptr};
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                char cls[32] = {};
                char text[256] = {};
                GetClassNameA(w, cls, sizeof cls);
                GetWindowTextA(w, text, sizeof text);
                if (std::string(cls) == "#32770" && *s->title == text && IsWindowVisible(w) &&
                    IsWindowEnabled(w)) {
                    s->found = w;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // Every dialog of this thread, shown or not.
    static std::vector<HWND> ThreadDialogs() {
        std::vector<HWND> dialogs;
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND w, LPARAM p) -> BOOL {
                char cls[32] = {};
                GetClassNameA(w, cls, sizeof cls);
                if (std::string(cls) == "#32770") {
                    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&dialogs));
        return dialogs;
    }

    // Presses a push button the way a click does: BM_CLICK, posted to the button.
    static void Click(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // The Escape key, posted to the control that has the focus (or to the dialog).
    static void Escape(HWND dialog) {
        HWND focus = GetFocus();
        HWND target = focus != nullptr && IsChild(dialog, focus) ? focus : dialog;
        PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        PostMessageA(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    }

private:
    struct Step {
        std::string title;
        std::function<void(HWND)> act;
    };

    static DialogDriver*& Current() {
        static DialogDriver* current = nullptr;
        return current;
    }

    static void CALLBACK OnStepTimer(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* d = Current();
        if (d == nullptr || d->steps_.empty()) {
            return;
        }
        HWND dialog = FindDialog(d->steps_.front().title);
        if (dialog == nullptr) {
            return;
        }
        // Taken off first: the step may open a dialog whose loop runs the next steps.
        Step step = std::move(d->steps_.front());
        d->steps_.pop_front();
        step.act(dialog);
    }

    static void CALLBACK OnFallbackTimer(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* d = Current();
        if (d == nullptr) {
            return;
        }
        for (HWND dialog : ThreadDialogs()) {
            EndDialog(dialog, kFallbackResult);
            ++d->fallbackEnds_;
        }
    }

    std::deque<Step> steps_;
    UINT_PTR stepTimer_ = 0;
    UINT_PTR fallbackTimer_ = 0;
    int fallbackEnds_ = 0;
};

} // namespace qvtest
