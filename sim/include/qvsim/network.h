// The simulated platform's control interface: the network provider. By default no drive
// is redirected: the provider answers 2250, not connected, for every drive-letter path,
// as Wine does.
#pragma once

#include "world.h"

namespace qv::sim {

// Paths on drive letter (either case) are redirected to remoteRoot ("\\server\share"):
// the universal name of "Z:\a\b" is remoteRoot + "\a\b". Drive-letter paths on other
// drives answer 2250; anything else answers 1200 (bad device).
void MapNetworkDrive(char letter, const std::string& remoteRoot);
// From now on every call answers code (until Reset).
void FailProvider(uint32_t code);
// Every call of WNetGetUniversalNameA. live: the function address was the one that
// GetProcAddress gave for "WNetGetUniversalNameA" in "mpr.dll", which was still loaded
// (a call through any other address answers 1 and does nothing else).
struct ProviderCall {
    std::string path;
    uint32_t level;
    uint32_t bufferSize;
    bool live;
};
const std::vector<ProviderCall>& ProviderCalls();
// On every answer but 0 the provider leaves in the buffer a record that points to this
// name, so that a caller who reads an answer it must not read is caught.
inline constexpr const char* kUnreadAnswer = "\\\\UNREAD\\answer";

} // namespace qv::sim
