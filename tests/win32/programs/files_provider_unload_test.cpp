// Loads the DLL, lets a conversion load the network provider, and unloads the DLL:
// its detach step must release the provider (nothing else in this process holds it).
// Exit code 0 passes.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

template <typename F>
F Function(HMODULE dll, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

using Convert = bool (*)(const char*, char*, size_t);

} // namespace

int main() {
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };

    check(GetModuleHandleA("mpr.dll") == nullptr, "no provider before the DLL is used");
    HMODULE dll = LoadLibraryA("qvcore.dll");
    check(dll != nullptr, "LoadLibrary");
    if (dll == nullptr) {
        return 1;
    }
    auto convert = Function<Convert>(dll, "_Z31ConvertDOSFilenameToUNCFilenamePKcPcy");
    check(convert != nullptr, "the conversion is exported");
    if (convert == nullptr) {
        return 1;
    }
    char out[MAX_PATH];
    check(convert("C:\\windows", out, sizeof out), "a local path converts");
    check(std::strstr(out, "\\C$\\windows") != nullptr, "the administrative share name");
    check(GetModuleHandleA("mpr.dll") != nullptr, "the conversion loaded the provider");
    check(convert("C:\\", out, sizeof out), "a second conversion");
    check(FreeLibrary(dll) != 0, "FreeLibrary");
    check(GetModuleHandleA("qvcore.dll") == nullptr, "the DLL is gone");
    check(GetModuleHandleA("mpr.dll") == nullptr, "the detach step released the provider");

    std::printf("files_provider_unload: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
