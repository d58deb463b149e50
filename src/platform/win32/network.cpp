// Only Win32 calls: the network provider's universal-name function.
#include <windows.h>

#include "sys/network.h"

// Calls the universal-name function through a pointer the caller supplies, after compile-time
// checks that the library's record size and level match Windows' own.
static_assert(sizeof(UNIVERSAL_NAME_INFOA) == sizeof(qv::sys::UniversalNameInfo), "record size");
static_assert(UNIVERSAL_NAME_INFO_LEVEL == qv::sys::kUniversalNameInfoLevel, "level");

namespace qv::sys {

uint32_t WNetGetUniversalNameA(FARPROC function, const char* localPath, uint32_t infoLevel,
                               void* buffer, uint32_t* bufferSize) {
    using Function = DWORD(WINAPI*)(LPCSTR, DWORD, LPVOID, LPDWORD);
    auto call = reinterpret_cast<Function>(reinterpret_cast<void*>(function));
    // DWORD is unsigned long, a distinct type from uint32_t, so a local carries the size. It is
    // copied back even on failure: with ERROR_MORE_DATA it holds the bytes needed.
    DWORD size = *bufferSize;
    DWORD answer = call(localPath, infoLevel, buffer, &size);
    *bufferSize = size;
    return answer;
}

} // namespace qv::sys
