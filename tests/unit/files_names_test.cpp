#include <qvcore/bitmaps.h>
#include <qvcore/files.h>

#include "core/ansi_code_page.h"
#include "files/path_rules.h"
#include <qvsim/sim.h>
#include "unit/code_page_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace sim = qv::sim;
namespace sys = qv::sys;

namespace {

// The order matters: Report.TXT is added before the annual summary, so the pattern *.TXT finds it
// first. Its size needs more than 32 bits, which makes both halves of the size in the find record
// count.
void AddSampleFiles() {
    sim::AddDirectory("C:\\Data");
    sim::AddFile("C:\\Data\\Report.TXT", 0x123456789ull, "REPORT.TXT");
    sim::AddFile("C:\\Data\\Annual Summary 2024.txt", 10, "ANNUAL~1.TXT");
    sim::AddFile("C:\\Data\\notes.md", 3);
    sim::AddFile("ReadMe.Txt", 1); // the current directory
}

// Both '\\' and ':' separate components, but the last character is not considered. So in "C:\\"
// the colon at index 1 decides and the start is 2, while "dir\\" has no separator left and starts
// at 0. An empty path has no last character and must give 0.
TEST(LastComponent, StartsAfterTheRightmostSeparatorBeforeTheLastCharacter) {
    struct Case {
        const char* path;
        size_t start;
    };
    const Case cases[] = {
        {"C:\\dir\\file.txt", 7},
        {"file.txt", 0},
        {"C:file.txt", 2},
        {"C:\\", 2},
        {"dir\\", 0},
        {"a\\b\\", 2},
        {"\\", 0},
        {"", 0},
        {"a:b\\c", 4},
        {"\\x", 1},
        {"\\\\srv\\sh", 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::files::LastComponentStart(c.path, std::strlen(c.path)), c.start) << c.path;
    }
}

TEST(FileSearch, FindsNamesAsGivenAndClosesEverySearch) {
    AddSampleFiles();
    sim::Resources before = sim::Outstanding();
    EXPECT_TRUE(FileExists("c:\\data\\report.txt"));
    EXPECT_TRUE(FileExists("C:\\Data")); // a directory counts
    EXPECT_TRUE(FileExists("C:\\Data\\*.md"));
    EXPECT_TRUE(FileExists("C:\\Data\\ANNUAL~1.TXT"));
    EXPECT_FALSE(FileExists("C:\\Data\\missing.txt"));
    EXPECT_FALSE(FileExists("C:\\Other\\Report.TXT"));
    sim::FailCall(sim::Op::FindFirstFileA);
    EXPECT_FALSE(FileExists("C:\\Data\\Report.TXT"));
    EXPECT_EQ(sim::Outstanding(), before);
    // Six plain lookups and the one made to fail; a failed search is recorded as well.
    ASSERT_EQ(sim::SearchRequests().size(), 7u);
    EXPECT_EQ(sim::SearchRequests()[0], "c:\\data\\report.txt");
}

TEST(FileSearch, FindFileInfoFillsTheCallersRecordWithTheFirstEntry) {
    AddSampleFiles();
    WIN32_FIND_DATAA data;
    // Fills the record with a pattern, so a field the call leaves out does not pass for a zero or
    // an empty string.
    std::memset(&data, 0xAB, sizeof data);
    ASSERT_TRUE(FindFileInfo("C:\\DATA\\*.TXT", &data));
    EXPECT_STREQ(data.cFileName, "Report.TXT");
    EXPECT_STREQ(data.cAlternateFileName, "REPORT.TXT");
    // 0x123456789 splits into 1 for the high half and 0x23456789 for the low half.
    EXPECT_EQ(data.nFileSizeHigh, 1u);
    EXPECT_EQ(data.nFileSizeLow, 0x23456789u);
    EXPECT_EQ(data.dwFileAttributes, qv::sys::kFileAttributeArchive);
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);

