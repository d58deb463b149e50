#include <windows.h>

#include <qvcore/version.h>

#include <gtest/gtest.h>

namespace {

// Every Windows that runs 64-bit programs is of the NT family, version 5.2 or later: the
// answers follow from that, whatever the platform's exact version.
TEST(VersionWin32, AnswersOfA64BitNtPlatform) {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    ASSERT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    ASSERT_GE(info.dwMajorVersion, 5u);
    EXPECT_EQ(OSEqualNT2(), 1);
    EXPECT_EQ(OSEqualWin162(), 0);
    EXPECT_EQ(OSEqualChicago2(), 0);
    EXPECT_EQ(OSSupportsAVI(), 1); // NT 3.5 or later
    EXPECT_TRUE(IsWin95Shell());   // NT 4.0 or later
}

} // namespace
