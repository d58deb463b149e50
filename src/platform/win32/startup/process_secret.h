// Only start-up code, of either flavour's runtime: the per-process value from which the
// MinGW flavour's stack guard and the Visual C++ flavour's stack cookie are made. Both
// runtime forms include it, and it includes nothing of the library.
#pragma once

#include <windows.h>

#include <stdint.h>

namespace qv::startup {

// One 64-bit mix step (the finaliser of SplitMix64): every input bit reaches every output
// bit, so inputs that differ in a few low bits give unrelated values.
inline uint64_t Mix(uint64_t state, uint64_t input) {
    uint64_t z = state + input + 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// What differs between processes without a new import: the counter, the time, the
// process id, the processor's time stamp, and where the stack and `module` (an object of
// the module, moved by address randomisation) lie. Not protected: it runs before the
// guard or cookie has its value.
__attribute__((no_stack_protector)) inline uint64_t ProcessSecret(const void* module) {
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
    return Mix(value, reinterpret_cast<uintptr_t>(module));
}

} // namespace qv::startup
