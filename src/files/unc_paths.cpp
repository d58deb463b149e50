#include <qvcore/files.h>
#include <qvcore/memory.h>
#include <qvcore/strings.h>

#include "network_provider.h"
#include "path_rules.h"

#include "../core/ansi_code_page.h"

#include "sys/sys.h"

namespace {

constexpr size_t kAnswerSize = 1152;

} // namespace

QV_API bool IsPathUNC(const char* path) {
    return path[0] == '\\' && path[1] == '\\';
}

QV_API bool ConvertDOSFilenameToUNCFilename(const char* path, char* output, size_t size) {
    if (size == 0 || !qv::files::MakeNetworkProviderReady()) {
        return false;
    }
    output[0] = '\0';
    output[size - 1] = '\0';
    if (IsPathUNC(path)) {
        strnzcpy(output, path, size);
        return true;
    }

    void* answer = AllocMemory(kAnswerSize, 0);
    if (answer == nullptr) {
        qv::sys::SetLastError(qv::sys::kErrorNotEnoughMemory);
        return false;
    }
    uint32_t answerSize = kAnswerSize;
    uint32_t code =
        qv::sys::WNetGetUniversalNameA(qv::files::Provider().getUniversalName, path,
                                       qv::sys::kUniversalNameInfoLevel, answer, &answerSize);
    bool converted = false;
    if (code == 0) {
        strnzcpy(output, static_cast<qv::sys::UniversalNameInfo*>(answer)->lpUniversalName, size);
        converted = true;
    } else if (code == qv::sys::kErrorNotConnected && qv::files::HasDriveLetter(path)) {
        // Some providers answer "not connected" for any path at all; without a drive
        // letter there is no administrative share to name.
        char computer[qv::sys::kComputerNameBufferSize];
        uint32_t computerSize = sizeof computer;
        if (qv::sys::GetComputerNameA(computer, &computerSize)) {
            converted = qv::files::FormatAdministrativeShareName(
                output, size, computer, path, qv::core::CodePageFor(computer, path));
        }
    }
    FreeMemory(answer);
    return converted;
}
