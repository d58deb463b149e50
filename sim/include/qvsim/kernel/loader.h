// The simulated platform's control interface, kernel: the loader's module table and the
// system directory.
#pragma once

#include "../world.h"

namespace qv::sim {

// By default the world holds what the library finds on Windows: "mpr.dll" with
// "WNetGetUniversalNameA" in the system directory "C:\windows\system32".
// Where a module lies. A bare name is found in the application's directory first, then
// in the system directory; a full path only in the directory it names.
enum class ModuleHome { System, Application };
inline constexpr const char* kApplicationDirectory = "C:\\host";

// A module that the loader finds by name (without regard to case), with the symbols
// that GetProcAddress finds (each with a distinct non-null address). A module of the
// same name and home is redefined in place: same handle, same load count.
HMODULE AddModule(const std::string& name, const std::vector<std::string>& symbols,
                  ModuleHome home = ModuleHome::System);
// The loader no longer finds the module; loads already made stay counted.
void RemoveModule(HMODULE module);
// Loads minus releases so far, for that module.
int LoadCount(HMODULE module);
// Every FreeLibrary call, in order, with the handle it was given.
const std::vector<HMODULE>& FreeLibraryCalls();

// Every LoadLibraryA (flags recorded as 0, ex false) and LoadLibraryExA call, in order.
struct LoadRequest {
    std::string fileName;
    uint32_t flags;
    bool ex;
};
const std::vector<LoadRequest>& LoadRequests();

// What GetSystemDirectoryA answers ("C:\windows\system32" by default).
void SetSystemDirectory(const std::string& directory);
std::string SystemDirectory();

// What an address that GetProcAddress gave stands for: the module's name and the
// symbol's, and whether the module is still loaded. Empty names for any other address.
struct SymbolInfo {
    std::string module;
    std::string symbol;
    bool loaded;
};
SymbolInfo SymbolAt(FARPROC address);

} // namespace qv::sim
