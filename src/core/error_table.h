// The fixed table between system error numbers and XPError codes, and the text
// formatting step behind XPGetErrorString.
#pragma once

#include <qvcore/errors.h>

#include <cstddef>
#include <cstdint>

namespace qv::core {

struct ErrorRow {
    int32_t sysError;
    XPError error;
};

// Searched from the first row; the first match wins in both directions, so the order
// of the rows is behaviour (5 stands twice, 16 stands last).
inline constexpr ErrorRow kErrorTable[] = {
    {0, XPErrNone},
    {2, XPErrFileNotFound},
    {1392, XPErrFileCorrupt},
    {30, XPErrFileCorrupt},
    {29, XPErrFileCorrupt},
    {8, XPErrOutOfMemory},
    {14, XPErrOutOfMemory},
    {5, XPErrAccessDenied},
    {183, XPErrAlreadyExists},
    {80, XPErrAlreadyExists},
    {267, XPErrBadDirectory},
    {5, XPErrNoAccess},
    {39, XPErrDiskFull},
    {112, XPErrDiskFull},
    {25, XPErrSeekFailed},
    {131, XPErrSeekFailed},
    {132, XPErrSeekFailed},
    {19, XPErrWriteProtected},
    {static_cast<int32_t>(0x80030013u), XPErrWriteProtected},
    {109, XPErrBrokenPipe},
    {38, XPErrEndOfFile},
    {1222, XPErrNoNetwork},
    {154, XPErrLabelTooLong},
    {145, XPErrDirectoryNotEmpty},
    {1227, XPErrAddressInUse},
    {10048, XPErrAddressInUse},
    {10054, XPErrConnectionReset},
    {10060, XPErrTimedOut},
    {10061, XPErrConnectionRefused},
    {10035, XPErrWouldBlock},
    {10043, XPErrProtocolNotSupported},
};
static_assert(sizeof(kErrorTable) / sizeof(kErrorTable[0]) == 31, "the table has 31 rows");

// FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, and the neutral
// language with the default sublanguage.
inline constexpr uint32_t kMessageFlags = 0x1100;
inline constexpr uint32_t kMessageLanguage = 0x400;

// Writes the platform's text (copied unchanged, cut to size - 1 and terminated), or
// "Windows Error #<n>" when text is null. size is at least 1.
void CopyErrorText(const char* text, int32_t sysError, char* dest, size_t size);

// The formatting step: asks the platform for the text of sysError and writes it (or
// the numbered text) into dest of size bytes.
void FormatErrorText(int32_t sysError, char* dest, size_t size);

} // namespace qv::core
