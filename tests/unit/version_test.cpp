/*
 * Checks the five version queries against one table of cases, first through the simulated platform
 * and then directly against the pure rule function they should agree with. A last test reads the
 * simulator's list of requests to show that each query asks the platform anew.
 */
#include <qvcore/version.h>

#include "core/version_rules.h"
#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The platform identifiers; 3 is none of them.
constexpr uint32_t kWin32s = qv::sys::kVerPlatformWin32s;
constexpr uint32_t kWindows = qv::sys::kVerPlatformWin32Windows;
constexpr uint32_t kNt = qv::sys::kVerPlatformWin32Nt;

struct VersionCase {
    bool fails;
    uint32_t id, major, minor;
    int win162, chicago2, nt2, avi;
    bool shell;
};

// The rows straddle the points where answers change: on NT, avi turns from 0 to 1 between 3.1 and
// 3.5, and shell turns true between 3.51 and 4.0. Win32s gets neither even at 9.9, while the
// unknown identifier 3 gets both even at 0.0.
const VersionCase kCases[] = {
    {true, kNt, 6, 1, 1, 0, 0, 0, false}, // the record stays cleared: identifier 0
    {false, kWin32s, 9, 9, 1, 0, 0, 0, false}, {false, kWindows, 4, 0, 0, 1, 0, 1, true},
    {false, kNt, 2, 9, 0, 0, 1, 0, false},     {false, kNt, 3, 1, 0, 0, 1, 0, false},
    {false, kNt, 3, 5, 0, 0, 1, 1, false},     {false, kNt, 3, 51, 0, 0, 1, 1, false},
    {false, kNt, 4, 0, 0, 0, 1, 1, true},      {false, kNt, 6, 1, 0, 0, 1, 1, true},
    {false, kNt, 10, 0, 0, 0, 1, 1, true},     {false, 3, 0, 0, 0, 0, 0, 1, true},
    {false, 3, 7, 7, 0, 0, 0, 1, true},
};

TEST(VersionQueries, EveryRowOfTheTableThroughThePlatform) {
    for (const VersionCase& c : kCases) {
        qv::sim::Reset();
        qv::sim::SetVersion(c.id, c.major, c.minor);
        if (c.fails) {
            qv::sim::FailCall(qv::sim::Op::GetVersionExA, 1, true);
        }
        SCOPED_TRACE(testing::Message() << "id " << c.id << " " << c.major << "." << c.minor
                                        << (c.fails ? " (request fails)" : ""));
        EXPECT_EQ(OSEqualWin162(), c.win162);
        EXPECT_EQ(OSEqualChicago2(), c.chicago2);
        EXPECT_EQ(OSEqualNT2(), c.nt2);
        EXPECT_EQ(OSSupportsAVI(), c.avi);
        EXPECT_EQ(IsWin95Shell(), c.shell);
    }
}

TEST(VersionQueries, PureRulesMatchTheTable) {
    for (const VersionCase& c : kCases) {
        // A failed request leaves identifier 0, which counts as Win32s, so win162 is 1 in that
        // row. Passing the row's own kNt here would make nt2 1 instead.
        auto a = qv::core::AnswerVersion(!c.fails, c.fails ? 0 : c.id, c.major, c.minor);
        EXPECT_EQ(a.win162, c.win162);
        EXPECT_EQ(a.chicago2, c.chicago2);
        EXPECT_EQ(a.nt2, c.nt2);
        EXPECT_EQ(a.supportsAvi, c.avi);
        EXPECT_EQ(a.win95Shell, c.shell);
    }
    // The equality answers read the identifier whatever the request gave.
    EXPECT_EQ(qv::core::AnswerVersion(false, kNt, 6, 1).nt2, 1);
    EXPECT_EQ(qv::core::AnswerVersion(false, kNt, 6, 1).supportsAvi, 0);
}

TEST(VersionQueries, EachQueryAsksAfreshWithAClearedRecord) {
    OSEqualWin162();
    OSEqualChicago2();
    OSEqualNT2();
    OSSupportsAVI();
    IsWin95Shell();
    const auto& requests = qv::sim::VersionRequests();
    ASSERT_EQ(requests.size(), 5u);
    qv::sys::OsVersionInfo cleared;
    std::memset(&cleared, 0, sizeof cleared);
    // The one field a query fills in before asking: five 4-byte numbers and 128 characters of text
    // make 148.
    cleared.dwOSVersionInfoSize = 148;
    for (const auto& r : requests) {
        EXPECT_EQ(std::memcmp(&r, &cleared, sizeof r), 0);
    }
    qv::sim::SetVersion(kWindows, 4, 10);
    EXPECT_EQ(OSEqualChicago2(), 1); // nothing was cached
}

} // namespace
