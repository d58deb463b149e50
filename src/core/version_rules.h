// The answers of the version queries as one function of what the request gave.
#pragma once

#include "sys/kernel/system.h"

#include <cstdint>

namespace qv::core {

struct VersionAnswers {
    int win162;
    int chicago2;
    int nt2;
    int supportsAvi;
    bool win95Shell;
};

// The three equality answers look at the identifier only, whatever the request gave
// (a failed request leaves the cleared record, identifier 0); the two capabilities
// need a successful request.
constexpr VersionAnswers AnswerVersion(bool ok, uint32_t platformId, uint32_t major,
                                       uint32_t minor) {
    VersionAnswers a{platformId == sys::kVerPlatformWin32s ? 1 : 0,
                     platformId == sys::kVerPlatformWin32Windows ? 1 : 0,
                     platformId == sys::kVerPlatformWin32Nt ? 1 : 0, 0, false};
    if (ok && platformId != sys::kVerPlatformWin32s) {
        if (platformId != sys::kVerPlatformWin32Nt) {
            a.supportsAvi = 1;
            a.win95Shell = true;
        } else {
            a.supportsAvi = (major > 3 || (major == 3 && minor >= 5)) ? 1 : 0;
            a.win95Shell = major >= 4;
        }
    }
    return a;
}

} // namespace qv::core
