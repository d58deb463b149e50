// Only Win32 calls: file writing and the file search.
#include <windows.h>

#include "sys/kernel/files.h"

#include <cstddef>

// Creates and writes files and looks files up by name, translating between the seam's types and
// Win32's. An output file goes from CreateFileA through WriteFile calls to CloseHandle, and a
// search from FindFirstFileA to FindClose; the two kinds of handle are not interchangeable.
static_assert(qv::sys::kMaxPath == MAX_PATH && qv::sys::kGenericWrite == GENERIC_WRITE &&
                  qv::sys::kCreateAlways == CREATE_ALWAYS &&
                  qv::sys::kFileAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY &&
                  qv::sys::kFileAttributeArchive == FILE_ATTRIBUTE_ARCHIVE,
              "file numbers");
// FindFirstFileA fills the caller's FindData as a WIN32_FIND_DATAA, so both the size and the field
// positions must agree.
static_assert(sizeof(WIN32_FIND_DATAA) == sizeof(qv::sys::FindData) &&
                  offsetof(WIN32_FIND_DATAA, nFileSizeLow) ==
                      offsetof(qv::sys::FindData, nFileSizeLow) &&
                  offsetof(WIN32_FIND_DATAA, cFileName) == offsetof(qv::sys::FindData, cFileName) &&
                  offsetof(WIN32_FIND_DATAA, cAlternateFileName) ==
                      offsetof(qv::sys::FindData, cAlternateFileName),
              "WIN32_FIND_DATAA layout");

namespace qv::sys {

// Opens without sharing, and reports failure as INVALID_HANDLE_VALUE, so a null test does not
// detect it.
FileHandle CreateFileA(const char* fileName, uint32_t desiredAccess, uint32_t creationDisposition) {
    return ::CreateFileA(fileName, desiredAccess, 0, nullptr, creationDisposition,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}
// Stores the count whether or not the write succeeded; written must therefore point to a variable.
bool WriteFile(FileHandle file, const void* data, uint32_t bytes, uint32_t* written) {
    DWORD count = 0;
    BOOL ok = ::WriteFile(file, data, bytes, &count, nullptr);
    *written = count;
    return ok != 0;
}
bool CloseHandle(FileHandle file) {
    return ::CloseHandle(file) != 0;
}

SearchHandle FindFirstFileA(const char* name, FindData* data) {
    return ::FindFirstFileA(name, reinterpret_cast<WIN32_FIND_DATAA*>(data));
}
bool FindClose(SearchHandle search) {
    return ::FindClose(search) != 0;
}

} // namespace qv::sys
