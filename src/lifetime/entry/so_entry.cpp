// The native shared library's load and unload hooks, in place of the Windows entry
// point.
//
// The detach step releases the provider and then ends the periodicals' shared state, on
// dlclose and at process exit alike, as on Windows.
#include "../lifetime.h"

#include "sys/kernel/system.h"

extern "C" void* __dso_handle;

namespace {

__attribute__((constructor)) void OnLoad() {
    qv::core::LibraryEntry(&__dso_handle, qv::sys::kDllProcessAttach, nullptr);
}

__attribute__((destructor)) void OnUnload() {
    qv::core::LibraryEntry(&__dso_handle, qv::sys::kDllProcessDetach, nullptr);
}

} // namespace
