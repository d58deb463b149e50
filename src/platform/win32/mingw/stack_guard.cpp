// Only the MinGW DLL: GCC's stack protector on the library's own guard (__stack_chk_guard)
// and failure function (__stack_chk_fail), in place of libssp's, which would import more
// than the library does and sets its guard from a constructor that a DLL without start-up
// code never runs.
#include "stack_guard.h"

#include <windows.h>

#include <stdint.h>

namespace {

constexpr unsigned kFastFailStackCookieCheckFailure = 2; // FAST_FAIL_STACK_COOKIE_CHECK_FAILURE

// One 64-bit mix step (the finaliser of SplitMix64): every input bit reaches every output
// bit, so inputs that differ in a few low bits give unrelated guards.
uint64_t Mix(uint64_t state, uint64_t input) {
    uint64_t z = state + input + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

extern "C" {
uintptr_t __stack_chk_guard;
}

namespace qv::mingw {

// What differs between processes without a new import: the counter, the time, the
// process id, the processor's time stamp, and where the stack and the module lie (both
// moved by address randomisation). Never 0, the value before the seeding.
__attribute__((no_stack_protector)) void SeedStackGuard() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    SYSTEMTIME now{};
    GetSystemTime(&now);
    uint64_t clock[2];
    static_assert(sizeof clock == sizeof now, "SYSTEMTIME is eight WORDs");
    __builtin_memcpy(clock, &now, sizeof clock);
    uint64_t value = Mix(0, static_cast<uint64_t>(counter.QuadPart));
    value = Mix(value, clock[0]);
    value = Mix(value, clock[1]);
    value = Mix(value, GetCurrentProcessId());
    value = Mix(value, __builtin_ia32_rdtsc());
    value = Mix(value, reinterpret_cast<uintptr_t>(&counter));
    value = Mix(value, reinterpret_cast<uintptr_t>(&__stack_chk_guard));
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
