// Only Win32: the library's entry point, linked into the DLL alone.
#include <windows.h>

#include "../lifetime.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    return qv::core::LibraryEntry(instance, reason, reserved);
}
