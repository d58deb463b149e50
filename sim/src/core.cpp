// Only the simulation: version record, system message table, last error.
#include "world.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace qv::sim {

namespace {

sys::OsVersionInfo VersionRecord(uint32_t platformId, uint32_t major, uint32_t minor,
                                 uint32_t build) {
    sys::OsVersionInfo v;
    // Clears the fields not set below, so that copies handed to callers hold no leftover stack
    // contents.
    std::memset(&v, 0, sizeof v);
    v.dwOSVersionInfoSize = sizeof v;
    v.dwMajorVersion = major;
    v.dwMinorVersion = minor;
    v.dwBuildNumber = build;
    v.dwPlatformId = platformId;
    return v;
}

struct CoreState {
    // 6.1 build 7601 is Windows 7 with Service Pack 1, in force until a test calls SetVersion.
    sys::OsVersionInfo version = VersionRecord(sys::kVerPlatformWin32Nt, 6, 1, 7601);
    std::vector<sys::OsVersionInfo> versionRequests;
    // The texts end in a line break, as the system's own do, so code that shows them inline has to
    // trim it.
    std::map<uint32_t, std::string> messages = {
        {sys::kErrorSuccess, "The operation completed successfully.\r\n"},
        {sys::kErrorFileNotFound, "The system cannot find the file specified.\r\n"},
        {sys::kErrorPathNotFound, "The system cannot find the path specified.\r\n"},
        {sys::kErrorAccessDenied, "Access is denied.\r\n"},
        {sys::kErrorNotEnoughMemory,
         "Not enough memory resources are available to process this command.\r\n"},
    };
    std::vector<MessageRequest> messageRequests;
};

CoreState& State() {
    return StateOf<CoreState>();
}

// Texts not yet released are the finding of the test that left them: kept across
// resets, and counted on.
std::set<void*>& LocalBlocks() {
    return StateOf<std::set<void*>>();
}

// Each thread has its own value, as on the platform, so ResetCore clears just that of the thread
// it runs on.
thread_local uint32_t tLastError;
// Kept outside CoreState, so a reset leaves the sink installed. It stays until SetEventSink
// replaces it or passes null.
void (*gEventSink)(const char*);

void ResetCore() {
    State() = CoreState{};
    tLastError = 0;
}

void CountCore(Resources& r) {
    r[Resource::LocalBlocks] += static_cast<long>(LocalBlocks().size());
}

Area gArea("core", &ResetCore, &CountCore);

} // namespace

void SetVersion(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build) {
    State().version = VersionRecord(platformId, major, minor, build);
}

const std::vector<sys::OsVersionInfo>& VersionRequests() {
    return State().versionRequests;
}

// Replaces the text of a known id or adds a new one; ResetCore brings the default table back.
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
    // Copies the caller's record before it is overwritten, so a test can see which size the caller
    // had filled in.
    s.versionRequests.push_back(*info);
    // The caller must set the size field before the call. On a mismatch the record is left as it
    // was.
    if (sim::ShouldFail(sim::Op::GetVersionExA) || info->dwOSVersionInfoSize != sizeof *info) {
        return false;
    }
    *info = s.version;
    return true;
}

uint32_t FormatMessageA(uint32_t flags, uint32_t messageId, uint32_t languageId, char** allocated) {
    sim::CoreState& s = sim::State();
    s.messageRequests.push_back({flags, messageId, languageId});
    *allocated = nullptr;
    // An id without a text fails like a forced failure: length 0 and a null pointer, with nothing
    // allocated.
    auto it = s.messages.find(messageId);
    if (sim::ShouldFail(sim::Op::FormatMessageA) || it == s.messages.end()) {
        return 0;
    }
    // One byte more than the text for the NUL, which the returned length leaves out.
    char* text = static_cast<char*>(std::malloc(it->second.size() + 1));
    std::memcpy(text, it->second.c_str(), it->second.size() + 1);
    // Registered until LocalFree takes it out again; what remains in the set is counted as
    // outstanding.
    sim::LocalBlocks().insert(text);
    *allocated = text;
    return static_cast<uint32_t>(it->second.size());
}

void* LocalFree(void* memory) {
    if (memory == nullptr) {
        return nullptr;
    }
    // Leaving the set comes before the release, so a second call with the same pointer finds
    // nothing and hands it back instead of freeing it twice.
    if (sim::LocalBlocks().erase(memory) == 0) {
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
