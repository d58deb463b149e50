// The library's load and unload notifications.
#pragma once

#include <cstdint>

namespace qv::core {

// What the Windows entry point does, and the native build's load and unload hooks, for
// the reasons sys::kDllProcessAttach and the others: attach records the instance and
// returns 1 (the library never refuses to load); detach releases the network provider
// library if it is loaded, then ends the periodicals' queue and timer holder if they were
// made, the holder first, and returns 0; thread notifications do nothing and return 0.
// The library registers nothing with the runtime's exit processing.
int LibraryEntry(void* instance, uint32_t reason, void* reserved);

// The instance recorded at attach; nothing in the library reads it.
void* LibraryInstance();

} // namespace qv::core
