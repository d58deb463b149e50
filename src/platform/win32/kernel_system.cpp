// Only Win32 calls: version, processors, message texts, computer name, process, last
// error, the ANSI code page and its conversion; and the checks of the seam's system error
// numbers.
#include <windows.h>

#include "sys/errors.h"
#include "sys/kernel/system.h"

#include <cstddef>

// GetVersionExA hands the seam's record to the API through a cast. Equal sizes prevent an overrun,
// and the two offsets make sure that the platform number and the service pack text land in the
// fields the logic reads.
static_assert(sizeof(OSVERSIONINFOA) == sizeof(qv::sys::OsVersionInfo) &&
                  offsetof(OSVERSIONINFOA, dwPlatformId) ==
                      offsetof(qv::sys::OsVersionInfo, dwPlatformId) &&
                  offsetof(OSVERSIONINFOA, szCSDVersion) ==
                      offsetof(qv::sys::OsVersionInfo, szCSDVersion),
              "OSVERSIONINFOA layout");
static_assert(qv::sys::kDllProcessDetach == DLL_PROCESS_DETACH &&
                  qv::sys::kDllProcessAttach == DLL_PROCESS_ATTACH &&
                  qv::sys::kDllThreadAttach == DLL_THREAD_ATTACH &&
                  qv::sys::kDllThreadDetach == DLL_THREAD_DETACH,
              "entry point reasons");
// The API writes dwPlatformId straight into the seam's record, so these numbers are compared with
// raw Win32 values and cannot be renumbered.
static_assert(qv::sys::kVerPlatformWin32s == VER_PLATFORM_WIN32s &&
                  qv::sys::kVerPlatformWin32Windows == VER_PLATFORM_WIN32_WINDOWS &&
                  qv::sys::kVerPlatformWin32Nt == VER_PLATFORM_WIN32_NT,
              "platform identifiers");
// MAKELANGID puts the sublanguage above the low 10 bits: neutral 0 with default sublanguage 1
// gives 1 << 10, which is 0x0400.
static_assert(qv::sys::kFormatMessageAllocateBuffer == FORMAT_MESSAGE_ALLOCATE_BUFFER &&
                  qv::sys::kFormatMessageFromSystem == FORMAT_MESSAGE_FROM_SYSTEM &&
                  qv::sys::kLangNeutralDefault == MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
              "message flags");
// The Win32 limit of 15 characters leaves out the NUL, hence 15 + 1 = 16.
static_assert(qv::sys::kComputerNameBufferSize == MAX_COMPUTERNAME_LENGTH + 1,
              "computer name buffer");
// The fields take 4 + 2 + 12 = 18 bytes and padding brings the record to 20. A LeadByte of 14
// bytes would also give 20, so the total alone proves little; the offsets and the array's own size
// are checked too.
static_assert(sizeof(CPINFO) == sizeof(qv::sys::CpInfo) &&
                  offsetof(CPINFO, DefaultChar) == offsetof(qv::sys::CpInfo, DefaultChar) &&
                  offsetof(CPINFO, LeadByte) == offsetof(qv::sys::CpInfo, LeadByte) &&
                  sizeof(CPINFO::LeadByte) == sizeof(qv::sys::CpInfo::LeadByte),
              "CPINFO layout");
static_assert(qv::sys::kCpAcp == CP_ACP && qv::sys::kCpUtf8 == CP_UTF8, "code page numbers");
// MultiByteToWideChar casts a char16_t buffer to wchar_t. Were the widths different, its capacity
// would count units of the wrong size.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 units");

