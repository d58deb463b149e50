/*
 * Answers each version query by asking the platform afresh and returning one field of what
 * AnswerVersion derives from the reply; nothing is cached between calls.
 */
#include <qvcore/version.h>

#include "version_rules.h"

#include "sys/sys.h"

#include <cstring>

namespace qv::core {
namespace {

VersionAnswers AskPlatform() {
    sys::OsVersionInfo info;
    std::memset(&info, 0, sizeof info);
    // GetVersionExA identifies the record's layout by this size, so it is set before the call.
    info.dwOSVersionInfoSize = sizeof info;
    bool ok = sys::GetVersionExA(&info);
    return AnswerVersion(ok, info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

} // namespace
} // namespace qv::core

QV_API int OSEqualWin162() {
    return qv::core::AskPlatform().win162;
}
QV_API int OSEqualChicago2() {
    return qv::core::AskPlatform().chicago2;
}
QV_API int OSEqualNT2() {
    return qv::core::AskPlatform().nt2;
}
QV_API int OSSupportsAVI() {
    return qv::core::AskPlatform().supportsAvi;
}
QV_API bool IsWin95Shell() {
    return qv::core::AskPlatform().win95Shell;
}
