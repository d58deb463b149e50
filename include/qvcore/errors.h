// qvcore: portable error codes and the system's message texts.
//
// XPError is the host's portable failure code. One fixed table maps system error
// numbers to codes and back; it is searched from its first row, and the first match
// wins in both directions (system error 5 gives XPErrAccessDenied; XPErrNoAccess
// maps back to 5 but is never produced).
//
// XPGetError, XPGetSysError: any thread. XPGetErrorString: one shared buffer, so one
// thread at a time.
#pragma once

#include "export.h"

enum XPError {
    XPErrNone = 0,
    XPErrFileNotFound = 1,
    XPErrFileCorrupt = 2,
    XPErrOutOfMemory = 3,
    XPErrAccessDenied = 4,
    XPErrAlreadyExists = 5,
    XPErrBadDirectory = 6,
    XPErrNoAccess = 7,
    XPErrDiskFull = 10,
    XPErrSeekFailed = 11,
    XPErrWriteProtected = 12,
    XPErrBrokenPipe = 13,
    XPErrEndOfFile = 14,
    XPErrNoNetwork = 15,
    XPErrProtocolNotSupported = 16,
    XPErrLabelTooLong = 17,
    XPErrDirectoryNotEmpty = 18,
    XPErrAddressInUse = 19,
    XPErrConnectionReset = 20,
    XPErrTimedOut = 21,
    XPErrConnectionRefused = 22,
    XPErrWouldBlock = 23,
    XPErrUnmapped = 1000
};

// The code of a system error number; XPErrUnmapped (1000) when the table has no row.
QV_API XPError XPGetError(qv_long sysError);

// The system error number of a code; 0 when the table has no row (8, 9, 1000, ...).
QV_API qv_long XPGetSysError(XPError error);

// The system's message text for an error number, copied unchanged (its line end
// included) and cut to 255 bytes, to whole characters of the process's ANSI code page
// as strnzcpy cuts (strings.h); "Windows Error #<n>" when the system has no
// text for it (the empty text should the C runtime's formatter fail on that). The
// result points into one static 256-character buffer that stays valid, and unchanged,
// until the next call; the caller does not free it.
//
// Where the texts come from: on Windows, the system message table (FormatMessageA,
// neutral language). The native build has no such table: its texts come from the
// simulated platform's message table, which holds the English texts of a few common
// numbers and whatever a test puts there; every other number gets the numbered text.
QV_API const char* XPGetErrorString(qv_long sysError);
