// Every top-level window of this process and whether it takes input: what a test compares
// before and after a dialog to see that nothing was left disabled. Windows only.
#pragma once

#include <windows.h>

#include <map>

namespace qvtest {

inline std::map<HWND, bool> ProcessWindows() {
    std::map<HWND, bool> windows;
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == GetCurrentProcessId()) {
                (*reinterpret_cast<std::map<HWND, bool>*>(p))[w] = IsWindowEnabled(w) != 0;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace qvtest
