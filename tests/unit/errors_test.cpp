#include <qvcore/errors.h>

#include "core/error_table.h"
#include <qvsim/sim.h>

#include "sys/errors.h"
#include "unit/code_page_cases.h"

#include <gtest/gtest.h>

#include <cstring>

#include <string>

namespace {

namespace sys = qv::sys;

// Every row of the table, in its order, and what each direction must answer for it,
// written out: the first match wins, so a number or code that stands twice answers its
// first row (5 is XPErrAccessDenied; XPErrNoAccess goes back to 5).
TEST(ErrorMapping, ForwardEveryNumberOfTheTableAndOthers) {
    struct Case {
        qv_long sys;
        XPError code;
    };
    // Several numbers fold into one code, as the read and write faults both give XPErrFileCorrupt.
    // A number without a row gives XPErrUnmapped, not XPErrNone, so an unknown failure cannot pass
    // for success.
    const Case cases[] = {
        {sys::kErrorSuccess, XPErrNone},
        {sys::kErrorFileNotFound, XPErrFileNotFound},
        {sys::kErrorFileCorrupt, XPErrFileCorrupt},
        {sys::kErrorReadFault, XPErrFileCorrupt},
        {sys::kErrorWriteFault, XPErrFileCorrupt},
        {sys::kErrorNotEnoughMemory, XPErrOutOfMemory},
        {sys::kErrorOutOfMemory, XPErrOutOfMemory},
        {sys::kErrorAccessDenied, XPErrAccessDenied}, // never XPErrNoAccess, its second row
        {sys::kErrorAlreadyExists, XPErrAlreadyExists},
        {sys::kErrorFileExists, XPErrAlreadyExists},
        {sys::kErrorDirectory, XPErrBadDirectory},
        {sys::kErrorHandleDiskFull, XPErrDiskFull},
        {sys::kErrorDiskFull, XPErrDiskFull},
        {sys::kErrorSeek, XPErrSeekFailed},
        {sys::kErrorNegativeSeek, XPErrSeekFailed},
        {sys::kErrorSeekOnDevice, XPErrSeekFailed},
        {sys::kErrorWriteProtect, XPErrWriteProtected},
        {-2147287021, XPErrWriteProtected}, // STG_E_DISKISWRITEPROTECTED, 0x80030013
        {sys::kErrorBrokenPipe, XPErrBrokenPipe},
        {sys::kErrorHandleEof, XPErrEndOfFile},
        {sys::kErrorNoNetwork, XPErrNoNetwork},
        {sys::kErrorLabelTooLong, XPErrLabelTooLong},
        {sys::kErrorDirNotEmpty, XPErrDirectoryNotEmpty},
        {sys::kErrorAddressAlreadyAssociated, XPErrAddressInUse},
        {sys::kWsaEAddrInUse, XPErrAddressInUse},
        {sys::kWsaEConnReset, XPErrConnectionReset},
        {sys::kWsaETimedOut, XPErrTimedOut},
        {sys::kWsaEConnRefused, XPErrConnectionRefused},
        {sys::kWsaEWouldBlock, XPErrWouldBlock},
        {sys::kWsaEProtoNoSupport, XPErrProtocolNotSupported},
        // Numbers without a row.
        {sys::kErrorNotConnected, XPErrUnmapped},
        {sys::kErrorInvalidHandle, XPErrUnmapped},
        {-1, XPErrUnmapped},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XPGetError(c.sys), c.code) << "system error " << c.sys;
    }
}

