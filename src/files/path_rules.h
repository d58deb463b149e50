// The path arithmetic of the file-name and UNC services, apart from the platform. Paths
// are stepped a character of `cp` at a time: a separator is a backslash or colon that is
// a character of its own, never the second byte of a double-byte character.
#pragma once

#include "../core/code_page.h"

#include <cstddef>

namespace qv::files {

// Where the last component of a path of length characters begins: just after the
// rightmost backslash or colon among all characters but the last (a separator in last
// place never counts), or 0 when there is none.
size_t LastComponentStart(const char* path, size_t length,
                          const core::CodePage& cp = core::CodePage{});

// Replaces the last component of path with entryName when the result, with its NUL, fits
// in size bytes (so never for a size of 0); the text before the component is kept as it
// stands. True when path was rewritten.
bool ReplaceLastComponent(char* path, size_t size, const char* entryName,
                          const core::CodePage& cp = core::CodePage{});

// True when path begins with an ASCII letter and a colon.
bool HasDriveLetter(const char* path);

// The administrative-share name of a local path, "\\computer\X$\rest", into output (at
// most size - 1 bytes, terminated; size at least 1; a longer name is cut to whole
// characters, as CutLength cuts, and the bytes after the cut up to size - 1 are NUL): X
// is the path's first character as it stands, rest the text after its first backslash
// (empty without one). False, with the empty string, when the runtime's formatter fails.
bool FormatAdministrativeShareName(char* output, size_t size, const char* computer,
                                   const char* path, const core::CodePage& cp = core::CodePage{});

// directory, a backslash unless it already ends in one, then name, into output; false
// (output then unspecified) when the whole, with its NUL, does not fit in size bytes.
bool JoinPath(char* output, size_t size, const char* directory, const char* name);

} // namespace qv::files
