// For the native programs that load the shared library themselves (dlopen) and check
// what happens when it unloads: a failure count, the simulation's events gathered in the
// program (where they outlive the library), symbols found by their Itanium names.
#pragma once

#include "program_checks.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>
#include <vector>

namespace qvtest {

// The events of the simulation's sink; hand EventSink to sim::SetEventSink.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}
inline void EventSink(const char* event) {
    Events().emplace_back(event);
}
inline void PrintEvents() {
    for (const std::string& e : Events()) {
        std::fprintf(stderr, "  event: %s\n", e.c_str());
    }
}

inline void* Open(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
        ++Failures();
    }
    return library;
}

// A function of the library by its symbol name, or null (counted as a failure).
template <typename F>
F Symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (address == nullptr) {
        std::fprintf(stderr, "missing symbol %s\n", name);
        ++Failures();
    }
    return reinterpret_cast<F>(address);
}

} // namespace qvtest
