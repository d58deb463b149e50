// Only the simulation: the loader's module table and the system directory.
#include "world.h"

#include <algorithm>
#include <cctype>

namespace qv::sim {

namespace {

struct Module {
    std::string name;
    std::vector<std::string> symbols;
    ModuleHome home;
    bool present;
    int loads;
};

struct LoaderState {
    std::vector<Module> modules; // handle = index, scaled
    std::vector<HMODULE> freeCalls;
    std::vector<LoadRequest> loadRequests;
    std::string systemDirectory;
};

void ResetLoader();

LoaderState& State() {
    return AreaState<LoaderState>(&ResetLoader);
}

constexpr uintptr_t kFirstHandle = 0x7100000;
constexpr uintptr_t kHandleStride = 0x10000;

HMODULE HandleOf(size_t index) {
    return reinterpret_cast<HMODULE>(kFirstHandle + kHandleStride * index);
}

Module* Find(HMODULE module) {
    auto value = reinterpret_cast<uintptr_t>(module);
    if (value < kFirstHandle || (value - kFirstHandle) % kHandleStride != 0) {
        return nullptr;
    }
    size_t index = (value - kFirstHandle) / kHandleStride;
    auto& modules = State().modules;
    return index < modules.size() ? &modules[index] : nullptr;
}

bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Without a trailing backslash, as a path splits it off.
std::string DirectoryOf(ModuleHome home) {
    std::string d = home == ModuleHome::System ? State().systemDirectory : kApplicationDirectory;
    // Lookup cuts a path at its last slash, so "C:\x.dll" gives "C:"; a directory kept as "C:\"
    // must lose its backslash to match.
    if (!d.empty() && d.back() == '\\') {
        d.pop_back();
    }
    return d;
}

// The module a file name stands for under the loader's search rules, or -1.
long Lookup(const std::string& fileName) {
    auto& modules = State().modules;
    size_t slash = fileName.find_last_of("\\/");
    if (slash != std::string::npos) {
        std::string directory = fileName.substr(0, slash);
        std::string base = fileName.substr(slash + 1);
        for (size_t i = 0; i < modules.size(); ++i) {
            if (modules[i].present && SameName(modules[i].name, base) &&
                SameName(DirectoryOf(modules[i].home), directory)) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    for (ModuleHome home : {ModuleHome::Application, ModuleHome::System}) {
        for (size_t i = 0; i < modules.size(); ++i) {
            if (modules[i].present && modules[i].home == home &&
                SameName(modules[i].name, fileName)) {
                return static_cast<long>(i);
            }
        }
    }
    return -1;
}

HMODULE Load(const char* fileName, uint32_t flags, bool ex, const char* op) {
    State().loadRequests.push_back({fileName, flags, ex});
    if (ShouldFail(op)) {
        sys::SetLastError(sys::kErrorModNotFound);
        return nullptr;
    }
    long index = Lookup(fileName);
    if (index < 0) {
        sys::SetLastError(sys::kErrorModNotFound);
        return nullptr;
    }
    ++State().modules[static_cast<size_t>(index)].loads;
    return HandleOf(static_cast<size_t>(index));
}

void ResetLoader() {
    LoaderState& s = State();
    s.modules.clear();
    s.freeCalls.clear();
    s.loadRequests.clear();
    s.systemDirectory = "C:\\windows\\system32";
    s.modules.push_back({"mpr.dll", {"WNetGetUniversalNameA"}, ModuleHome::System, true, 0});
}

void CountLoader(Resources& r) {
    for (const Module& m : State().modules) {
        r.modules += m.loads;
    }
}

Area gArea("loader", &ResetLoader, &CountLoader);

} // namespace

HMODULE AddModule(const std::string& name, const std::vector<std::string>& symbols,
                  ModuleHome home) {
    auto& modules = State().modules;
    for (size_t i = 0; i < modules.size(); ++i) {
        if (modules[i].present && modules[i].home == home && SameName(modules[i].name, name)) {
            modules[i].symbols = symbols;
            return HandleOf(i);
        }
    }
    modules.push_back({name, symbols, home, true, 0});
    return HandleOf(modules.size() - 1);
}

// Hides the module from later lookups only; while its load count is above 0, GetProcAddress still
// works on the handle.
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
    auto value = reinterpret_cast<uintptr_t>(address);
    if (value < kFirstHandle) {
        return {};
    }
    uintptr_t offset = (value - kFirstHandle) % kHandleStride;
    Module* m = Find(reinterpret_cast<HMODULE>(value - offset));
    if (m == nullptr || offset == 0 || offset % 0x10 != 0 || offset / 0x10 > m->symbols.size()) {
        return {};
    }
    return {m->name, m->symbols[offset / 0x10 - 1], m->loads > 0};
}

} // namespace qv::sim

namespace qv::sys {

HMODULE LoadLibraryA(const char* fileName) {
    return sim::Load(fileName, 0, false, "LoadLibraryA");
}

HMODULE LoadLibraryExA(const char* fileName, uint32_t flags) {
    return sim::Load(fileName, flags, true, "LoadLibraryExA");
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
    sim::Module* m = sim::Find(module);
    if (sim::ShouldFail("GetProcAddress") || m == nullptr || m->loads == 0) {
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
    // The call is listed and its event raised even when the handle is unknown or the module has no
    // loads left, in which case the result is false.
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
    if (sim::ShouldFail("GetSystemDirectoryA")) {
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
