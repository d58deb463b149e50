// Only the simulation: version record, system message table, last error.
#include "world.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace qv::sim {

namespace {

struct CoreState {
    sys::OsVersionInfo version;
    std::vector<sys::OsVersionInfo> versionRequests;
    std::map<uint32_t, std::string> messages;
    std::vector<MessageRequest> messageRequests;
    std::set<void*> localBlocks;
};

void ResetCore();

CoreState& State() {
    return AreaState<CoreState>(&ResetCore);
}

thread_local uint32_t tLastError;
void (*gEventSink)(const char*);

void ResetCore() {
    CoreState& s = State();
    s.versionRequests.clear();
    s.messageRequests.clear();
    SetVersion(2, 6, 1, 7601);
    s.messages = {
        {0, "The operation completed successfully.\r\n"},
        {2, "The system cannot find the file specified.\r\n"},
        {3, "The system cannot find the path specified.\r\n"},
        {5, "Access is denied.\r\n"},
        {8, "Not enough memory resources are available to process this command.\r\n"},
    };
    tLastError = 0;
}

void CountCore(Resources& r) {
    r.localBlocks += static_cast<long>(State().localBlocks.size());
}

Area gArea("core", &ResetCore, &CountCore);

} // namespace

void SetVersion(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build) {
    sys::OsVersionInfo& v = State().version;
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = build;
    v.dwPlatformId = platformId;
}

const std::vector<sys::OsVersionInfo>& VersionRequests() {
    return State().versionRequests;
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

void SetEventSink(void (*sink)(const char* event)) {
    gEventSink = sink;
}

void Event(const char* event) {
    if (gEventSink != nullptr) {
        gEventSink(event);
    }
}

} // namespace qv::sim

namespace qv::sys {

bool GetVersionExA(OsVersionInfo* info) {
    sim::CoreState& s = sim::State();
    s.versionRequests.push_back(*info);
    if (sim::ShouldFail("GetVersionExA") || info->dwOSVersionInfoSize != sizeof *info) {
        return false;
    }
    *info = s.version;
    return true;
}

uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated) {
    sim::CoreState& s = sim::State();
    s.messageRequests.push_back({flags, messageId, languageId});
    *allocated = nullptr;
    auto it = s.messages.find(messageId);
    if (sim::ShouldFail("FormatMessageA") || it == s.messages.end()) {
        return 0;
    }
    char* text = static_cast<char*>(std::malloc(it->second.size() + 1));
    std::memcpy(text, it->second.c_str(), it->second.size() + 1);
    s.localBlocks.insert(text);
    *allocated = text;
    return static_cast<uint32_t>(it->second.size());
}

void* LocalFree(void* memory) {
    sim::CoreState& s = sim::State();
    if (memory == nullptr) {
        return nullptr;
    }
    if (s.localBlocks.erase(memory) == 0) {
        return memory; // not a block of ours: the platform reports failure this way
    }
    std::free(memory);
    return nullptr;
}

uint32_t GetLastError() {
    return sim::tLastError;
}
void SetLastError(uint32_t error) {
    sim::tLastError = error;
}

} // namespace qv::sys
