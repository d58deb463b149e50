// The simulated platform's control interface, kernel: the system itself (the version
// record, message texts, processors, the process, the computer name, the ANSI code page).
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

// The process's ANSI code page, which GetACP names and GetCPInfo describes: 1252 by
// default. 932 (lead bytes 81-9F and E0-FC), 936, 949 and 950 (lead bytes 81-FE) are
// double-byte and 65001 is UTF-8 (MaxCharSize 4, no lead bytes), as Windows defines
// them; any other is single-byte. MultiByteToWideChar converts text in it by a table of
// the simulation's own: a single byte to U+0000..U+00FF, a double-byte character to
// U+4000 + (lead - 0x80) * 256 + second byte, UTF-8 to its characters, and a lead byte
// without a second byte or each byte of an ill-formed UTF-8 sequence to U+FFFD.
void SetCodePage(uint32_t id);
// A code page of the test's own, with the CPINFO that GetCPInfo reports for it.
void SetCodePage(uint32_t id, const sys::CpInfo& info);
// GetCPInfo calls since the last reset, failed ones included.
unsigned CodePageInfoCalls();

} // namespace qv::sim
