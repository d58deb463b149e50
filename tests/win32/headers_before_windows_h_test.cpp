// The public headers declare the handle types as <windows.h> does: included before it,
// the two agree, and the platform's types pass straight into the library.
#include <qvcore/qvcore.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(std::is_same<HWND, ::HWND>::value, "one HWND");
static_assert(std::is_same<HMODULE, HINSTANCE>::value, "HMODULE is HINSTANCE");

TEST(Headers, PlatformRecordsPassStraightIn) {
    char system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryA(system, sizeof system), 0u);
    WIN32_FIND_DATAA data = {};
    EXPECT_TRUE(FindFileInfo(system, &data));
    EXPECT_TRUE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    HGLOBAL none = CopyWindowToDIB(GetDesktopWindow(), 0);
    EXPECT_EQ(none, nullptr);
}

} // namespace
