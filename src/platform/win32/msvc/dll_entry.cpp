// Only the runtime layer: the DLL's entry point, in place of Microsoft's. It sets the
// stack cookie and runs the module's initialiser tables before DllMain sees the attach,
// and runs the module's exit table after DllMain has done its detach step.
#include <windows.h>

#include "exit_table.h"
#include "initializers.h"
#include "security_cookie.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

// Not protected: it is live while the cookie changes.
extern "C" __attribute__((no_stack_protector)) BOOL WINAPI _DllMainCRTStartup(HINSTANCE instance,
                                                                              DWORD reason,
                                                                              LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        qv::msvc::InitSecurityCookie();
        // A failed load is followed by the detach notification, which empties the table.
        if (!qv::msvc::RunCInitializers()) {
            return FALSE;
        }
        qv::msvc::RunCxxInitializers();
    }
    BOOL result = DllMain(instance, reason, reserved);
    if (reason == DLL_PROCESS_DETACH) {
        // Whatever the compiler registered for destruction, after DllMain's detach step
        // (which ends the library's own shared state) and the last registered first.
        qv::msvc::RunExitTable();
    }
    return result;
}
