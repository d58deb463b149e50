// Seam, kernel: files (writing and the file search).
#pragma once

#include "../base.h"

namespace qv::sys {

// MAX_PATH.
inline constexpr uint32_t kMaxPath = 260;

// ---- writing ------------------------------------------------------------------------

using FileHandle = void*;
// INVALID_HANDLE_VALUE.
inline FileHandle InvalidFile() {
    return reinterpret_cast<FileHandle>(static_cast<intptr_t>(-1));
}

// GENERIC_WRITE, CREATE_ALWAYS.
enum : uint32_t {
    kGenericWrite = 0x40000000,
    kCreateAlways = 2,
};

// CreateFileA(name, access, no sharing, no security, disposition, FILE_ATTRIBUTE_NORMAL,
// no template). InvalidFile() on failure.
FileHandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t creationDisposition);
// False on failure; *written receives the bytes written (fewer than asked: a short write).
bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written);
bool CloseHandle(FileHandle file);

// ---- the file search ------------------------------------------------------------------

// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_ARCHIVE.
enum : uint32_t {
    kFileAttributeDirectory = 0x10,
    kFileAttributeArchive = 0x20,
};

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
    char cFileName[kMaxPath];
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

} // namespace qv::sys
