// The simulated platform's control interface, kernel: the disk, empty by default.
#pragma once

#include "../world.h"

namespace qv::sim {

//
// One file system serves the file search (FindFirstFileA) and file writing (CreateFileA,
// WriteFile, CloseHandle). An entry's path is spelt as the file system stores it, as it
// was first added or written ("C:\Data\Report.TXT"; a path without a backslash lies in
// the current directory), and every lookup of a path ignores case. Writing a file needs
// no directory entry; a directory cannot be opened for writing (access denied).
//
// FindFirstFileA matches the directory part without regard to case and the last
// component, which may hold '*' and '?', against the long and the short name, without
// regard to case; the first entry added that matches is reported, with the size of what
// was written to it (or the size AddFile gave).

// A file of that size (its contents not kept) or a directory; an entry of that path
// takes the new size, short name and attributes.
void AddFile(const std::string& path, uint64_t size = 0, const std::string& shortName = "",
             uint32_t attributes = sys::kFileAttributeArchive);
void AddDirectory(const std::string& path);
// A file with these contents; and the contents of a file (what was written to it, or
// put), none when the path names no file.
void PutDiskFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> DiskFile(const std::string& path);

// Every CreateFileA call, in order, with the name as given.
struct FileOpenRequest {
    std::string name;
    uint32_t desiredAccess;
    uint32_t creationDisposition;
};
const std::vector<FileOpenRequest>& FileOpenRequests();
// The byte count each WriteFile call asked for, in order. A WriteFile fault is a short
// write: half the bytes (rounded down) are written and reported.
const std::vector<uint32_t>& WriteRequests();
// Every name FindFirstFileA was given, in order.
const std::vector<std::string>& SearchRequests();

} // namespace qv::sim
