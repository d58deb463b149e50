// Loads the native shared library with dlopen, makes a real UNC conversion load the
// network provider, and unloads the library with dlclose: the unload hook releases the
// provider that the conversion loaded, once. A library whose conversions never got the
// provider (it failed to load) releases nothing.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;
void Sink(const char* event) {
    gEvents.emplace_back(event);
}

int gFailures;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++gFailures;
    }
}

using Convert = bool (*)(const char*, char*, size_t);
using SetSink = void (*)(void (*)(const char*));
using FailCall = void (*)(const char*, unsigned, bool);

struct Library {
    void* handle = nullptr;
    Convert convert = nullptr;
    SetSink setSink = nullptr;
    FailCall failCall = nullptr;
};

bool Open(const char* path, Library* library) {
    library->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library->handle == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        return false;
    }
    library->convert = reinterpret_cast<Convert>(
        dlsym(library->handle, "_Z31ConvertDOSFilenameToUNCFilenamePKcPcm"));
    library->setSink =
        reinterpret_cast<SetSink>(dlsym(library->handle, "_ZN2qv3sim12SetEventSinkEPFvPKcE"));
    library->failCall =
        reinterpret_cast<FailCall>(dlsym(library->handle, "_ZN2qv3sim8FailCallEPKcjb"));
    if (library->convert == nullptr || library->setSink == nullptr ||
        library->failCall == nullptr) {
        std::fprintf(stderr, "missing symbol\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s libqvcore.so\n", argv[0]);
        return 2;
    }

    // A conversion loads the provider of the default simulated world; unloading the
    // library releases it.
    Library library;
    if (!Open(argv[1], &library)) {
        return 1;
    }
    library.setSink(&Sink);
    char out[64];
    Check(library.convert("C:\\dir\\file.txt", out, sizeof out), "the conversion succeeds");
    Check(std::strcmp(out, "\\\\HOST\\C$\\dir\\file.txt") == 0, "the administrative share name");
    Check(library.convert("D:\\x", out, sizeof out), "a second conversion");
    Check(gEvents.empty(), "the provider stays loaded between conversions");
    Check(dlclose(library.handle) == 0, "dlclose");
    Check(gEvents.size() == 1 && gEvents[0] == "FreeLibrary mpr.dll",
          "the unload hook released the provider once");

    // A provider that failed to load leaves nothing to release.
    gEvents.clear();
    if (!Open(argv[1], &library)) {
        return 1;
    }
    library.setSink(&Sink);
    library.failCall("LoadLibraryExA", 1, true);
    Check(!library.convert("C:\\dir\\file.txt", out, sizeof out), "no provider, no conversion");
    Check(dlclose(library.handle) == 0, "dlclose");
    Check(gEvents.empty(), "nothing released at unload");

    std::printf("%s\n", gFailures == 0 ? "files provider: passed" : "files provider: FAILED");
    return gFailures == 0 ? 0 : 1;
}