// Every error number the library, the simulation and the tests name.
#define QV_SAME_ERROR(seam, win32) static_assert(qv::sys::seam == (win32), #win32)
// The macro turns its second argument into text without expanding it, so a failed check reports
// the Win32 name and not the bare number.
QV_SAME_ERROR(kErrorSuccess, ERROR_SUCCESS);
QV_SAME_ERROR(kErrorInvalidFunction, ERROR_INVALID_FUNCTION);
QV_SAME_ERROR(kErrorFileNotFound, ERROR_FILE_NOT_FOUND);
QV_SAME_ERROR(kErrorPathNotFound, ERROR_PATH_NOT_FOUND);
QV_SAME_ERROR(kErrorAccessDenied, ERROR_ACCESS_DENIED);
QV_SAME_ERROR(kErrorInvalidHandle, ERROR_INVALID_HANDLE);
QV_SAME_ERROR(kErrorNotEnoughMemory, ERROR_NOT_ENOUGH_MEMORY);
QV_SAME_ERROR(kErrorOutOfMemory, ERROR_OUTOFMEMORY);
QV_SAME_ERROR(kErrorWriteProtect, ERROR_WRITE_PROTECT);
QV_SAME_ERROR(kErrorSeek, ERROR_SEEK);
QV_SAME_ERROR(kErrorWriteFault, ERROR_WRITE_FAULT);
QV_SAME_ERROR(kErrorReadFault, ERROR_READ_FAULT);
QV_SAME_ERROR(kErrorHandleEof, ERROR_HANDLE_EOF);
QV_SAME_ERROR(kErrorHandleDiskFull, ERROR_HANDLE_DISK_FULL);
QV_SAME_ERROR(kErrorFileExists, ERROR_FILE_EXISTS);
QV_SAME_ERROR(kErrorInvalidParameter, ERROR_INVALID_PARAMETER);
QV_SAME_ERROR(kErrorBrokenPipe, ERROR_BROKEN_PIPE);
QV_SAME_ERROR(kErrorBufferOverflow, ERROR_BUFFER_OVERFLOW);
QV_SAME_ERROR(kErrorDiskFull, ERROR_DISK_FULL);
QV_SAME_ERROR(kErrorInsufficientBuffer, ERROR_INSUFFICIENT_BUFFER);
QV_SAME_ERROR(kErrorInvalidLevel, ERROR_INVALID_LEVEL);
QV_SAME_ERROR(kErrorModNotFound, ERROR_MOD_NOT_FOUND);
QV_SAME_ERROR(kErrorProcNotFound, ERROR_PROC_NOT_FOUND);
QV_SAME_ERROR(kErrorNegativeSeek, ERROR_NEGATIVE_SEEK);
QV_SAME_ERROR(kErrorSeekOnDevice, ERROR_SEEK_ON_DEVICE);
QV_SAME_ERROR(kErrorDirNotEmpty, ERROR_DIR_NOT_EMPTY);
QV_SAME_ERROR(kErrorDiscarded, ERROR_DISCARDED);
QV_SAME_ERROR(kErrorNotLocked, ERROR_NOT_LOCKED);
QV_SAME_ERROR(kErrorLabelTooLong, ERROR_LABEL_TOO_LONG);
QV_SAME_ERROR(kErrorAlreadyExists, ERROR_ALREADY_EXISTS);
QV_SAME_ERROR(kErrorMoreData, ERROR_MORE_DATA);
QV_SAME_ERROR(kErrorDirectory, ERROR_DIRECTORY);
QV_SAME_ERROR(kErrorMrMidNotFound, ERROR_MR_MID_NOT_FOUND);
QV_SAME_ERROR(kErrorBadDevice, ERROR_BAD_DEVICE);
QV_SAME_ERROR(kErrorNoNetwork, ERROR_NO_NETWORK);
QV_SAME_ERROR(kErrorAddressAlreadyAssociated, ERROR_ADDRESS_ALREADY_ASSOCIATED);
QV_SAME_ERROR(kErrorFileCorrupt, ERROR_FILE_CORRUPT);
QV_SAME_ERROR(kErrorInvalidWindowHandle, ERROR_INVALID_WINDOW_HANDLE);
QV_SAME_ERROR(kErrorInvalidIndex, ERROR_INVALID_INDEX);
QV_SAME_ERROR(kErrorNoUnicodeTranslation, ERROR_NO_UNICODE_TRANSLATION);
QV_SAME_ERROR(kErrorControlIdNotFound, ERROR_CONTROL_ID_NOT_FOUND);
QV_SAME_ERROR(kErrorNoSystemResources, ERROR_NO_SYSTEM_RESOURCES);
QV_SAME_ERROR(kErrorResourceDataNotFound, ERROR_RESOURCE_DATA_NOT_FOUND);
QV_SAME_ERROR(kErrorResourceNameNotFound, ERROR_RESOURCE_NAME_NOT_FOUND);
QV_SAME_ERROR(kErrorNotConnected, ERROR_NOT_CONNECTED);
QV_SAME_ERROR(kWsaEWouldBlock, WSAEWOULDBLOCK);
QV_SAME_ERROR(kWsaEProtoNoSupport, WSAEPROTONOSUPPORT);
QV_SAME_ERROR(kWsaEAddrInUse, WSAEADDRINUSE);
QV_SAME_ERROR(kWsaEConnReset, WSAECONNRESET);
QV_SAME_ERROR(kWsaETimedOut, WSAETIMEDOUT);
QV_SAME_ERROR(kWsaEConnRefused, WSAECONNREFUSED);
// This one is an HRESULT with its top bit set, so the Win32 constant is a negative signed value.
// The cast keeps the bits and makes the comparison unsigned.
QV_SAME_ERROR(kStgEDiskIsWriteProtected, static_cast<uint32_t>(STG_E_DISKISWRITEPROTECTED));
#undef QV_SAME_ERROR

