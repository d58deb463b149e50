// Only Win32 calls: the run-time loader.
#include <windows.h>

#include "../sys.h"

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

} // namespace qv::sys
