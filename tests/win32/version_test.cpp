#include <windows.h>

#include <qvcore/version.h>

#include "../../src/core/version_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionWin32, AnswersAgreeWithThePlatformsOwnRecord) {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    auto expected =
        qv::core::AnswerVersion(true, info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
    EXPECT_EQ(OSEqualWin162(), expected.win162);
    EXPECT_EQ(OSEqualChicago2(), expected.chicago2);
    EXPECT_EQ(OSEqualNT2(), expected.nt2);
    EXPECT_EQ(OSSupportsAVI(), expected.supportsAvi);
    EXPECT_EQ(IsWin95Shell(), expected.win95Shell);
    // Every Windows that runs 64-bit programs is of the NT family, 4.0 or later.
    EXPECT_EQ(OSEqualNT2(), 1);
    EXPECT_TRUE(IsWin95Shell());
}

} // namespace
