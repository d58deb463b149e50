// The fixed table between system error numbers and XPError codes, and the text
// formatting step behind XPGetErrorString.
#pragma once

#include <qvcore/errors.h>

#include "sys/errors.h"
#include "sys/kernel/system.h"

#include <cstddef>
#include <cstdint>

namespace qv::core {

// The system number as the 32-bit value the interface carries (0x80030013 is negative).
struct ErrorRow {
    constexpr ErrorRow(uint32_t number, XPError code)
        : sysError(static_cast<int32_t>(number)), error(code) {}
    int32_t sysError;
    XPError error;
};

// Searched from the first row; the first match wins in both directions, so the order
// of the rows is behaviour (5 stands twice, 16 stands last).
inline constexpr ErrorRow kErrorTable[] = {
    {sys::kErrorSuccess, XPErrNone},
    {sys::kErrorFileNotFound, XPErrFileNotFound},
    {sys::kErrorFileCorrupt, XPErrFileCorrupt},
    {sys::kErrorReadFault, XPErrFileCorrupt},
    {sys::kErrorWriteFault, XPErrFileCorrupt},
    {sys::kErrorNotEnoughMemory, XPErrOutOfMemory},
    {sys::kErrorOutOfMemory, XPErrOutOfMemory},
    {sys::kErrorAccessDenied, XPErrAccessDenied},
    {sys::kErrorAlreadyExists, XPErrAlreadyExists},
    {sys::kErrorFileExists, XPErrAlreadyExists},
    {sys::kErrorDirectory, XPErrBadDirectory},
    {sys::kErrorAccessDenied, XPErrNoAccess},
    {sys::kErrorHandleDiskFull, XPErrDiskFull},
    {sys::kErrorDiskFull, XPErrDiskFull},
    {sys::kErrorSeek, XPErrSeekFailed},
    {sys::kErrorNegativeSeek, XPErrSeekFailed},
    {sys::kErrorSeekOnDevice, XPErrSeekFailed},
    {sys::kErrorWriteProtect, XPErrWriteProtected},
    {sys::kStgEDiskIsWriteProtected, XPErrWriteProtected},
    {sys::kErrorBrokenPipe, XPErrBrokenPipe},
    {sys::kErrorHandleEof, XPErrEndOfFile},
    {sys::kErrorNoNetwork, XPErrNoNetwork},
    {sys::kErrorLabelTooLong, XPErrLabelTooLong},
    {sys::kErrorDirNotEmpty, XPErrDirectoryNotEmpty},
    {sys::kErrorAddressAlreadyAssociated, XPErrAddressInUse},
    {sys::kWsaEAddrInUse, XPErrAddressInUse},
    {sys::kWsaEConnReset, XPErrConnectionReset},
    {sys::kWsaETimedOut, XPErrTimedOut},
    {sys::kWsaEConnRefused, XPErrConnectionRefused},
    {sys::kWsaEWouldBlock, XPErrWouldBlock},
    {sys::kWsaEProtoNoSupport, XPErrProtocolNotSupported},
};
static_assert(sizeof(kErrorTable) / sizeof(kErrorTable[0]) == 31, "the table has 31 rows");

inline constexpr uint32_t kMessageFlags =
    sys::kFormatMessageFromSystem | sys::kFormatMessageAllocateBuffer;
inline constexpr uint32_t kMessageLanguage = sys::kLangNeutralDefault;

// Writes the platform's text (copied unchanged, cut to size - 1 and terminated; a cut
// keeps whole characters of the process's code page only, so it may keep fewer), or
// "Windows Error #<n>" when text is null (the empty text when the runtime's formatter
// fails). size is at least 1.
void CopyErrorText(const char* text, int32_t sysError, char* dest, size_t size);

// The formatting step: asks the platform for the text of sysError and writes it (or
// the numbered text) into dest of size bytes.
void FormatErrorText(int32_t sysError, char* dest, size_t size);

} // namespace qv::core
