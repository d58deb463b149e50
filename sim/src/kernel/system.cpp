// Only the simulation: the system itself: the version record, processors, the system
// message table, the computer name, the process and the last error.
#include "../world.h"
#include "local_blocks.h"

#include <cstring>
#include <map>

namespace qv::sim {

namespace {

sys::OsVersionInfo VersionRecord(uint32_t platformId, uint32_t major, uint32_t minor,
                                 uint32_t build) {
    sys::OsVersionInfo v;
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = build;
    v.dwPlatformId = platformId;
    return v;
}

struct SystemState {
    sys::OsVersionInfo version = VersionRecord(sys::kVerPlatformWin32Nt, 6, 1, 7601);
    std::vector<sys::OsVersionInfo> versionRequests;
    uint32_t processors = 1;
    unsigned systemInfoCalls = 0;
    std::map<uint32_t, std::string> messages = {
        {sys::kErrorSuccess, "The operation completed successfully.\r\n"},
        {sys::kErrorFileNotFound, "The system cannot find the file specified.\r\n"},
        {sys::kErrorPathNotFound, "The system cannot find the path specified.\r\n"},
        {sys::kErrorAccessDenied, "Access is denied.\r\n"},
        {sys::kErrorNotEnoughMemory,
         "Not enough memory resources are available to process this command.\r\n"},
    };
    std::vector<MessageRequest> messageRequests;
    std::string computerName = "HOST";
};

SystemState& State() {
    return StateOf<SystemState>();
}

thread_local uint32_t tLastError;

void ResetSystem() {
    State() = SystemState{};
    tLastError = 0;
}

Area gArea("system", &ResetSystem, nullptr);

} // namespace

void SetVersion(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build) {
    State().version = VersionRecord(platformId, major, minor, build);
}

const std::vector<sys::OsVersionInfo>& VersionRequests() {
    return State().versionRequests;
}

void SetProcessorCount(uint32_t count) {
    State().processors = count;
}
unsigned SystemInfoCalls() {
    return State().systemInfoCalls;
}

void SetMessageText(uint32_t id, const std::string& text) {
    State().messages[id] = text;
}
void RemoveMessageText(uint32_t id) {
    State().messages.erase(id);
}
const std::vector<MessageRequest>& MessageRequests() {
    return State().messageRequests;
}

void SetComputerName(const std::string& name) {
    State().computerName = name;
}

} // namespace qv::sim

namespace qv::sys {

bool GetVersionExA(OsVersionInfo* info) {
    sim::SystemState& s = sim::State();
    s.versionRequests.push_back(*info);
    if (sim::ShouldFail(sim::Op::GetVersionExA) || info->dwOSVersionInfoSize != sizeof *info) {
        return false;
    }
    *info = s.version;
    return true;
}

void GetSystemInfo(SystemInfo* info) {
    sim::SystemState& s = sim::State();
    ++s.systemInfoCalls;
    info->dwNumberOfProcessors = s.processors;
}

uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated) {
    sim::SystemState& s = sim::State();
    s.messageRequests.push_back({flags, messageId, languageId});
    *allocated = nullptr;
    auto it = s.messages.find(messageId);
    if (sim::ShouldFail(sim::Op::FormatMessageA) || it == s.messages.end()) {
        return 0;
    }
    *allocated = sim::NewLocalBlock(it->second);
    return static_cast<uint32_t>(it->second.size());
}

bool GetComputerNameA(char* buffer, uint32_t* size) {
    if (sim::ShouldFail(sim::Op::GetComputerNameA)) {
        return false;
    }
    const std::string& name = sim::State().computerName;
    if (name.size() + 1 > *size) {
        *size = static_cast<uint32_t>(name.size() + 1);
        SetLastError(sys::kErrorBufferOverflow);
        return false;
    }
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<uint32_t>(name.size());
    return true;
}

uint32_t GetCurrentProcessId() {
    return sim::kCurrentProcessId;
}

uint32_t GetLastError() {
    return sim::tLastError;
}
void SetLastError(uint32_t error) {
    sim::tLastError = error;
}

} // namespace qv::sys
