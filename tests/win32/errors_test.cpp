/*
 * Holds the library's error texts and error mapping to what the platform answers. PlatformText
 * asks the system directly, and the tests compare XPGetErrorString with it. That function answers
 * through one shared buffer, so a text needed after the next call must be copied first.
 */
#include <windows.h>

#include <qvcore/errors.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// What the platform itself answers, or "" when it has no text.
std::string PlatformText(DWORD code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer it allocated through this argument, hence
    // the cast; LocalFree gives it back.
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
                             code, 0x400, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    std::string result = n != 0 && text != nullptr ? std::string(text, n) : std::string();
    LocalFree(text);
    return result;
}

TEST(ErrorTextWin32, EqualsThePlatformsOwnText) {
    for (DWORD code : {2u, 5u, 8u, 87u, 183u}) {
        std::string expected = PlatformText(code);
        ASSERT_FALSE(expected.empty()) << "the platform has a text for " << code;
        if (expected.size() > 255) {
            expected.resize(255);
        }
        EXPECT_EQ(XPGetErrorString(static_cast<long>(code)), expected) << "error " << code;
    }
    EXPECT_EQ(PlatformText(2).substr(PlatformText(2).size() - 2), "\r\n");
}

TEST(ErrorTextWin32, NumberedTextForANumberThePlatformDoesNotKnow) {
    // Bit 29 marks codes that applications define, so the system has no text for this one.
    const long unknown = 0x20001234;
    ASSERT_TRUE(PlatformText(unknown).empty());
    EXPECT_STREQ(XPGetErrorString(unknown), "Windows Error #536875572");
    EXPECT_STREQ(XPGetErrorString(-2147287021L), PlatformText(0x80030013u).empty()
                                                     ? "Windows Error #-2147287021"
                                                     : PlatformText(0x80030013u).c_str());
}

TEST(ErrorTextWin32, OneSharedBuffer) {
    const char* first = XPGetErrorString(2);
    const char* second = XPGetErrorString(5);
    // Compares the two addresses, not the texts.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::string(second), PlatformText(5));
}

TEST(ErrorMappingWin32, MapsThroughTheDll) {
    EXPECT_EQ(XPGetError(ERROR_ACCESS_DENIED), XPErrAccessDenied);
    EXPECT_EQ(XPGetError(ERROR_NOT_CONNECTED), XPErrUnmapped);
    EXPECT_EQ(XPGetSysError(XPErrProtocolNotSupported), 10043);
}

} // namespace
