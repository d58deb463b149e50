// Seam, kernel: the system itself (version, processors, message texts, computer name,
// process, last error, the ANSI code page and its conversion to UTF-16) and the library
// entry point's notifications.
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

// ---- the ANSI code page, in which every 8-bit text of the interface is ---------------

// CP_ACP (the process's ANSI code page, whatever its number) and CP_UTF8.
inline constexpr uint32_t kCpAcp = 0;
inline constexpr uint32_t kCpUtf8 = 65001;

// The number of the process's ANSI code page; it never changes while the process runs.
uint32_t GetACP();

// CPINFO, with its Win32 layout: the longest character in bytes, the default character,
// and the lead-byte ranges of a double-byte code page (first and last byte of each,
// ended by two zeros).
struct CpInfo {
    uint32_t MaxCharSize;
    uint8_t DefaultChar[2];
    uint8_t LeadByte[12];
};
static_assert(sizeof(CpInfo) == 20, "CPINFO is 20 bytes");

// Fills the record for codePage (kCpAcp: the process's); false on failure.
bool GetCPInfo(uint32_t codePage, CpInfo* info);

// Converts length bytes of text in codePage (flags 0: a character that does not convert
// becomes the code page's default, as the platform converts a control's 8-bit text) into
// at most capacity UTF-16 units; the units written, 0 on failure (also when they do not
// fit). With a capacity of 0 nothing is written and the result is the units needed.
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* text, int length,
                        char16_t* wide, int capacity);

} // namespace qv::sys
