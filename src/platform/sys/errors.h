// Seam: the system error numbers (the thread's last-error values and the codes the
// platform's functions answer) that the logic, the simulation and the tests name. The
// Win32 backend checks each against <winerror.h>.
#pragma once

#include <cstdint>

namespace qv::sys {

enum : uint32_t {
    kErrorSuccess = 0,
    kErrorInvalidFunction = 1,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorOutOfMemory = 14,
    kErrorWriteProtect = 19,
    kErrorSeek = 25,
    kErrorWriteFault = 29,
    kErrorReadFault = 30,
    kErrorHandleEof = 38,
    kErrorHandleDiskFull = 39,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorBrokenPipe = 109,
    kErrorBufferOverflow = 111,
    kErrorDiskFull = 112,
    kErrorInsufficientBuffer = 122,
    kErrorInvalidLevel = 124,
    kErrorModNotFound = 126,
    kErrorProcNotFound = 127,
    kErrorNegativeSeek = 131,
    kErrorSeekOnDevice = 132,
    kErrorDirNotEmpty = 145,
    kErrorDiscarded = 157,
    kErrorNotLocked = 158,
    kErrorLabelTooLong = 154,
    kErrorAlreadyExists = 183,
    kErrorMoreData = 234,
    kErrorDirectory = 267,
    kErrorMrMidNotFound = 317,
    kErrorBadDevice = 1200,
    kErrorNoNetwork = 1222,
    kErrorAddressAlreadyAssociated = 1227,
    kErrorFileCorrupt = 1392,
    kErrorInvalidWindowHandle = 1400,
    kErrorInvalidIndex = 1413,
    kErrorControlIdNotFound = 1421,
    kErrorNoUnicodeTranslation = 1113,
    kErrorNoSystemResources = 1450,
    kErrorResourceDataNotFound = 1812,
    kErrorResourceNameNotFound = 1814,
    kErrorNotConnected = 2250,
    // Windows Sockets numbers, which share the last-error value.
    kWsaEWouldBlock = 10035,
    kWsaEProtoNoSupport = 10043,
    kWsaEAddrInUse = 10048,
    kWsaEConnReset = 10054,
    kWsaETimedOut = 10060,
    kWsaEConnRefused = 10061,
    // A storage (COM) code that the error table maps as well.
    kStgEDiskIsWriteProtected = 0x80030013u,
};

} // namespace qv::sys
