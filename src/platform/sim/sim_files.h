// Simulation control: the file table of the file search, the network provider and the
// computer name.
//
// By default the table is empty, no drive is redirected (the provider answers 2250,
// not connected, for every drive-letter path, as Wine does) and the computer is "HOST".
#pragma once

#include "../sys.h"

#include <string>
#include <vector>

namespace qv::sim {

// ---- file search -------------------------------------------------------------------

// An entry of the file table, its path spelt as the file system stores it
// ("C:\Data\Report.TXT"; a path without a backslash lies in the current directory).
// FindFirstFileA matches the directory part without regard to case and the last
// component, which may hold '*' and '?', against the long and the short name, without
// regard to case; the first entry added that matches is reported.
inline constexpr uint32_t kAttributeDirectory = 0x10;
inline constexpr uint32_t kAttributeArchive = 0x20;
void AddFile(const std::string& path, uint64_t size = 0, const std::string& shortName = "",
             uint32_t attributes = kAttributeArchive);
void AddDirectory(const std::string& path);
// Every name FindFirstFileA was given, in order.
const std::vector<std::string>& SearchRequests();

// ---- network provider --------------------------------------------------------------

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

// ---- computer name -----------------------------------------------------------------

void SetComputerName(const std::string& name);

} // namespace qv::sim
