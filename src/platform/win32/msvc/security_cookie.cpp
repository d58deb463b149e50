// Only the runtime layer: the stack cookie (__security_cookie), its per-process value and
// its check (__security_check_cookie), in place of Microsoft's. The load configuration
// names the cookie, so a loader that sets cookies finds it too.
#include "security_cookie.h"

#include "../startup/process_secret.h"

#include <windows.h>

#include <stdint.h>

namespace {

// Microsoft's value for "not yet set", which loaders look for; 0 means the same here.
constexpr uintptr_t kDefaultCookie = 0x00002B992DDFA232;
constexpr unsigned kFastFailStackCookieCheckFailure = 2; // FAST_FAIL_STACK_COOKIE_CHECK_FAILURE

} // namespace

extern "C" {
uintptr_t __security_cookie = kDefaultCookie;
}

namespace qv::msvc {

// From the process's own secret (startup/process_secret.h). The top 16 bits stay clear, as
// Microsoft's runtime and loaders keep them, and the default and 0 are never chosen.
__attribute__((no_stack_protector)) void InitSecurityCookie() {
    if (__security_cookie != kDefaultCookie && __security_cookie != 0) {
        return;
    }
    uint64_t value = startup::ProcessSecret(&__security_cookie);
    value &= 0x0000FFFFFFFFFFFFu;
    if (value == kDefaultCookie || value == 0) {
        value ^= 0x0000A5A5A5A5A5A5u;
    }
    __security_cookie = value;
}

} // namespace qv::msvc

// Called with the frame's cookie as it was put in the frame (the compiler mixes in the
// frame's address both ways). A mismatch means the frame was overwritten: the process
// ends at once with STATUS_STACK_BUFFER_OVERRUN, reaching no handler, and never returns
// to the damaged frame. Before Windows 8, which has no fast fail, the interrupt faults
// instead, and faults again if a handler resumes it.
extern "C"
    __attribute__((no_stack_protector)) void __cdecl __security_check_cookie(uintptr_t cookie) {
    if (cookie != __security_cookie) {
        __fastfail(kFastFailStackCookieCheckFailure);
    }
}
