// The simulated platform's control interface, kernel: the system itself (the version
// record, message texts, processors, the process, the computer name).
#pragma once

#include "../world.h"

namespace qv::sim {

// The record GetVersionExA fills in (identifier 2, 6.1.7601 by default, as Wine).
void SetVersion(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build = 0);
// The records as the library handed them in, before the simulation filled them.
const std::vector<sys::OsVersionInfo>& VersionRequests();

// The message table that FormatMessageA reads. By default it holds the English
// system texts of 0, 2, 3, 5 and 8, each ending in "\r\n".
void SetMessageText(uint32_t id, const std::string& text);
void RemoveMessageText(uint32_t id);
struct MessageRequest {
    uint32_t flags;
    uint32_t id;
    uint32_t language;
};
const std::vector<MessageRequest>& MessageRequests();

// What GetSystemInfo reports: 1 processor by default.
void SetProcessorCount(uint32_t count);
unsigned SystemInfoCalls();

// The identifier of the simulated current process.
inline constexpr uint32_t kCurrentProcessId = 0x1234;

// What GetComputerNameA answers ("HOST" by default).
void SetComputerName(const std::string& name);

} // namespace qv::sim
