// qvcore: file names, UNC paths and function loading.
//
// Paths are 8-bit strings in the process's ANSI code page, read a character at a time as
// the string routines read them (strings.h): backslash and colon separate components
// only where they are characters of their own, never as the second byte of a double-byte
// character (in 932 the character 95 5C ends in the byte of '\'). Buffers, names and
// tables that the caller hands in stay the caller's; nothing here keeps a pointer to
// them. Failures are results: no operation reports why it failed, and only
// ConvertDOSFilenameToUNCFilename ever sets the thread's last-error value itself (to 8,
// when it cannot allocate its working buffer).
#pragma once

#include "export.h"

extern "C" {

// ---- file names (the platform's file search; nothing is kept between calls) --------

// True when the file search finds an entry for name, which goes to the search as it
// stands: a directory counts, and so does a wildcard pattern that any entry matches.
QV_API bool FileExists(const char* name);

// As FileExists, with the first matching entry's find-data record (attributes, times,
// size, name as the file system stores it, short name) in *data, which the caller owns.
// What *data holds after a false result is the platform's affair.
QV_API bool FindFileInfo(const char* name, WIN32_FIND_DATAA* data);

// Corrects the last component of the path in a buffer of size bytes to the name that the
// file search reports for it: its case as stored, the long name for a short alias, the
// first match for a wildcard pattern. The component begins after the rightmost backslash
// or colon that is a character before the path's last character (the whole path when
// there is none); the directory part is never changed. The path is rewritten only when
// the corrected path, with its NUL, fits in size bytes, so a size of 0 rewrites nothing;
// when nothing is found or it does not fit, the buffer is left exactly as it was, and the
// caller cannot tell that from a path that was already right.
QV_API void RealityCheckFileName(char* path, size_t size);

// ---- function loading --------------------------------------------------------------

// Loads a library and fills a table of function addresses, all or nothing.
//   fileName   the library, found by the platform's own search rules (LoadLibraryA):
//              pass a full path to pin where it comes from.
//   module     the caller's module slot. If it is already set the result is true at
//              once and nothing else is looked at. It is written only on success, and
//              the library stays loaded for the caller to release (FreeLibrary).
//   names      function names, ended by a null pointer.
//   functions  one address slot per name, same order. A slot that is not null counts
//              as resolved and its name is not looked up.
// False when the library cannot be loaded (nothing changed) or a name is missing: the
// library is then released, the module slot stays empty, and the slots that this call
// filled before the missing name are emptied again (they pointed into the released
// library), so a later call resolves them anew. The emptying looks each earlier name
// up again and empties every slot that holds that very address, so a slot that the
// caller had set to it beforehand is emptied too and simply resolved again later.
QV_API bool LoadDLLFunctions(const char* fileName, HMODULE* module, const char* const* names,
                             FARPROC* functions);
}

// ---- UNC paths (C++ names) ------------------------------------------------------------

// True when path begins with two backslashes; the second character is read only when
// the first is a backslash, so an empty path gives false.
QV_API bool IsPathUNC(const char* path);

// Turns a drive-letter path into a UNC path in output, a buffer of size bytes; true when
// output then holds a UNC path (cut to size - 1 bytes if longer, to whole characters as
// strnzcpy cuts: a size of 1 gives the empty string and true).
//   - The network provider ("mpr.dll", from the system directory only, never from the
//     application's or the current directory) is loaded on the first conversion and
//     kept until the library unloads; if it cannot be made ready the result is false,
//     output is untouched, and the next conversion tries again. This comes first, so
//     even a UNC path fails without the provider.
//   - Otherwise output[0] and output[size - 1] are NUL before anything else: on every
//     later failure output holds the empty string.
//   - A path that is already UNC (IsPathUNC) is copied as it stands.
//   - A path on a redirected network drive gives the provider's universal name.
//   - A path on a local drive gives "\\<this computer>\<X>$\<rest>", X the path's drive
//     letter as written (a lowercase letter stays lowercase) and rest the text after its
//     first backslash that is a character (empty without one: 'C:name' gives
//     '\\HOST\C$\'). False if the computer name is not had or the runtime's formatter
//     fails on the name, and false for a path that does not begin with a letter and a
//     colon (a relative or empty path), which some providers also answer "not
//     connected" for.
//   - Any other answer of the provider (a bad path, a network error, a universal name
//     too long for the 1152-byte working buffer) gives false.
//   - When the working buffer cannot be allocated: false and last error 8.
// A size of 0 leaves no room even for the NUL: the result is then false at once and
// nothing is written or loaded.
// The provider is shared by the process without a lock: convert from one thread (the
// host's user-interface thread). Each conversion has its own working buffer.
QV_API bool ConvertDOSFilenameToUNCFilename(const char* path, char* output, size_t size);
