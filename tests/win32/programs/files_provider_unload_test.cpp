// Loads the DLL, lets a conversion load the network provider, and unloads the DLL:
// its detach step must release the provider (nothing else in this process holds it).
// Exit code 0 passes.
#include "support/win32_program.h"

#include <cstring>

using qvtest::Check;

int main() {
    qvtest::EndOnUnhandledException();
    Check(GetModuleHandleA("mpr.dll") == nullptr, "no provider before the DLL is used");
    HMODULE dll = qvtest::Load("qvcore.dll");
    if (dll == nullptr) {
        return qvtest::Finish("files_provider_unload");
    }
    auto convert = qvtest::Function<bool (*)(const char*, char*, size_t)>(
        dll, "_Z31ConvertDOSFilenameToUNCFilenamePKcPcy");
    if (convert == nullptr) {
        return qvtest::Finish("files_provider_unload");
    }
    char out[MAX_PATH];
    Check(convert("C:\\windows", out, sizeof out), "a local path converts");
    Check(std::strstr(out, "\\C$\\windows") != nullptr, "the administrative share name");
    Check(GetModuleHandleA("mpr.dll") != nullptr, "the conversion loaded the provider");
    Check(convert("C:\\", out, sizeof out), "a second conversion");
    Check(FreeLibrary(dll) != 0, "FreeLibrary");
    Check(GetModuleHandleA("qvcore.dll") == nullptr, "the DLL is gone");
    Check(GetModuleHandleA("mpr.dll") == nullptr, "the detach step released the provider");
    return qvtest::Finish("files_provider_unload");
}
