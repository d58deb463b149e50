// Loads the native shared library with dlopen and unloads it with dlclose: the load
// hook records the instance, the unload hook releases the network provider (and only
// when it was loaded). Symbols are found by their Itanium-ABI names.
#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gEvents;
void Sink(const char* event) {
    gEvents.emplace_back(event);
}

struct ProviderSlot {
    void* module;
    void* function;
};

int gFailures;
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++gFailures;
    }
}

template <typename F>
F Symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "missing symbol %s\n", name);
        ++gFailures;
    }
    return reinterpret_cast<F>(address);
}

void* Load(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        ++gFailures;
    }
    return library;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s libqvcore.so\n", argv[0]);
        return 2;
    }

    // Loaded and unloaded without any other call: nothing is released.
    void* library = Load(argv[1]);
    if (library == nullptr) {
        return 1;
    }
    auto instance = Symbol<void* (*)()>(library, "_ZN2qv4core15LibraryInstanceEv");
    auto setSink =
        Symbol<void (*)(void (*)(const char*))>(library, "_ZN2qv3sim12SetEventSinkEPFvPKcE");
    if (gFailures != 0) {
        return 1;
    }
    Check(instance() != nullptr, "the load hook recorded the instance");
    setSink(&Sink);
    Check(dlclose(library) == 0, "dlclose");
    Check(gEvents.empty(), "an unused library releases nothing at unload");

    // With the provider slot filled, the unload hook releases it.
    library = Load(argv[1]);
    if (library == nullptr) {
        return 1;
    }
    auto provider = Symbol<ProviderSlot& (*)()>(library, "_ZN2qv5files8ProviderEv");
    setSink = Symbol<void (*)(void (*)(const char*))>(library, "_ZN2qv3sim12SetEventSinkEPFvPKcE");
    if (gFailures != 0) {
        return 1;
    }
    setSink(&Sink);
    provider().module = reinterpret_cast<void*>(0x7777000);
    gEvents.clear();
    Check(dlclose(library) == 0, "dlclose");
    Check(gEvents.size() == 1 && gEvents[0].rfind("FreeLibrary", 0) == 0,
          "the unload hook released the provider once");

    std::printf("%s\n", gFailures == 0 ? "lifetime: passed" : "lifetime: FAILED");
    return gFailures == 0 ? 0 : 1;
}
