#include <qvcore/errors.h>

#include "core/error_table.h"
#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <cstring>

#include <string>

namespace {

TEST(ErrorMapping, ForwardFirstMatchWins) {
    struct Case {
        qv_long sys;
        XPError code;
    };
    const Case cases[] = {
        {0, XPErrNone},
        {2, XPErrFileNotFound},
        {5, XPErrAccessDenied},
        {80, XPErrAlreadyExists},
        {10043, XPErrProtocolNotSupported},
        {2250, XPErrUnmapped},
        {-2147287021, XPErrWriteProtected},
        {30, XPErrFileCorrupt},
        {29, XPErrFileCorrupt},
        {14, XPErrOutOfMemory},
        {112, XPErrDiskFull},
        {132, XPErrSeekFailed},
        {-1, XPErrUnmapped},
        {7, XPErrUnmapped},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XPGetError(c.sys), c.code) << "system error " << c.sys;
    }
}

TEST(ErrorMapping, EveryRowMapsForwardToTheFirstRowOfItsNumber) {
    for (const auto& row : qv::core::kErrorTable) {
        XPError expected = row.error;
        for (const auto& earlier : qv::core::kErrorTable) {
            if (earlier.sysError == row.sysError) {
                expected = earlier.error;
                break;
            }
        }
        EXPECT_EQ(XPGetError(row.sysError), expected);
    }
}

TEST(ErrorMapping, ReverseTableForEveryCode) {
    struct Case {
        int code;
        qv_long sys;
    };
    const Case cases[] = {
        {0, 0},      {1, 2},    {2, 1392}, {3, 8},     {4, 5},      {5, 183},    {6, 267},
        {7, 5},      {10, 39},  {11, 25},  {12, 19},   {13, 109},   {14, 38},    {15, 1222},
        {16, 10043}, {17, 154}, {18, 145}, {19, 1227}, {20, 10054}, {21, 10060}, {22, 10061},
        {23, 10035}, {1000, 0}, {8, 0},    {9, 0},     {24, 0},     {-1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XPGetSysError(static_cast<XPError>(c.code)), c.sys) << "code " << c.code;
    }
}

TEST(ErrorMapping, RoundTripGivesTheCodeBackExceptNoAccess) {
    const int codes[] = {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 13,
                         14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    for (int code : codes) {
        auto e = static_cast<XPError>(code);
        EXPECT_EQ(XPGetError(XPGetSysError(e)), e) << "code " << code;
    }
    EXPECT_EQ(XPGetError(XPGetSysError(XPErrNoAccess)), XPErrAccessDenied);
}

TEST(ErrorText, PlatformTextCopiedWithItsLineEndAndReleased) {
    qv::sim::SetMessageText(2, "File not found.\r\n");
    EXPECT_STREQ(XPGetErrorString(2), "File not found.\r\n");
    ASSERT_EQ(qv::sim::MessageRequests().size(), 1u);
    const auto& request = qv::sim::MessageRequests()[0];
    EXPECT_EQ(request.flags, 0x1100u);
    EXPECT_EQ(request.language, 0x400u);
    EXPECT_EQ(request.id, 2u);
    EXPECT_EQ(qv::sim::Outstanding()[qv::sim::Resource::LocalBlocks], 0);
}

TEST(ErrorText, LongTextCutAt255) {
    std::string text(300, 'x');
    text[254] = 'E';
    text[255] = 'Z';
    qv::sim::SetMessageText(77, text);
    std::string got = XPGetErrorString(77);
    EXPECT_EQ(got.size(), 255u);
    EXPECT_EQ(got.back(), 'E');
    EXPECT_EQ(qv::sim::Outstanding()[qv::sim::Resource::LocalBlocks], 0);
}

TEST(ErrorText, NumberedFallbackWhenThereIsNoText) {
    qv::sim::RemoveMessageText(2);
    EXPECT_STREQ(XPGetErrorString(2), "Windows Error #2");
    EXPECT_STREQ(XPGetErrorString(-2147287021), "Windows Error #-2147287021");
    qv::sim::SetMessageText(5, "Access is denied.\r\n");
    qv::sim::FailCall(qv::sim::Op::FormatMessageA);
    EXPECT_STREQ(XPGetErrorString(5), "Windows Error #5");
}

TEST(ErrorText, OneSharedBufferHoldsTheLatestText) {
    qv::sim::SetMessageText(3, "third\r\n");
    qv::sim::SetMessageText(4, "fourth\r\n");
    const char* first = XPGetErrorString(3);
    const char* second = XPGetErrorString(4);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "fourth\r\n");
}

TEST(ErrorText, CopyCutsToTheDestinationSize) {
    char dest[8];
    std::memset(dest, '#', sizeof dest);
    qv::core::CopyErrorText("abcdefghij", 0, dest, sizeof dest);
    EXPECT_STREQ(dest, "abcdefg");
    qv::core::CopyErrorText(nullptr, 123456, dest, sizeof dest);
    EXPECT_STREQ(dest, "Windows");
    qv::core::CopyErrorText("abc", 0, dest, 1);
    EXPECT_STREQ(dest, "");
}

} // namespace
