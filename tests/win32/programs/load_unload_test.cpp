// Loads the DLL with LoadLibrary, uses it through GetProcAddress and unloads it with
// FreeLibrary. Exit code 0 passes.
#include "support/win32_program.h"

using qvtest::Check;

int main() {
    qvtest::EndOnUnhandledException();
    HMODULE dll = qvtest::Load("qvcore.dll");
    if (dll == nullptr) {
        return qvtest::Finish("load_unload");
    }
    auto nt = qvtest::Function<int (*)()>(dll, "OSEqualNT2");
    auto text = qvtest::Function<const char* (*)(long)>(dll, "_Z16XPGetErrorStringl");
    Check(nt != nullptr && nt() == 1, "OSEqualNT2 through GetProcAddress");
    Check(text != nullptr && text(2)[0] != '\0', "XPGetErrorString through GetProcAddress");
    Check(FreeLibrary(dll) != 0, "FreeLibrary");
    Check(GetModuleHandleA("qvcore.dll") == nullptr, "the DLL is gone after FreeLibrary");

    // Loaded and unloaded without any other call.
    dll = qvtest::Load("qvcore.dll");
    Check(dll != nullptr && FreeLibrary(dll) != 0, "a second load and unload");
    Check(GetModuleHandleA("qvcore.dll") == nullptr, "the DLL is gone again");
    return qvtest::Finish("load_unload");
}
