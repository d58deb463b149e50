/*
 * Reads the version resource of the loaded DLL and compares it with the version macros in the
 * header. SetUp loads the whole resource into a buffer, and both tests query that buffer, one for
 * the binary record and one for the strings.
 */
#include <windows.h>

#include <qvcore/qvcore_version.h>

#include "support/pe_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The version resource of the DLL this program loaded, read as any host would read it.
class VersionResource : public ::testing::Test {
protected:
    void SetUp() override {
        char path[MAX_PATH] = {};
        // Asks for the path of the module actually loaded, so another copy on disk cannot be read
        // by mistake.
        ASSERT_NE(GetModuleFileNameA(qvtest::QvcoreDll(), path, sizeof path), 0u);
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(path, &ignored);
        ASSERT_NE(size, 0u) << "no version resource in " << path;
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block_.data()));
    }

    // The string value `name` of the language block that the Translation entry names.
    std::string StringValue(const char* name) {
        WORD* translation = nullptr;
        UINT length = 0;
        if (!VerQueryValueA(block_.data(), "\\VarFileInfo\\Translation",
                            reinterpret_cast<void**>(&translation), &length) ||
            length < 2 * sizeof(WORD)) {
            // A gtest ASSERT needs a function returning void, so failures come back as text in
            // angle brackets, which the comparisons then reject.
            return "<no translation>";
        }
        char key[80];
        // Language and code page form eight hex digits: 0x0409 and 0x04b0 give "040904b0".
        std::snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                      translation[1], name);
        char* value = nullptr;
        if (!VerQueryValueA(block_.data(), key, reinterpret_cast<void**>(&value), &length) ||
            value == nullptr) {
            return "<missing>";
        }
        return value;
    }

    // Query results point into this buffer, so it must not be resized while they are in use.
    std::vector<char> block_;
};

TEST_F(VersionResource, FixedInfoCarriesTheHeadersVersion) {
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block_.data(), "\\", reinterpret_cast<void**>(&info), &length));
    ASSERT_GE(length, sizeof *info);
    EXPECT_EQ(info->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, so version 2.5 becomes 0x00020005.
    const DWORD ms = MAKELONG(QVCORE_VERSION_MINOR, QVCORE_VERSION_MAJOR);
    // The patch number fills the high word; the fourth part of the version is fixed at zero.
    const DWORD ls = MAKELONG(0, QVCORE_VERSION_PATCH);
    EXPECT_EQ(info->dwFileVersionMS, ms);
    EXPECT_EQ(info->dwFileVersionLS, ls);
    EXPECT_EQ(info->dwProductVersionMS, ms);
    EXPECT_EQ(info->dwProductVersionLS, ls);
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_DLL));
}

TEST_F(VersionResource, StringsNameTheProductAndItsVersion) {
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"ProductName", "qvcore"},
        {"ProductVersion", QVCORE_VERSION},
        {"FileVersion", QVCORE_VERSION},
        {"OriginalFilename", "qvcore.dll"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringValue(c.name), c.expected) << c.name;
    }
    std::string description = StringValue("FileDescription");
    // The wording is free, but it must be neither empty nor one of the bracketed failure texts.
    EXPECT_FALSE(description.empty() || description[0] == '<') << description;
}

} // namespace
