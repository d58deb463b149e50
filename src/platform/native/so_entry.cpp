// The native shared library's load and unload hooks, in place of the Windows entry
// point.
//
// On dlclose the ELF destructor runs before the runtime destroys the library's
// function-local statics (they are finalized through __cxa_finalize afterwards), which
// keeps the unload order of the Windows build: provider first, statics after. At
// process exit glibc runs the statics' destructors before ELF destructors; the
// native library is a test vehicle, and its tests unload it with dlclose.
#include "../../core/lifetime.h"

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
