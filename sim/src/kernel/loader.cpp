// Only the simulation: the loader's module table and the system directory.
#include "../handle_table.h"
#include "../world.h"

#include <algorithm>

namespace qv::sim {

namespace {

struct Module {
    std::string name;
    std::vector<std::string> symbols; // symbol k (from 1) at the module's handle + 0x10 * k
    ModuleHome home;
    bool present;
    int loads;
};

// Modules are never released: a module removed stays named by its handle, for its loads.
constexpr uintptr_t kModuleStep = 0x10000;
using ModuleTable = HandleTable<Module, HandleKind::Module, kModuleStep>;

struct LoaderState {
    LoaderState() {
        modules.Add<HMODULE>({"mpr.dll", {"WNetGetUniversalNameA"}, ModuleHome::System, true, 0});
    }

    ModuleTable modules;
    std::vector<HMODULE> freeCalls;
    std::vector<LoadRequest> loadRequests;
    std::string systemDirectory = "C:\\windows\\system32";
};

LoaderState& State() {
    return StateOf<LoaderState>();
}

Module* Find(HMODULE module) {
    return State().modules.Find(module);
}

// Without a trailing backslash, as a path splits it off.
std::string DirectoryOf(ModuleHome home) {
    std::string d = home == ModuleHome::System ? State().systemDirectory : kApplicationDirectory;
    if (!d.empty() && d.back() == '\\') {
        d.pop_back();
    }
    return d;
}

// The present module a file name stands for under the loader's search rules, or null.
HMODULE Lookup(const std::string& fileName) {
    size_t slash = fileName.find_last_of("\\/");
    HMODULE found = nullptr;
    if (slash != std::string::npos) {
        std::string directory = fileName.substr(0, slash);
        std::string base = fileName.substr(slash + 1);
        State().modules.ForEach<HMODULE>([&](HMODULE handle, const Module& m) {
            if (found == nullptr && m.present && SameText(m.name, base) &&
                SameText(DirectoryOf(m.home), directory)) {
                found = handle;
            }
        });
        return found;
    }
    for (ModuleHome home : {ModuleHome::Application, ModuleHome::System}) {
        State().modules.ForEach<HMODULE>([&](HMODULE handle, const Module& m) {
            if (found == nullptr && m.present && m.home == home && SameText(m.name, fileName)) {
                found = handle;
            }
        });
    }
    return found;
}

HMODULE Load(const char* fileName, uint32_t flags, bool ex, Op op) {
    State().loadRequests.push_back({fileName, flags, ex});
    HMODULE module = ShouldFail(op) ? nullptr : Lookup(fileName);
    if (module == nullptr) {
        sys::SetLastError(sys::kErrorModNotFound);
        return nullptr;
    }
    ++Find(module)->loads;
    return module;
}

const StateArea<LoaderState> gArea("loader", [](Resources& r) {
    State().modules.ForEach<HMODULE>(
        [&](HMODULE, const Module& m) { r[Resource::Modules] += m.loads; });
});

} // namespace

HMODULE AddModule(const std::string& name, const std::vector<std::string>& symbols,
                  ModuleHome home) {
    HMODULE same = nullptr;
    State().modules.ForEach<HMODULE>([&](HMODULE handle, Module& m) {
        if (same == nullptr && m.present && m.home == home && SameText(m.name, name)) {
            m.symbols = symbols;
            same = handle;
        }
    });
    return same != nullptr ? same : State().modules.Add<HMODULE>({name, symbols, home, true, 0});
}

void RemoveModule(HMODULE module) {
    if (Module* m = Find(module)) {
        m->present = false;
    }
}

int LoadCount(HMODULE module) {
    Module* m = Find(module);
    return m != nullptr ? m->loads : 0;
}

const std::vector<HMODULE>& FreeLibraryCalls() {
    return State().freeCalls;
}

const std::vector<LoadRequest>& LoadRequests() {
    return State().loadRequests;
}

void SetSystemDirectory(const std::string& directory) {
    State().systemDirectory = directory;
}
std::string SystemDirectory() {
    return State().systemDirectory;
}

SymbolInfo SymbolAt(FARPROC address) {
    const auto value = reinterpret_cast<uintptr_t>(address);
    const uintptr_t offset = (value - BaseOf(HandleKind::Module)) % kModuleStep;
    Module* m = Find(reinterpret_cast<HMODULE>(value - offset));
    if (m == nullptr || offset == 0 || offset % 0x10 != 0 || offset / 0x10 > m->symbols.size()) {
        return {};
    }
    return {m->name, m->symbols[offset / 0x10 - 1], m->loads > 0};
}

} // namespace qv::sim

namespace qv::sys {

HMODULE LoadLibraryA(const char* fileName) {
    return sim::Load(fileName, 0, false, sim::Op::LoadLibraryA);
}

HMODULE LoadLibraryExA(const char* fileName, uint32_t flags) {
    return sim::Load(fileName, flags, true, sim::Op::LoadLibraryExA);
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    sim::Module* m = sim::Find(module);
    if (sim::ShouldFail(sim::Op::GetProcAddress) || m == nullptr || m->loads == 0) {
        SetLastError(sys::kErrorProcNotFound);
        return nullptr;
    }
    auto it = std::find(m->symbols.begin(), m->symbols.end(), name);
    if (it == m->symbols.end()) {
        SetLastError(sys::kErrorProcNotFound);
        return nullptr;
    }
    auto address = reinterpret_cast<uintptr_t>(module) + 0x10 * (1 + (it - m->symbols.begin()));
    return reinterpret_cast<FARPROC>(address);
}

bool FreeLibrary(HMODULE module) {
    sim::State().freeCalls.push_back(module);
    sim::Module* m = sim::Find(module);
    sim::Event(("FreeLibrary " + (m != nullptr ? m->name : std::string("?"))).c_str());
    if (m == nullptr || m->loads == 0) {
        return false;
    }
    --m->loads;
    return true;
}

uint32_t GetSystemDirectoryA(char* buffer, uint32_t size) {
    if (sim::ShouldFail(sim::Op::GetSystemDirectoryA)) {
        return 0;
    }
    const std::string& directory = sim::State().systemDirectory;
    auto length = static_cast<uint32_t>(directory.size());
    if (length + 1 > size) {
        return length + 1;
    }
    directory.copy(buffer, length);
    buffer[length] = '\0';
    return length;
}

} // namespace qv::sys
