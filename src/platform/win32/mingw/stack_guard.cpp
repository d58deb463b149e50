// Only the MinGW DLL: GCC's stack protector on the library's own guard (__stack_chk_guard)
// and failure function (__stack_chk_fail), in place of libssp's, which would import more
// than the library does and sets its guard from a constructor that a DLL without start-up
// code never runs.
#include "stack_guard.h"

#include "../startup/process_secret.h"

#include <windows.h>

#include <stdint.h>

namespace {

constexpr unsigned kFastFailStackCookieCheckFailure = 2; // FAST_FAIL_STACK_COOKIE_CHECK_FAILURE

} // namespace

extern "C" {
uintptr_t __stack_chk_guard;
}

namespace qv::mingw {

// Never 0, the value before the seeding.
__attribute__((no_stack_protector)) void SeedStackGuard() {
    const uint64_t value = startup::ProcessSecret(&__stack_chk_guard);
    __stack_chk_guard = value != 0 ? value : 0xA5A5A5A5A5A5A5A5u;
}

} // namespace qv::mingw

// A protected frame found its guard overwritten: the process ends at once with
// STATUS_STACK_BUFFER_OVERRUN, reaching no handler, and never returns to the damaged
// frame. Before Windows 8, which has no fast fail, the interrupt faults instead, and
// faults again if a handler resumes it.
extern "C" __attribute__((noreturn, no_stack_protector)) void __stack_chk_fail() {
    for (;;) {
        __asm__ volatile("int $0x29" : : "c"(kFastFailStackCookieCheckFailure) : "memory");
    }
}
