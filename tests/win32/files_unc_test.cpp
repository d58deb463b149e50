/*
 * Checks the DOS-to-UNC conversion against the live system, comparing its share names with the
 * computer name Windows reports. Most tests fill the output with 'X' first, so a terminator found
 * there must have been written by the call.
 */
#include <windows.h>

#include <qvcore/files.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string ComputerName() {
    // 15 characters is the longest NetBIOS name, plus the terminator. On failure the result is
    // empty, which the caller asserts against.
    char name[16];
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name) : std::string();
}

TEST(UncWin32, ALocalDriveGivesTheAdministrativeShare) {
    std::string computer = ComputerName();
    ASSERT_FALSE(computer.empty());
    char out[MAX_PATH];
    std::memset(out, 'X', sizeof out);
    ASSERT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\windows\\win.ini", out, sizeof out));
    EXPECT_EQ(std::string(out), "\\\\" + computer + "\\C$\\windows\\win.ini");
    ASSERT_TRUE(ConvertDOSFilenameToUNCFilename("c:\\", out, sizeof out));
    EXPECT_EQ(std::string(out), "\\\\" + computer + "\\c$\\");
    // A size of 1 has room only for the terminator, yet the call still succeeds.
    ASSERT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\windows\\win.ini", out, 1));
    EXPECT_EQ(out[0], '\0');
}

TEST(UncWin32, APathWithoutADriveLetterGivesNoShareName) {
    // The provider answers "not connected" for these too.
    for (const char* path : {"relative\\x.txt", ""}) {
        char out[MAX_PATH];
        std::memset(out, 'X', sizeof out);
        EXPECT_FALSE(ConvertDOSFilenameToUNCFilename(path, out, sizeof out)) << path;
        EXPECT_EQ(out[0], '\0') << path;
    }
}

TEST(UncWin32, AUncPathIsCopiedCutToSize) {
    char out[16];
    std::memset(out, 'X', sizeof out);
    // Ten bytes hold nine characters and the terminator, so the copy stops after "\\server\" and
    // index 10 keeps its 'X'.
    ASSERT_TRUE(ConvertDOSFilenameToUNCFilename("\\\\server\\share\\x.txt", out, 10));
    EXPECT_STREQ(out, "\\\\server\\");
    EXPECT_EQ(out[10], 'X');
    EXPECT_TRUE(IsPathUNC("\\\\x"));
    EXPECT_FALSE(IsPathUNC("\\x"));
    EXPECT_FALSE(IsPathUNC(""));
}

TEST(UncWin32, TheProviderComesFromTheSystemDirectory) {
    char out[MAX_PATH];
    ASSERT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\a", out, sizeof out));
    // GetModuleHandleA loads nothing, so the conversion above has to come first to bring the
    // provider in.
    HMODULE mpr = GetModuleHandleA("mpr.dll");
    ASSERT_NE(mpr, nullptr);
    char loaded[MAX_PATH];
    char system[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(mpr, loaded, MAX_PATH), 0u);
    ASSERT_NE(GetSystemDirectoryA(system, MAX_PATH), 0u);
    EXPECT_EQ(lstrcmpiA(loaded, (std::string(system) + "\\mpr.dll").c_str()), 0) << loaded;
}

} // namespace