namespace qv::sys {

bool GetVersionExA(OsVersionInfo* info) {
    // Deprecated in Windows' headers, and the very question the version queries ask.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#endif
    // The API recognises the record by dwOSVersionInfoSize and fails when the size is not one it
    // knows. On newer Windows the answer also depends on the program's manifest: a process that
    // does not declare support for a release is told an older version.
    return ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(info)) != 0;
#if defined(_MSC_VER)
#pragma warning(pop)
#endif
}

void GetSystemInfo(SystemInfo* info) {
    // The full Win32 record is much larger than the seam's single field, so it is filled locally
    // and the one value copied out. A cast, as used for the other records, would write past the
    // caller's struct.
    SYSTEM_INFO system;
    ::GetSystemInfo(&system);
    info->dwNumberOfProcessors = system.dwNumberOfProcessors;
}

// Clearing *allocated first means a failed call leaves null behind rather than whatever the
// caller's pointer held.
uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated) {
    *allocated = nullptr;
    // With kFormatMessageAllocateBuffer the API takes the address of a pointer in a parameter
    // typed as a text buffer, which explains the cast from char**. The flag must therefore be
    // among flags: without it, the pointer's own storage would be treated as the text buffer.
    return ::FormatMessageA(flags, nullptr, messageId, languageId,
                            reinterpret_cast<LPSTR>(allocated), 0, nullptr);
}

bool GetComputerNameA(char* buffer, uint32_t* size) {
    // DWORD is unsigned long, a different type from uint32_t though equally wide, so the size
    // travels through a local. It carries the capacity in and the result out: with a 16-byte
    // buffer and a 9-character name, it goes from 16 to 9.
    DWORD n = *size;
    bool ok = ::GetComputerNameA(buffer, &n) != 0;
    *size = n;
    // The size is stored on failure as well, since it then tells the caller how large a buffer to
    // provide.
    return ok;
}

uint32_t GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

// The value belongs to the calling thread and later API calls may overwrite it, so read it right
// after the failure. The wrappers in this file make no further API call after the one they
// forward, which keeps it intact for the caller.
uint32_t GetLastError() {
    return ::GetLastError();
}
// Useful for setting 0 before a call whose zero result may be either a valid answer or a failure;
// GetLastError afterwards tells them apart.
void SetLastError(uint32_t error) {
    ::SetLastError(error);
}

uint32_t GetACP() {
    return ::GetACP();
}

// A MaxCharSize above 1 does not imply lead-byte ranges: UTF-8 reports 4 with LeadByte all zero.
bool GetCPInfo(uint32_t codePage, CpInfo* info) {
    return ::GetCPInfo(codePage, reinterpret_cast<CPINFO*>(info)) != 0;
}

// Usually called twice, first with capacity 0 to learn the size. For the 3 bytes "abc" the first
// call returns 3, and the second writes 3 units with no NUL, because an explicit length converts
// exactly those bytes. A length of 0 is an error to the API, so empty text needs handling by the
// caller.
int MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* text, int length,
                        char16_t* wide, int capacity) {
    return ::MultiByteToWideChar(codePage, flags, text, length, reinterpret_cast<wchar_t*>(wide),
                                 capacity);
}

} // namespace qv::sys
