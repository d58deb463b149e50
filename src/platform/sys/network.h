// Seam: the network provider library's universal-name function.
#pragma once

#include "base.h"

namespace qv::sys {

// UNIVERSAL_NAME_INFOA: the record at the start of the universal-name answer; the name
// it points to lies further on in the same buffer.
struct UniversalNameInfo {
    char* lpUniversalName;
};
inline constexpr uint32_t kUniversalNameInfoLevel = 1;

// Calls function, the WNetGetUniversalNameA that GetProcAddress gave, with its own
// arguments: 0 on success (buffer then holds a UniversalNameInfo), a system error code
// otherwise (kErrorMoreData when *bufferSize is too small: it then holds the size
// needed; kErrorNotConnected for a drive that is not redirected).
uint32_t WNetGetUniversalNameA(FARPROC function, const char* localPath, uint32_t infoLevel,
                               void* buffer, uint32_t* bufferSize);

} // namespace qv::sys
