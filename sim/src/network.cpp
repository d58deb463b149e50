// Only the simulation: the network provider's universal names.
#include "world.h"

#include <cctype>
#include <cstring>
#include <map>

namespace qv::sim {

namespace {

struct NetworkState {
    std::map<char, std::string> drives; // upper-case letter -> remote root
    bool failing = false;
    uint32_t failCode = 0;
    std::vector<ProviderCall> calls;
};

NetworkState& State() {
    return StateOf<NetworkState>();
}

const StateArea<NetworkState> gArea("network");

// Writes the record and its name into buffer, or answers the size needed.
uint32_t Answer(const std::string& name, void* buffer, uint32_t* bufferSize) {
    // The buffer holds the record first and the text right behind it, with its terminator, and the
    // record points into that same buffer. The name is therefore valid only as long as the
    // caller's buffer.
    size_t needed = sizeof(sys::UniversalNameInfo) + name.size() + 1;
    if (needed > *bufferSize) {
        *bufferSize = static_cast<uint32_t>(needed);
        return sys::kErrorMoreData;
    }
    auto* record = static_cast<sys::UniversalNameInfo*>(buffer);
    char* text = static_cast<char*>(buffer) + sizeof(sys::UniversalNameInfo);
    std::memcpy(text, name.c_str(), name.size() + 1);
    record->lpUniversalName = text;
    return 0;
}

uint32_t Universal(const char* path, void* buffer, uint32_t* bufferSize) {
    NetworkState& s = State();
    // A failure set by FailProvider comes before any look at the path, so it also hides errors in
    // the path.
    if (s.failing) {
        return s.failCode;
    }
    // An empty path fails the letter test, so path[1] is not read past its end.
    if (!std::isalpha(static_cast<unsigned char>(path[0])) || path[1] != ':') {
        return sys::kErrorBadDevice;
    }
    auto drive =
        s.drives.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
    if (drive == s.drives.end()) {
        return sys::kErrorNotConnected;
    }
    // With H mapped to "\\server\share", "h:\docs\a.txt" becomes "\\server\share\docs\a.txt": the
    // two characters "h:" give way to the root.
    return Answer(drive->second + (path + 2), buffer, bufferSize);
}

} // namespace

void MapNetworkDrive(char letter, const std::string& remoteRoot) {
    State().drives[static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))] =
        remoteRoot;
}

void FailProvider(uint32_t code) {
    State().failing = true;
    State().failCode = code;
}

const std::vector<ProviderCall>& ProviderCalls() {
    return State().calls;
}

} // namespace qv::sim

namespace qv::sys {

uint32_t WNetGetUniversalNameA(FARPROC function, const char* localPath, uint32_t infoLevel,
                               void* buffer, uint32_t* bufferSize) {
    sim::SymbolInfo symbol = sim::SymbolAt(function);
    bool live = symbol.loaded && symbol.symbol == "WNetGetUniversalNameA" &&
                sim::SameText(symbol.module, "mpr.dll");
    // Kept because Answer may overwrite *bufferSize with the size needed, which is larger than the
    // buffer the caller really has.
    uint32_t given = *bufferSize;
    sim::State().calls.push_back({localPath, infoLevel, given, live});
    if (!live) {
        return sys::kErrorInvalidFunction;
    }
    uint32_t code = sys::kErrorNoNetwork;
    if (!sim::ShouldFail(sim::Op::WNetGetUniversalNameA)) {
        code = infoLevel != kUniversalNameInfoLevel ? sys::kErrorInvalidLevel
                                                    : sim::Universal(localPath, buffer, bufferSize);
    }
    // On failure the record points to a marker text rather than keeping its old contents, provided
    // the record fits. A pointer that is not live has returned earlier and leaves the buffer
    // alone.
    if (code != 0 && given >= sizeof(UniversalNameInfo)) {
        static_cast<UniversalNameInfo*>(buffer)->lpUniversalName =
            const_cast<char*>(sim::kUnreadAnswer);
    }
    return code;
}

} // namespace qv::sys
