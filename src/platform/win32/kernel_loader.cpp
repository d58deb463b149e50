// Only Win32 calls: the run-time loader and the system directory.
#include <windows.h>

#include "sys/kernel/loader.h"

// Loads and unloads libraries at run time, looks up their functions and finds the system
// directory.
static_assert(LOAD_WITH_ALTERED_SEARCH_PATH == qv::sys::kLoadWithAlteredSearchPath, "flag");

namespace qv::sys {

HMODULE LoadLibraryA(const char* fileName) {
    return ::LoadLibraryA(fileName);
}
FARPROC GetProcAddress(HMODULE module, const char* name) {
    return ::GetProcAddress(module, name);
}
bool FreeLibrary(HMODULE module) {
    return ::FreeLibrary(module) != 0;
}
// The altered search flag needs a full path in fileName; its directory then replaces the program's
// when dependencies are searched.
HMODULE LoadLibraryExA(const char* fileName, uint32_t flags) {
    return ::LoadLibraryExA(fileName, nullptr, flags);
}
// A result of size or more means the buffer was too small.
uint32_t GetSystemDirectoryA(char* buffer, uint32_t size) {
    return ::GetSystemDirectoryA(buffer, size);
}

} // namespace qv::sys
