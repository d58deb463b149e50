// Seam, kernel: the system itself (version, processors, message texts, computer name,
// process, last error) and the library entry point's notifications.
#pragma once

#include "../base.h"

namespace qv::sys {

// The reasons of the library entry point (DLL_PROCESS_ATTACH, ...).
enum : uint32_t {
    kDllProcessDetach = 0,
    kDllProcessAttach = 1,
    kDllThreadAttach = 2,
    kDllThreadDetach = 3,
};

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

// The platform identifiers of the record (VER_PLATFORM_WIN32s, ..._WINDOWS, ..._NT).
enum : uint32_t {
    kVerPlatformWin32s = 0,
    kVerPlatformWin32Windows = 1,
    kVerPlatformWin32Nt = 2,
};

// Completes the record, whose size field the caller has set; false on failure.
bool GetVersionExA(OsVersionInfo* info);

// SYSTEM_INFO, reduced to what the clock reads.
struct SystemInfo {
    uint32_t dwNumberOfProcessors;
};
void GetSystemInfo(SystemInfo* info);

// FORMAT_MESSAGE_FROM_SYSTEM, FORMAT_MESSAGE_ALLOCATE_BUFFER, and the neutral language
// with the default sublanguage (MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT)).
enum : uint32_t {
    kFormatMessageAllocateBuffer = 0x00000100,
    kFormatMessageFromSystem = 0x00001000,
    kLangNeutralDefault = 0x0400,
};

// FORMAT_MESSAGE_ALLOCATE_BUFFER with no message source, no minimum size and no
// inserts: on success *allocated receives a text that the caller releases with
// LocalFree, and the result is its length; 0 when there is no text.
uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated);

// MAX_COMPUTERNAME_LENGTH + 1: the buffer that always holds the computer's name.
inline constexpr uint32_t kComputerNameBufferSize = 16;

// This computer's name into buffer, of *size bytes: true and *size set to its length,
// or false (also when the name does not fit; *size then holds the size needed).
bool GetComputerNameA(char* buffer, uint32_t* size);

uint32_t GetCurrentProcessId();

uint32_t GetLastError();
void SetLastError(uint32_t error);

} // namespace qv::sys
