// Only the runtime layer: the bounds of the compiler's initialiser tables and their walk.
//
// The compiler puts a pointer to each initialiser into a section .CRT$XI? (C, returning
// an int) or .CRT$XC? (C++ dynamic initialisers, .CRT$XCU); the linker sorts the
// sections of one group by the text after '$', so the entries of every object lie
// between the A and Z markers below. Entries may be null (padding), and are skipped.
#include "initializers.h"

#pragma section(".CRT$XIA", read)
#pragma section(".CRT$XIZ", read)
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)

namespace qv::msvc {

namespace {

using CInitializer = int(__cdecl*)();
using CxxInitializer = void(__cdecl*)();

__declspec(allocate(".CRT$XIA")) __attribute__((used)) const CInitializer gCFirst = nullptr;
__declspec(allocate(".CRT$XIZ")) __attribute__((used)) const CInitializer gCLast = nullptr;
__declspec(allocate(".CRT$XCA")) __attribute__((used)) const CxxInitializer gCxxFirst = nullptr;
__declspec(allocate(".CRT$XCZ")) __attribute__((used)) const CxxInitializer gCxxLast = nullptr;

// The bounds are distinct objects to the compiler: walk between them through addresses
// it cannot reason about.
template <typename Entry>
const Entry* Opaque(const Entry* entry) {
    __asm__("" : "+r"(entry));
    return entry;
}

} // namespace

bool RunCInitializers() {
    for (const CInitializer* entry = Opaque(&gCFirst) + 1; entry < Opaque(&gCLast); ++entry) {
        if (*entry != nullptr && (*entry)() != 0) {
            return false;
        }
    }
    return true;
}

void RunCxxInitializers() {
    for (const CxxInitializer* entry = Opaque(&gCxxFirst) + 1; entry < Opaque(&gCxxLast); ++entry) {
        if (*entry != nullptr) {
            (*entry)();
        }
    }
}

} // namespace qv::msvc