    // Without a wildcard, a directory's name gives the entry of the directory itself, not of its
    // first file.
    ASSERT_TRUE(FindFileInfo("c:\\data", &data));
    EXPECT_EQ(data.dwFileAttributes, qv::sys::kFileAttributeDirectory);
    EXPECT_FALSE(FindFileInfo("C:\\Data\\none.*", &data));
    EXPECT_EQ(sim::Outstanding()[sim::Resource::FindHandles], 0);
}

TEST(RealityCheck, CorrectsTheLastComponentWhenItFits) {
    struct Case {
        const char* path;
        size_t size; // of the buffer; 0 means "just large enough for the input"
        const char* expected;
    };
    const Case cases[] = {
        // The last component gets the stored case; the directory keeps the caller's.
        {"c:\\DATA\\report.txt", 64, "c:\\DATA\\Report.TXT"},
        {"readme.txt", 64, "ReadMe.Txt"}, // no separator: replaced whole
        {"C:\\Data\\*.md", 64, "C:\\Data\\notes.md"},
        {"C:\\Data\\r*", 64, "C:\\Data\\Report.TXT"}, // the first match
        {"C:\\Data\\annual~1.txt", 64, "C:\\Data\\Annual Summary 2024.txt"},
        // New length 18 (size - 1) is written; 18 with a size of 18 is not.
        {"c:\\data\\*.TXT", 19, "c:\\data\\Report.TXT"},
        {"c:\\data\\*.TXT", 18, "c:\\data\\*.TXT"},
        {"C:\\Data\\*.md", 0, "C:\\Data\\*.md"}, // size 0
        {"C:\\Data\\gone.txt", 64, "C:\\Data\\gone.txt"},
        {"C:\\data\\", 64, "C:\\data\\"}, // the search finds nothing for a trailing backslash
    };
    for (const Case& c : cases) {
        sim::Reset();
        AddSampleFiles();
        char buffer[80];
        // The filler makes stray writes visible. The array is larger than the sizes passed, so a
        // write beyond the stated size still lands inside it and can be detected.
        std::memset(buffer, 'X', sizeof buffer);
        std::strcpy(buffer, c.path);
        char original[80];
        std::memcpy(original, buffer, sizeof buffer);
        RealityCheckFileName(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << c.path << " in " << c.size;
        // Where no correction is expected the whole array is compared, so even a rewrite after the
        // terminator counts as a change.
        if (std::strcmp(c.expected, c.path) == 0) {
            EXPECT_EQ(std::memcmp(buffer, original, sizeof buffer), 0) << "untouched: " << c.path;
        }
        // The first byte after the longer string's NUL. For "c:\\data\\*.TXT" growing from 13 to
        // 18 characters, the new NUL is at 18 and index 19 must still hold the filler.
        size_t end = std::max(std::strlen(c.path), std::strlen(c.expected)) + 1;
        EXPECT_EQ(buffer[end], 'X') << "nothing past the new NUL: " << c.path;
        EXPECT_EQ(sim::Outstanding()[sim::Resource::FindHandles], 0);
    }
}

TEST(RealityCheck, GivesThePathToTheSearchUnchangedAndSurvivesItsFailure) {
    AddSampleFiles();
    char buffer[32] = "c:\\data\\report.txt";
    // Only the first search fails. The path must come through intact, because the second call
    // searches for it again and then corrects it.
    sim::FailCall(sim::Op::FindFirstFileA);
    RealityCheckFileName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "c:\\data\\report.txt");
    RealityCheckFileName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "c:\\data\\Report.TXT");
    ASSERT_EQ(sim::SearchRequests().size(), 2u);
    EXPECT_EQ(sim::SearchRequests()[1], "c:\\data\\report.txt");
}

