// Only the runtime layer: atexit for this module alone.
//
// The compiler registers the destructor of each function-local static with atexit when
// the static is made. The process's own atexit would run them when the process ends,
// after a library unloaded with FreeLibrary is gone; this table belongs to the module
// and is run by its entry point at process detach.
#include "exit_table.h"

namespace qv::msvc {

namespace {

// The library makes two statics; the C standard promises room for 32 registrations.
// A fixed table needs no heap while a static is being made.
constexpr int kCapacity = 32;
void(__cdecl* gFunctions[kCapacity])();
int gCount;

} // namespace

void RunExitTable() {
    while (gCount > 0) {
        void(__cdecl * function)() = gFunctions[--gCount];
        function();
    }
}

} // namespace qv::msvc

// 0 when registered; non-zero for a null function or a full table (then the function
// is not run at exit).
extern "C" int __cdecl atexit(void(__cdecl* function)()) {
    using namespace qv::msvc;
    if (function == nullptr || gCount == kCapacity) {
        return -1;
    }
    gFunctions[gCount++] = function;
    return 0;
}
