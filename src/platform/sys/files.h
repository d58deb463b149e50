// Seam: file search, network provider, computer name.
#pragma once

#include "types.h"

namespace qv::sys {

// FILETIME and WIN32_FIND_DATAA, with the Win32 layout: the public header leaves the
// record incomplete on Windows, so the logic keeps a definition of its own.
struct FileTime {
    uint32_t dwLowDateTime;
    uint32_t dwHighDateTime;
};
struct FindData {
    uint32_t dwFileAttributes;
    FileTime ftCreationTime;
    FileTime ftLastAccessTime;
    FileTime ftLastWriteTime;
    uint32_t nFileSizeHigh;
    uint32_t nFileSizeLow;
    uint32_t dwReserved0;
    uint32_t dwReserved1;
    char cFileName[260];
    char cAlternateFileName[14];
};
static_assert(sizeof(FindData) == 320, "WIN32_FIND_DATAA is 320 bytes");

using SearchHandle = void*;
// INVALID_HANDLE_VALUE, what FindFirstFileA answers when it finds nothing.
inline SearchHandle InvalidSearchHandle() {
    return reinterpret_cast<SearchHandle>(static_cast<intptr_t>(-1));
}

// The first entry that matches name (which may hold wildcards) into *data, and a search
// handle for FindClose; InvalidSearchHandle() when nothing matches.
SearchHandle FindFirstFileA(const char* name, FindData* data);
bool FindClose(SearchHandle search);

// UNIVERSAL_NAME_INFOA: the record at the start of the universal-name answer; the name
// it points to lies further on in the same buffer.
struct UniversalNameInfo {
    char* lpUniversalName;
};
inline constexpr uint32_t kUniversalNameInfoLevel = 1;

// Calls function, the WNetGetUniversalNameA that GetProcAddress gave, with its own
// arguments: 0 on success (buffer then holds a UniversalNameInfo), a system error code
// otherwise (234 when *bufferSize is too small: it then holds the size needed).
uint32_t WNetGetUniversalNameA(FARPROC function, const char* localPath, uint32_t infoLevel,
                               void* buffer, uint32_t* bufferSize);

// This computer's name into buffer, of *size bytes: true and *size set to its length,
// or false (also when the name does not fit; *size then holds the size needed).
bool GetComputerNameA(char* buffer, uint32_t* size);

} // namespace qv::sys