// A code shared by several numbers gives the number of its first row: XPErrOutOfMemory gives
// kErrorNotEnoughMemory and never kErrorOutOfMemory. A code without a row gives 0, which is also
// the answer for XPErrNone, so a caller cannot tell the two apart by the result.
TEST(ErrorMapping, ReverseEveryCode) {
    struct Case {
        // Held as int so that the table can also list bare numbers such as 24 and -1; the cast is
        // made at the call.
        int code;
        qv_long sys;
    };
    const Case cases[] = {
        {XPErrNone, sys::kErrorSuccess},
        {XPErrFileNotFound, sys::kErrorFileNotFound},
        {XPErrFileCorrupt, sys::kErrorFileCorrupt},
        {XPErrOutOfMemory, sys::kErrorNotEnoughMemory},
        {XPErrAccessDenied, sys::kErrorAccessDenied},
        {XPErrAlreadyExists, sys::kErrorAlreadyExists},
        {XPErrBadDirectory, sys::kErrorDirectory},
        {XPErrNoAccess, sys::kErrorAccessDenied},
        {XPErrDiskFull, sys::kErrorHandleDiskFull},
        {XPErrSeekFailed, sys::kErrorSeek},
        {XPErrWriteProtected, sys::kErrorWriteProtect},
        {XPErrBrokenPipe, sys::kErrorBrokenPipe},
        {XPErrEndOfFile, sys::kErrorHandleEof},
        {XPErrNoNetwork, sys::kErrorNoNetwork},
        {XPErrProtocolNotSupported, sys::kWsaEProtoNoSupport},
        {XPErrLabelTooLong, sys::kErrorLabelTooLong},
        {XPErrDirectoryNotEmpty, sys::kErrorDirNotEmpty},
        {XPErrAddressInUse, sys::kErrorAddressAlreadyAssociated},
        {XPErrConnectionReset, sys::kWsaEConnReset},
        {XPErrTimedOut, sys::kWsaETimedOut},
        {XPErrConnectionRefused, sys::kWsaEConnRefused},
        {XPErrWouldBlock, sys::kWsaEWouldBlock},
        // Codes without a row.
        {XPErrUnmapped, 0},
        {8, 0},
        {9, 0},
        {24, 0},
        {-1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(XPGetSysError(static_cast<XPError>(c.code)), c.sys) << "code " << c.code;
    }
}

// Only the trip from code to number and back is stable. The other way loses detail:
// kErrorReadFault becomes XPErrFileCorrupt, which goes back to kErrorFileCorrupt. XPErrUnmapped is
// left out because it gives 0, and 0 reads back as XPErrNone.
TEST(ErrorMapping, RoundTripGivesTheCodeBackExceptNoAccess) {
    const XPError codes[] = {
        XPErrNone,         XPErrFileNotFound,         XPErrFileCorrupt,  XPErrOutOfMemory,
        XPErrAccessDenied, XPErrAlreadyExists,        XPErrBadDirectory, XPErrDiskFull,
        XPErrSeekFailed,   XPErrWriteProtected,       XPErrBrokenPipe,   XPErrEndOfFile,
        XPErrNoNetwork,    XPErrProtocolNotSupported, XPErrLabelTooLong, XPErrDirectoryNotEmpty,
        XPErrAddressInUse, XPErrConnectionReset,      XPErrTimedOut,     XPErrConnectionRefused,
        XPErrWouldBlock,
    };
    for (XPError code : codes) {
        EXPECT_EQ(XPGetError(XPGetSysError(code)), code) << "code " << code;
    }
    // Both access codes go to the same number, and the forward search stops at the earlier row.
    EXPECT_EQ(XPGetError(XPGetSysError(XPErrNoAccess)), XPErrAccessDenied);
}

TEST(ErrorText, PlatformTextCopiedWithItsLineEndAndReleased) {
    qv::sim::SetMessageText(sys::kErrorFileNotFound, "File not found.\r\n");
    EXPECT_STREQ(XPGetErrorString(sys::kErrorFileNotFound), "File not found.\r\n");
    // Fatal on a mismatch, because the next line takes element 0.
    ASSERT_EQ(qv::sim::MessageRequests().size(), 1u);
    const auto& request = qv::sim::MessageRequests()[0];
    // With the allocate flag the system hands over a local block that the callee must free. The
    // returned text must therefore be a copy, and the count of local blocks must be back at 0.
    EXPECT_EQ(request.flags, sys::kFormatMessageFromSystem | sys::kFormatMessageAllocateBuffer);
    EXPECT_EQ(request.language, sys::kLangNeutralDefault);
    EXPECT_EQ(request.id, sys::kErrorFileNotFound);
    EXPECT_EQ(qv::sim::Outstanding()[qv::sim::Resource::LocalBlocks], 0);
}

// The shared buffer keeps 255 characters and a NUL. 'E' at index 254 is the last character that
// fits and 'Z' at 255 the first one dropped, so a cut that is off by one in either direction shows
// up.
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

// The number is printed as signed decimal, so an HRESULT-style value keeps its minus sign. A
// failing message call takes the same path as a missing text, even though number 5 has a text
// here.
TEST(ErrorText, NumberedFallbackWhenThereIsNoText) {
    qv::sim::RemoveMessageText(2);
    EXPECT_STREQ(XPGetErrorString(2), "Windows Error #2");
    EXPECT_STREQ(XPGetErrorString(-2147287021), "Windows Error #-2147287021");
    qv::sim::SetMessageText(5, "Access is denied.\r\n");
    qv::sim::FailCall(qv::sim::Op::FormatMessageA);
    EXPECT_STREQ(XPGetErrorString(5), "Windows Error #5");
}

// Each call overwrites the text of the one before, and a pointer kept from an earlier call then
// reads the newer text. A caller that needs two texts at once must copy the first, as the
// std::string in the test above does.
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
    // Fills the destination with non-NUL bytes, so the string comparison succeeds only if the copy
    // writes its own terminator.
    std::memset(dest, '#', sizeof dest);
    qv::core::CopyErrorText("abcdefghij", 0, dest, sizeof dest);
    EXPECT_STREQ(dest, "abcdefg");
    // A null text selects the numbered fallback, which is cut in the same way: "Windows Error
    // #123456" keeps its first 7 characters in 8 bytes.
    qv::core::CopyErrorText(nullptr, 123456, dest, sizeof dest);
    EXPECT_STREQ(dest, "Windows");
    // A size of 1 leaves room for the terminator alone.
    qv::core::CopyErrorText("abc", 0, dest, 1);
    EXPECT_STREQ(dest, "");
}

// A system text in a double-byte or UTF-8 code page is cut to whole characters: never a
// lone first byte before the NUL, at any size, and the 255 bytes of the shared buffer.
TEST(ErrorText, CutsToWholeCharactersInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        std::string text;
        while (text.size() < 300) {
            text += std::string(cp.samples.pair.bytes) + " " + cp.samples.three.bytes;
        }
        for (size_t size = 1; size <= 12; ++size) {
            char dest[16];
            std::memset(dest, '#', sizeof dest);
            qv::core::CopyErrorText(text.c_str(), 0, dest, size);
            const size_t kept = qvmodel::BoundedCutLength(cp.model, text.c_str(), size);
            EXPECT_EQ(std::string(dest), text.substr(0, kept)) << id << " size " << size;
        }
        qv::sim::SetMessageText(77, text);
        const std::string got = XPGetErrorString(77);
        EXPECT_EQ(got, text.substr(0, qvmodel::BoundedCutLength(cp.model, text.c_str(), 256)))
            << id;
        EXPECT_TRUE(qvmodel::IsBoundary(cp.model, text.c_str(), got.size()));
        EXPECT_GE(got.size(), 252u) << id;
    }
}

} // namespace
