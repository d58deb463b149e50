// Seam: library core (version request, system message texts, last error).
#pragma once

#include "types.h"

namespace qv::sys {

// OSVERSIONINFOA, with its Win32 layout.
struct OsVersionInfo {
    uint32_t dwOSVersionInfoSize;
    uint32_t dwMajorVersion;
    uint32_t dwMinorVersion;
    uint32_t dwBuildNumber;
    uint32_t dwPlatformId;
    char szCSDVersion[128];
};
static_assert(sizeof(OsVersionInfo) == 148, "OSVERSIONINFOA is 148 bytes");

// Completes the record, whose size field the caller has set; false on failure.
bool GetVersionExA(OsVersionInfo* info);

// FORMAT_MESSAGE_ALLOCATE_BUFFER with no message source, no minimum size and no
// inserts: on success *allocated receives a text that the caller releases with
// LocalFree, and the result is its length; 0 when there is no text.
uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated);
void* LocalFree(void* memory);

uint32_t GetLastError();
void SetLastError(uint32_t error);

} // namespace qv::sys
