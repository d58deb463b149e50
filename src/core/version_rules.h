// The answers of the version queries as one function of what the request gave.
#pragma once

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
    VersionAnswers a{platformId == 0 ? 1 : 0, platformId == 1 ? 1 : 0, platformId == 2 ? 1 : 0, 0,
                     false};
    if (ok && platformId != 0) {
        if (platformId != 2) {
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
