// Loads the DLL with LoadLibrary, uses it through GetProcAddress and unloads it with
// FreeLibrary. Exit code 0 passes.
#include <windows.h>

#include <cstdio>

namespace {

// GetProcAddress answers a generic function pointer; go through void* to the real type.
template <typename F>
F Function(HMODULE dll, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(dll, name)));
}

} // namespace

int main() {
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            ++failures;
        }
    };

    HMODULE dll = LoadLibraryA("qvcore.dll");
    check(dll != nullptr, "LoadLibrary");
    if (dll == nullptr) {
        return 1;
    }
    auto nt = Function<int (*)()>(dll, "OSEqualNT2");
    auto text = Function<const char* (*)(long)>(dll, "_Z16XPGetErrorStringl");
    check(nt != nullptr && nt() == 1, "OSEqualNT2 through GetProcAddress");
    check(text != nullptr && text(2)[0] != '\0', "XPGetErrorString through GetProcAddress");
    check(FreeLibrary(dll) != 0, "FreeLibrary");
    check(GetModuleHandleA("qvcore.dll") == nullptr, "the DLL is gone after FreeLibrary");

    // Loaded and unloaded without any other call.
    dll = LoadLibraryA("qvcore.dll");
    check(dll != nullptr && FreeLibrary(dll) != 0, "a second load and unload");
    check(GetModuleHandleA("qvcore.dll") == nullptr, "the DLL is gone again");

    std::printf("load_unload: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
