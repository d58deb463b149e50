// The path arithmetic of the file-name and UNC services, apart from the platform.
#pragma once

#include <cstddef>

namespace qv::files {

// Where the last component of a path of length characters begins: just after the
// rightmost backslash or colon among all characters but the last (a separator in last
// place never counts), or 0 when there is none.
size_t LastComponentStart(const char* path, size_t length);

// Replaces the last component of path with entryName when the result, with its NUL, fits
// in size bytes (so never for a size of 0); the text before the component is kept as it
// stands. True when path was rewritten.
bool ReplaceLastComponent(char* path, size_t size, const char* entryName);

// True when path begins with an ASCII letter and a colon.
bool HasDriveLetter(const char* path);

// The administrative-share name of a local path, "\\computer\X$\rest", into output (at
// most size - 1 characters, terminated; size at least 1): X is the path's first
// character as it stands, rest the text after its first backslash (empty without one).
// False, with the empty string, when the runtime's formatter fails.
bool FormatAdministrativeShareName(char* output, size_t size, const char* computer,
                                   const char* path);

// directory, a backslash unless it already ends in one, then name, into output; false
// (output then unspecified) when the whole, with its NUL, does not fit in size bytes.
bool JoinPath(char* output, size_t size, const char* directory, const char* name);

} // namespace qv::files
