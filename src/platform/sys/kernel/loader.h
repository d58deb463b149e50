// Seam, kernel: the run-time loader and the system directory.
#pragma once

#include "../base.h"

namespace qv::sys {

HMODULE LoadLibraryA(const char* fileName);
FARPROC GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);

// LOAD_WITH_ALTERED_SEARCH_PATH: with a full path, the library's own dependencies are
// looked for in its directory first, not in the application's.
inline constexpr uint32_t kLoadWithAlteredSearchPath = 0x8;
HMODULE LoadLibraryExA(const char* fileName, uint32_t flags);

// The system directory into buffer, of size bytes: its length when it fits (NUL not
// counted), the size needed (NUL counted) when it does not, 0 on failure.
uint32_t GetSystemDirectoryA(char* buffer, uint32_t size);

} // namespace qv::sys
