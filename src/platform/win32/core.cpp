// Only Win32 calls: version request, system message texts, last error.
#include <windows.h>

#include "../sys.h"

#include <cstddef>

// Forwards version, message text and last error calls to Win32, with the version record passed by
// cast under these layout checks.
static_assert(sizeof(OSVERSIONINFOA) == sizeof(qv::sys::OsVersionInfo), "record size");
static_assert(offsetof(OSVERSIONINFOA, dwPlatformId) ==
                  offsetof(qv::sys::OsVersionInfo, dwPlatformId),
              "record layout");

namespace qv::sys {

// The caller must set the record's size field first, or the call fails.
bool GetVersionExA(OsVersionInfo* info) {
    return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(info)) != 0;
}

// With the allocate-buffer flag, the system stores a new buffer's address through the cast
// pointer; release it with LocalFree. Failure returns 0.
uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated) {
    *allocated = nullptr;
    return ::FormatMessageA(flags, nullptr, messageId, languageId,
                            reinterpret_cast<LPSTR>(allocated), 0, nullptr);
}

void* LocalFree(void* memory) {
    return ::LocalFree(memory);
}

uint32_t GetLastError() {
    return ::GetLastError();
}
void SetLastError(uint32_t error) {
    ::SetLastError(error);
}

} // namespace qv::sys
