// Only Win32 calls: file search, network provider, computer name.
#include <windows.h>

#include "../sys.h"

#include <cstddef>

// Searches for files, resolves network paths and reads the computer's name, filling the caller's
// records directly through casts that these layout checks cover.
static_assert(sizeof(WIN32_FIND_DATAA) == sizeof(qv::sys::FindData), "record size");
static_assert(offsetof(WIN32_FIND_DATAA, nFileSizeLow) ==
                      offsetof(qv::sys::FindData, nFileSizeLow) &&
                  offsetof(WIN32_FIND_DATAA, cFileName) == offsetof(qv::sys::FindData, cFileName) &&
                  offsetof(WIN32_FIND_DATAA, cAlternateFileName) ==
                      offsetof(qv::sys::FindData, cAlternateFileName),
              "record layout");
static_assert(sizeof(UNIVERSAL_NAME_INFOA) == sizeof(qv::sys::UniversalNameInfo), "record size");
static_assert(UNIVERSAL_NAME_INFO_LEVEL == qv::sys::kUniversalNameInfoLevel, "level");

namespace qv::sys {

// Failure is INVALID_HANDLE_VALUE, not null; a good handle must be given to FindClose.
SearchHandle FindFirstFileA(const char* name, FindData* data) {
    return ::FindFirstFileA(name, reinterpret_cast<WIN32_FIND_DATAA*>(data));
}

bool FindClose(SearchHandle search) {
    return ::FindClose(search) != 0;
}

// Calls a function looked up at run time, so function must not be null. The size goes in and out:
// when the buffer is too small, the answer is ERROR_MORE_DATA and *bufferSize holds the size
// needed.
uint32_t WNetGetUniversalNameA(FARPROC function, const char* localPath, uint32_t infoLevel,
                               void* buffer, uint32_t* bufferSize) {
    using Function = DWORD(WINAPI*)(LPCSTR, DWORD, LPVOID, LPDWORD);
    auto call = reinterpret_cast<Function>(reinterpret_cast<void*>(function));
    DWORD size = *bufferSize;
    DWORD answer = call(localPath, infoLevel, buffer, &size);
    *bufferSize = size;
    return answer;
}

// Takes the capacity including the NUL and, on success, gives back the length without it.
bool GetComputerNameA(char* buffer, uint32_t* size) {
    DWORD n = *size;
    bool ok = ::GetComputerNameA(buffer, &n) != 0;
    *size = n;
    return ok;
}

} // namespace qv::sys
