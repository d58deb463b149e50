// Seam: the run-time loader.
#pragma once

#include "types.h"

namespace qv::sys {

HMODULE LoadLibraryA(const char* fileName);
FARPROC GetProcAddress(HMODULE module, const char* name);
bool FreeLibrary(HMODULE module);

} // namespace qv::sys
