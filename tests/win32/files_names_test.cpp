/*
 * Tests FileExists, FindFileInfo and RealityCheckFileName against real files on disk. The fixture
 * builds a folder with mixed-case names for each test, the tests ask in another case or by
 * wildcard, and the answers must carry the stored spelling. TearDown empties the folder before
 * removing it.
 */
#include <windows.h>

#include <qvcore/files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A folder of its own in the temporary directory, with files whose names have mixed
// case; removed again at the end.
class RealFiles : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
        // Process id and tick count keep parallel or repeated runs out of each other's folders; if
        // the name exists after all, CreateDirectoryA fails and the assertion stops SetUp.
        dir_ = std::string(temp) + "QvFiles-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(dir_.c_str(), nullptr));
        Make("MixedCase.TXT", "hello");
        Make("Second.Dat", "");
        ASSERT_TRUE(CreateDirectoryA((dir_ + "\\SubDir").c_str(), nullptr));
    }
    void TearDown() override {
        // RemoveDirectoryA only removes empty directories, so the files and SubDir go before the
        // folder itself.
        DeleteFileA((dir_ + "\\MixedCase.TXT").c_str());
        DeleteFileA((dir_ + "\\Second.Dat").c_str());
        RemoveDirectoryA((dir_ + "\\SubDir").c_str());
        RemoveDirectoryA(dir_.c_str());
    }
    void Make(const char* name, const char* content) {
        HANDLE file = CreateFileA((dir_ + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // A fatal assertion returns from Make only, so SetUp carries on after it, though the test
        // is marked failed.
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, content, static_cast<DWORD>(std::strlen(content)), &written, nullptr);
        CloseHandle(file);
    }
    std::string dir_;
};

TEST_F(RealFiles, ExistenceOfFilesDirectoriesAndPatterns) {
    EXPECT_TRUE(FileExists((dir_ + "\\mixedcase.txt").c_str()));
    EXPECT_TRUE(FileExists(Lower(dir_ + "\\SUBDIR").c_str()));
    // The pattern matches Second.Dat, so a wildcard counts as existing when at least one entry
    // fits it.
    EXPECT_TRUE(FileExists((dir_ + "\\*.dat").c_str()));
    EXPECT_FALSE(FileExists((dir_ + "\\missing.txt").c_str()));
    EXPECT_FALSE(FileExists((dir_ + "\\*.none").c_str()));
}

TEST_F(RealFiles, FindFileInfoFillsTheRecord) {
    WIN32_FIND_DATAA data;
    // The 0xAB fill makes stale fields visible: nFileSizeHigh can only read 0 below if the call
    // wrote it.
    std::memset(&data, 0xAB, sizeof data);
    ASSERT_TRUE(FindFileInfo((dir_ + "\\MIXEDCASE.txt").c_str(), &data));
    EXPECT_STREQ(data.cFileName, "MixedCase.TXT");
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);

    ASSERT_TRUE(FindFileInfo((dir_ + "\\subdir").c_str(), &data));
    EXPECT_STREQ(data.cFileName, "SubDir");
    EXPECT_NE(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(FindFileInfo((dir_ + "\\missing.txt").c_str(), &data));
}

TEST_F(RealFiles, RealityCheckCorrectsOnlyTheLastComponent) {
    // The directory part is the caller's, lowercased: it must stay as written.
    std::string asked = Lower(dir_) + "\\mixedcase.txt";
    std::string expected = Lower(dir_) + "\\MixedCase.TXT";
    char buffer[MAX_PATH];
    std::strcpy(buffer, asked.c_str());
    RealityCheckFileName(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), expected);

    // A wildcard is replaced by the name of the file it finds; a name that finds nothing, as in
    // the next case, stays as it was.
    std::strcpy(buffer, (dir_ + "\\*.DAT").c_str());
    RealityCheckFileName(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), dir_ + "\\Second.Dat");

    std::strcpy(buffer, (dir_ + "\\gone.txt").c_str());
    RealityCheckFileName(buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), dir_ + "\\gone.txt");
}

TEST_F(RealFiles, RealityCheckWritesOnlyWhatFits) {
    std::string pattern = dir_ + "\\*.dat";
    std::string corrected = dir_ + "\\Second.Dat";
    char buffer[MAX_PATH];
    std::strcpy(buffer, pattern.c_str());
    // The name grows from the 5 characters of *.dat to the 10 of Second.Dat, and a size equal to
    // the new length leaves no room for the terminating null.
    RealityCheckFileName(buffer, corrected.size()); // new length == size: not written
    EXPECT_EQ(std::string(buffer), pattern);
    // Zero is a case of its own because size - 1 in unsigned arithmetic would wrap to a huge
    // limit.
    RealityCheckFileName(buffer, 0);
    EXPECT_EQ(std::string(buffer), pattern);
    RealityCheckFileName(buffer, corrected.size() + 1); // size - 1: written
    EXPECT_EQ(std::string(buffer), corrected);
}

} // namespace
