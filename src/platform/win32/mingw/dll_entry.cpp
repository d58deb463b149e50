// Only the MinGW DLL: its entry point. No start-up code of MinGW's runs: this seeds the
// stack protector's guard at process attach and hands every notification to DllMain.
#include <windows.h>

#include "stack_guard.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Not protected: it is live while the guard changes.
extern "C" __attribute__((no_stack_protector)) BOOL WINAPI DllMainCRTStartup(HINSTANCE instance,
                                                                             DWORD reason,
                                                                             LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        qv::mingw::SeedStackGuard();
    }
    return DllMain(instance, reason, reserved);
}
