// Only the simulation: the local memory blocks that FormatMessageA hands out and
// LocalFree releases.
#pragma once

#include <string>

namespace qv::sim {

// A new block holding text and its NUL, counted until LocalFree releases it.
char* NewLocalBlock(const std::string& text);

} // namespace qv::sim
