// Simulation control: the module table of the loader.
#pragma once

#include "../sys.h"

#include <string>
#include <utility>
#include <vector>

namespace qv::sim {

// A module that LoadLibraryA finds by name (without regard to case), with the symbols
// that GetProcAddress finds (each with a distinct non-null address).
HMODULE AddModule(const std::string& name, const std::vector<std::string>& symbols);
// Loads minus releases so far, for that module.
int LoadCount(HMODULE module);
// Every FreeLibrary call, in order, with the handle it was given.
const std::vector<HMODULE>& FreeLibraryCalls();

} // namespace qv::sim
