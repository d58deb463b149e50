// Only the simulation: the loader's module table.
#include "sim.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace qv::sim {

namespace {

// Keeps an in-memory table of named modules and serves the loader calls from it. AddModule appends
// an entry, LoadLibraryA finds it by name and raises its load count, and GetProcAddress and
// FreeLibrary turn the handle back into the entry. Handles encode table positions, so entries must
// keep their order until a reset clears them.
struct Module {
    std::string name;
    std::vector<std::string> symbols;
    int loads = 0;
};

struct LoaderState {
    std::vector<Module> modules; // handle = index + 1, scaled
    std::vector<HMODULE> freeCalls;
};

LoaderState& State() {
    static LoaderState* state = new LoaderState; // lives as long as the process
    return *state;
}

// Index 0 gives 0x7100000 and index 2 gives 0x7120000; Find reverses this.
HMODULE HandleOf(size_t index) {
    return reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x7100000 + 0x10000 * index));
}

// The pointer returned goes stale once AddModule grows the vector or a reset clears it.
Module* Find(HMODULE module) {
    auto value = reinterpret_cast<uintptr_t>(module);
    if (value < 0x7100000 || (value - 0x7100000) % 0x10000 != 0) {
        return nullptr;
    }
    size_t index = (value - 0x7100000) / 0x10000;
    auto& modules = State().modules;
    return index < modules.size() ? &modules[index] : nullptr;
}

bool SameName(const std::string& a, const char* b) {
    size_t n = std::char_traits<char>::length(b);
    if (a.size() != n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        // The casts matter because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

void ResetLoader() {
    State().modules.clear();
    State().freeCalls.clear();
}

void CountLoader(Resources& r) {
    for (const Module& m : State().modules) {
        r.modules += m.loads;
    }
}

Area gArea("loader", &ResetLoader, &CountLoader);

} // namespace

HMODULE AddModule(const std::string& name, const std::vector<std::string>& symbols) {
    State().modules.push_back({name, symbols, 0});
    return HandleOf(State().modules.size() - 1);
}

int LoadCount(HMODULE module) {
    Module* m = Find(module);
    return m != nullptr ? m->loads : 0;
}

const std::vector<HMODULE>& FreeLibraryCalls() {
    return State().freeCalls;
}

} // namespace qv::sim

namespace qv::sys {

HMODULE LoadLibraryA(const char* fileName) {
    if (sim::ShouldFail("LoadLibraryA")) {
        return nullptr;
    }
    auto& modules = sim::State().modules;
    for (size_t i = 0; i < modules.size(); ++i) {
        if (sim::SameName(modules[i].name, fileName)) {
            ++modules[i].loads;
            return sim::HandleOf(i);
        }
    }
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    sim::Module* m = sim::Find(module);
    // ShouldFail comes first so that a call with a bad handle still counts as a fallible call.
    if (sim::ShouldFail("GetProcAddress") || m == nullptr || m->loads == 0) {
        return nullptr;
    }
    auto it = std::find(m->symbols.begin(), m->symbols.end(), name);
    if (it == m->symbols.end()) {
        return nullptr;
    }
    // The first symbol of module 0 gets 0x7100010, the second 0x7100020; the 1 keeps a symbol's
    // address from equalling its module's handle.
    auto address = reinterpret_cast<uintptr_t>(module) + 0x10 * (1 + (it - m->symbols.begin()));
    return reinterpret_cast<FARPROC>(address);
}

bool FreeLibrary(HMODULE module) {
    // Logged before the handle is checked, so rejected releases show up in FreeLibraryCalls too.
    sim::State().freeCalls.push_back(module);
    sim::Module* m = sim::Find(module);
    sim::Event(("FreeLibrary " + (m != nullptr ? m->name : std::string("?"))).c_str());
    // Refusing at zero keeps the load count from going negative.
    if (m == nullptr || m->loads == 0) {
        return false;
    }
    --m->loads;
    return true;
}

} // namespace qv::sys
