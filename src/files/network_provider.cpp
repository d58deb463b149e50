#include "network_provider.h"

#include "path_rules.h"

#include "sys/sys.h"

namespace qv::files {

namespace {

NetworkProvider gProvider;

constexpr char kProviderLibrary[] = "mpr.dll";
constexpr char kUniversalNameFunction[] = "WNetGetUniversalNameA";
using sys::kMaxPath;

// A system library by its full path in the system directory: a bare name would be
// looked for in the application's directory (and the current one) first, where a
// planted copy would be run in its place. The altered search path keeps the library's
// own dependencies to its directory first as well.
HMODULE LoadSystemLibrary(const char* name) {
    char directory[kMaxPath];
    uint32_t length = sys::GetSystemDirectoryA(directory, kMaxPath);
    if (length == 0 || length >= kMaxPath) {
        return nullptr;
    }
    char path[kMaxPath + sizeof kProviderLibrary];
    if (!JoinPath(path, sizeof path, directory, name)) {
        return nullptr;
    }
    return sys::LoadLibraryExA(path, sys::kLoadWithAlteredSearchPath);
}

} // namespace

NetworkProvider& Provider() {
    return gProvider;
}

bool MakeNetworkProviderReady() {
    if (gProvider.module != nullptr) {
        return true;
    }
    HMODULE module = LoadSystemLibrary(kProviderLibrary);
    if (module == nullptr) {
        return false;
    }
    FARPROC function = sys::GetProcAddress(module, kUniversalNameFunction);
    if (function == nullptr) {
        sys::FreeLibrary(module);
        return false;
    }
    gProvider = {module, function};
    return true;
}

void ReleaseNetworkProvider() {
    if (gProvider.module != nullptr) {
        sys::FreeLibrary(gProvider.module);
    }
    gProvider.module = nullptr;
    gProvider.getUniversalName = nullptr;
}

} // namespace qv::files