// In every code page: a separator is a '\\' or ':' that is a character, never the second
// byte of one (表 is 95 5C in 932, 么 A4 5C in 950), as the model and PathFindFileNameA
// have it.
TEST(LastComponent, StartsAfterASeparatorThatIsACharacterInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        const std::string b = cp.samples.backslashTrail.bytes;
        const std::string pair = cp.samples.pair.bytes;
        const std::string three = cp.samples.three.bytes;
        for (const std::string& path :
             {"D:\\dir\\" + b + ".TXT", "D:\\dir\\" + pair, "C:" + b + "\\x", b + "\\" + pair,
              "a:" + three, b, b + b, "\\" + b, pair + "\\", "C:\\" + b + "\\"}) {
            EXPECT_EQ(
                qv::files::LastComponentStart(path.c_str(), path.size(), qv::core::AnsiCodePage()),
                qvmodel::LastComponentStart(cp.model, path.c_str(), "\\:"))
                << id << ": " << path;
        }
    }
}

// Real names with such characters: the file 表.txt asked as 表.TXT, and a folder whose
// name is spelt right, are corrected (or kept) as names, never split inside a character.
TEST(RealityCheck, NamesWithCharactersOfEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        sim::Reset();
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        const std::string b = cp.samples.backslashTrail.bytes;
        const std::string folder = std::string("D:\\dir\\") + cp.samples.pair.bytes;
        sim::AddDirectory("D:\\dir");
        sim::AddDirectory(folder);
        sim::AddFile("D:\\dir\\" + b + ".txt");
        sim::AddFile(folder + "\\" + b + "x.txt");
        struct Case {
            std::string path, expected;
        } cases[] = {
            {"D:\\dir\\" + b + ".TXT", "D:\\dir\\" + b + ".txt"},
            {folder, folder},
            {folder + "\\" + b + "X.TXT", folder + "\\" + b + "x.txt"},
            {"D:\\DIR\\" + b + ".*", "D:\\DIR\\" + b + ".txt"},
        };
        for (const Case& c : cases) {
            char buffer[260];
            std::strcpy(buffer, c.path.c_str());
            RealityCheckFileName(buffer, sizeof buffer);
            EXPECT_EQ(std::string(buffer), c.expected) << id << ": " << c.path;
        }
    }
}

// One disk: a BMP that SaveDIB writes is there for the file names, with its size and its
// name as written, found and corrected without regard to case.
TEST(FileSearch, FindsAndCorrectsABmpThatSaveDibWrote) {
    // Ten 32-bit words form the 40-byte bitmap header. The fourth packs two 16-bit fields, planes
    // in the low half and bits per pixel in the high half.
    const uint32_t header[10] = {40, 1, 1, 1u | 24u << 16}; // 24-bit 1 x 1, BI_RGB
    // One 24-bit pixel takes 3 bytes and the row is padded to 4, so the block is 40 + 4 = 44 bytes
    // and the file 14 + 44 = 58.
    const size_t blockSize = sizeof header + 4;             // one row, padded to 4 bytes
    HGLOBAL dib = sys::GlobalAlloc(sys::kGmemMoveable | sys::kGmemZeroInit, blockSize);
    // A movable block has no fixed address, so it is locked for the copy and unlocked before the
    // handle goes to SaveDIB. The pixel bytes stay zero from the allocation.
    std::memcpy(sys::GlobalLock(dib), header, sizeof header);
    sys::GlobalUnlock(dib);
    ASSERT_EQ(SaveDIB(dib, "C:\\Out\\Shot.BMP"), SaveDIBDone);
    DestroyDIB(dib);

    EXPECT_TRUE(FileExists("c:\\out\\shot.bmp"));
    WIN32_FIND_DATAA data;
    ASSERT_TRUE(FindFileInfo("C:\\OUT\\*.bmp", &data));
    EXPECT_STREQ(data.cFileName, "Shot.BMP");
    EXPECT_EQ(data.nFileSizeLow, 14 + blockSize) << "the file header and the packed DIB";
    EXPECT_EQ(data.dwFileAttributes & sys::kFileAttributeDirectory, 0u);
    char path[32] = "c:\\out\\shot.bmp";
    RealityCheckFileName(path, sizeof path);
    EXPECT_STREQ(path, "c:\\out\\Shot.BMP") << "the directory part is never changed";
}

} // namespace
