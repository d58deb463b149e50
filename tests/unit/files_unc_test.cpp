/*
 * Checks the conversion of a DOS path to a UNC name, from the small helpers that test and join
 * paths up to ConvertDOSFilenameToUNCFilename, against a simulated Windows. A conversion first
 * makes the network provider ready, then copies a path that is already UNC, and otherwise asks the
 * provider; if that answers "not connected", a drive-letter path becomes an administrative share
 * of this computer. The slot behind Provider() outlives a single conversion, so tests that count
 * loads or inject faults depend on whether it is empty when they begin. Output is compared down to
 * the bytes that must stay unwritten.
 */
#include <qvcore/files.h>

#include "lifetime/lifetime.h"
#include "files/network_provider.h"
#include "files/path_rules.h"
#include <qvsim/sim.h>
#include "support/fault_sweep.h"
#include "unit/code_page_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sim = qv::sim;
namespace sys = qv::sys;
using qv::files::Provider;

namespace {

// The provider slot is the library's, not the simulation's: each test starts with it
// empty and releases what it loaded while the simulated loader still knows it.
class Unc : public testing::Test {
protected:
    void SetUp() override { Provider() = {}; }
    void TearDown() override { qv::files::ReleaseNetworkProvider(); }

    // The system's mpr.dll of the default world.
    static HMODULE SystemMpr() { return sim::AddModule("mpr.dll", {"WNetGetUniversalNameA"}); }
};

// An output buffer with poison around what the call may write.
struct Output {
    char bytes[1400];
    Output() { std::memset(bytes, 'X', sizeof bytes); }
    // Compares with the poison character itself, so a stray 'X' written by the call would go
    // unnoticed; the test paths and names avoid that letter.
    bool UntouchedFrom(size_t from) const {
        for (size_t i = from; i < sizeof bytes; ++i) {
            if (bytes[i] != 'X') {
                return false;
            }
        }
        return true;
    }
};

TEST(IsPathUNC, TwoLeadingBackslashes) {
    EXPECT_TRUE(IsPathUNC("\\\\x"));
    EXPECT_TRUE(IsPathUNC("\\\\"));
    EXPECT_FALSE(IsPathUNC("\\x"));
    EXPECT_FALSE(IsPathUNC("x"));
    EXPECT_FALSE(IsPathUNC("x\\\\"));
    // The second character is not read when the first is no backslash.
    const char one = 'x';
    EXPECT_FALSE(IsPathUNC(&one));
    EXPECT_FALSE(IsPathUNC(""));
}

TEST(UncRules, AdministrativeShareName) {
    struct Case {
        const char* path;
        size_t size;
        const char* expected;
    };
    // The size counts the NUL: "\\HOST\C$" is 9 characters and just fits in 10, so the remainder
    // is cut off entirely, while a size of 1 leaves room for the NUL alone. The drive letter keeps
    // the case it was given.
    const Case cases[] = {
        {"C:\\dir\\file.txt", 64, "\\\\HOST\\C$\\dir\\file.txt"},
        {"c:\\a\\b\\c.txt", 64, "\\\\HOST\\c$\\a\\b\\c.txt"},
        {"C:\\", 64, "\\\\HOST\\C$\\"},
        {"C:file.txt", 64, "\\\\HOST\\C$\\"}, // no backslash: no remainder
        {"C:\\dir\\file.txt", 10, "\\\\HOST\\C$"},
        {"C:\\dir", 1, ""},
    };
    for (const Case& c : cases) {
        char out[64];
        std::memset(out, 'X', sizeof out);
        qv::files::FormatAdministrativeShareName(out, c.size, "HOST", c.path);
        EXPECT_STREQ(out, c.expected) << c.path << " in " << c.size;
    }
}

TEST(UncRules, JoinPath) {
    char out[16];
    EXPECT_TRUE(qv::files::JoinPath(out, sizeof out, "C:\\sys", "mpr.dll"));
    EXPECT_STREQ(out, "C:\\sys\\mpr.dll");
    // A directory that already ends in a backslash gets no second one, as happens when the
    // directory is a drive's root.
    EXPECT_TRUE(qv::files::JoinPath(out, sizeof out, "C:\\", "mpr.dll"));
    EXPECT_STREQ(out, "C:\\mpr.dll");
    EXPECT_TRUE(qv::files::JoinPath(out, 15, "C:\\sys", "mpr.dll")); // 14 + NUL
    EXPECT_FALSE(qv::files::JoinPath(out, 14, "C:\\sys", "mpr.dll"));
}

TEST_F(Unc, ConversionRows) {
    struct Case {
        const char* path;
        size_t size;
        bool result;
        const char* expected;
    };
    // A result that is cut still counts as success. With size 12, 11 characters remain,
    // "\\HOST\C$\d"; with size 16, the mapped drive's answer keeps 15, "\\fileserver\te". The
    // relative path is the one row that fails, and it still leaves an empty string.
    const Case cases[] = {
        {"C:\\dir\\file.txt", 64, true, "\\\\HOST\\C$\\dir\\file.txt"},
        {"c:\\a\\b\\c.txt", 64, true, "\\\\HOST\\c$\\a\\b\\c.txt"},
        {"C:\\", 64, true, "\\\\HOST\\C$\\"},
        {"C:\\dir\\file.txt", 12, true, "\\\\HOST\\C$\\d"},
        {"\\\\server\\share\\x.txt", 64, true, "\\\\server\\share\\x.txt"},
        {"\\\\server\\share\\x.txt", 10, true, "\\\\server\\"},
        {"\\\\server\\share\\x.txt", 1, true, ""},
        {"C:\\dir\\file.txt", 1, true, ""},
        {"Z:\\docs\\plan.txt", 64, true, "\\\\fileserver\\team\\docs\\plan.txt"},
        {"z:\\docs\\plan.txt", 16, true, "\\\\fileserver\\te"},
        {"Z:\\docs\\plan.txt", 1, true, ""},
        {"relative\\path.txt", 64, false, ""}, // the provider's "bad device"
    };
    for (const Case& c : cases) {
        sim::MapNetworkDrive('Z', "\\\\fileserver\\team");
        Output out;
        // The seed is a value that no step would set by itself, so finding it afterwards shows
        // that the conversion put the caller's last error back or never changed it, in the failing
        // row too.
        sys::SetLastError(0xdeadbeef);
        sim::Resources before = sim::Outstanding();
        EXPECT_EQ(ConvertDOSFilenameToUNCFilename(c.path, out.bytes, c.size), c.result)
            << c.path << " in " << c.size;
        EXPECT_STREQ(out.bytes, c.expected) << c.path << " in " << c.size;
        // The last byte within the size is NUL even when the text is much shorter, so callers get
        // a terminator there whatever the result.
        EXPECT_EQ(out.bytes[c.size - 1], '\0');
        EXPECT_TRUE(out.UntouchedFrom(c.size)) << c.path << " in " << c.size;
        EXPECT_EQ(sys::GetLastError(), 0xdeadbeefu);
        // Only heap blocks are compared, because the first row also loads the provider module,
        // which is meant to stay loaded after the call.
        EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], before[sim::Resource::HeapBlocks]);
    }
    // The records have piled up over all rows, since nothing resets the simulation inside the
    // loop.
    for (const sim::ProviderCall& call : sim::ProviderCalls()) {
        EXPECT_TRUE(call.live);
        EXPECT_EQ(call.level, sys::kUniversalNameInfoLevel);
        EXPECT_EQ(call.bufferSize, 1152u);
    }
}

TEST_F(Unc, AUncPathIsCopiedWithoutTheProviderOrAnAllocation) {
    Output out;
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("\\\\srv\\share", out.bytes, 8));
    // Size 8 holds 7 characters and the NUL; comparing all 8 bytes as a counted string checks the
    // terminator as well.
    EXPECT_EQ(std::string(out.bytes, 8), std::string("\\\\srv\\s\0", 8));
    EXPECT_TRUE(sim::ProviderCalls().empty());
    EXPECT_EQ(sim::FallibleCalls(sim::Op::malloc), 0u);
    // But the provider is made ready first.
    EXPECT_NE(Provider().module, nullptr);
}

TEST_F(Unc, TheProviderIsLoadedOnceFromTheSystemDirectoryAndKept) {
    HMODULE mpr = SystemMpr();
    // A planted copy beside the host is what a bare name would find first.
    HMODULE planted =
        sim::AddModule("MPR.DLL", {"WNetGetUniversalNameA"}, sim::ModuleHome::Application);
    Output out;
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\a", out.bytes, 64));
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\b", out.bytes, 64));
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("\\\\s\\c", out.bytes, 64));
    ASSERT_EQ(sim::LoadRequests().size(), 1u);
    EXPECT_EQ(sim::LoadRequests()[0].fileName, "C:\\windows\\system32\\mpr.dll");
    EXPECT_TRUE(sim::LoadRequests()[0].ex);
    EXPECT_EQ(sim::LoadRequests()[0].flags, sys::kLoadWithAlteredSearchPath);
    EXPECT_EQ(Provider().module, mpr);
    EXPECT_EQ(sim::LoadCount(mpr), 1);
    EXPECT_EQ(sim::LoadCount(planted), 0);
    // Three conversions give two provider calls, because the UNC path is copied without asking. It
    // still goes through the readiness check, which must not cause a second load.
    EXPECT_EQ(sim::ProviderCalls().size(), 2u);
}

TEST_F(Unc, OnlyAPlantedProviderIsNeverLoaded) {
    // With the system copy gone, the planted one is the only mpr.dll left, so a search by bare
    // name would succeed. The conversion has to fail instead of falling back to it.
    sim::RemoveModule(SystemMpr());
    HMODULE planted =
        sim::AddModule("mpr.dll", {"WNetGetUniversalNameA"}, sim::ModuleHome::Application);
    Output out;
    EXPECT_FALSE(ConvertDOSFilenameToUNCFilename("C:\\a", out.bytes, 64));
    EXPECT_TRUE(out.UntouchedFrom(0));
    EXPECT_EQ(sim::LoadCount(planted), 0);
}

TEST_F(Unc, SystemDirectoryWithATrailingBackslash) {
    sim::SetSystemDirectory("D:\\");
    sim::AddModule("mpr.dll", {"WNetGetUniversalNameA"});
    Output out;
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\a", out.bytes, 64));
    EXPECT_EQ(sim::LoadRequests().at(0).fileName, "D:\\mpr.dll");
}

TEST_F(Unc, AProviderThatCannotBeMadeReadyLeavesTheOutputAndTheSlotAndIsTriedAgain) {
    struct Case {
        const char* what;
        void (*arrange)();
    };
    // The faults set with `true` go on failing from the first call onwards. Each case converts two
    // paths and each conversion tries to load again, so a fault that fired once would let the
    // second path succeed.
    const Case cases[] = {
        {"no mpr.dll", [] { sim::RemoveModule(SystemMpr()); }},
        {"load fails", [] { sim::FailCall(sim::Op::LoadLibraryExA, 1, true); }},
        {"no system directory", [] { sim::FailCall(sim::Op::GetSystemDirectoryA, 1, true); }},
        {"system directory too long",
         [] { sim::SetSystemDirectory("C:\\" + std::string(300, 'd')); }},
        {"function missing", [] { sim::AddModule("mpr.dll", {"WNetGetConnectionA"}); }},
        {"lookup fails", [] { sim::FailCall(sim::Op::GetProcAddress, 1, true); }},
    };
    for (const Case& c : cases) {
        sim::Reset();
        c.arrange();
        Output out;
        // The UNC path fails here too, although copying it needs no answer from the provider,
        // because readiness is checked before the kind of path is looked at.
        for (const char* path : {"C:\\a", "\\\\srv\\share"}) {
            EXPECT_FALSE(ConvertDOSFilenameToUNCFilename(path, out.bytes, 64)) << c.what;
        }
        EXPECT_TRUE(out.UntouchedFrom(0)) << c.what;
        EXPECT_EQ(Provider().module, nullptr) << c.what;
        EXPECT_EQ(Provider().getUniversalName, nullptr) << c.what;
        // When the function is missing or its lookup fails, the module has already been loaded, so
        // the failing path must free it before returning.
        EXPECT_EQ(sim::Outstanding()[sim::Resource::Modules], 0)
            << c.what << ": a failed load is released";
        EXPECT_TRUE(sim::ProviderCalls().empty());
        EXPECT_EQ(sim::FallibleCalls(sim::Op::malloc), 0u);
    }
    // Once the platform is well again the next conversion loads it.
    sim::Reset();
    // Without the further arguments the fault fires once: the first conversion fails, the second
    // finds the slot still empty and loads again, which makes two load requests.
    sim::FailCall(sim::Op::LoadLibraryExA);
    Output out;
    EXPECT_FALSE(ConvertDOSFilenameToUNCFilename("C:\\a", out.bytes, 64));
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\a", out.bytes, 64));
    EXPECT_STREQ(out.bytes, "\\\\HOST\\C$\\a");
    EXPECT_EQ(sim::LoadRequests().size(), 2u);
}

TEST_F(Unc, FailuresAfterTheProviderIsReadyLeaveTheEmptyString) {
    struct Case {
        const char* what;
        void (*arrange)();
        uint32_t lastError; // 0: as seeded
    };
    // A lastError of 0 stands for "unchanged", not for a last error of zero. The oversized answer
    // is a share name of 4 + 1200 = 1204 characters, which already exceeds the 1152-byte answer
    // buffer before the rest of the path is added.
    const Case cases[] = {
        {"no answer buffer", [] { sim::FailCall(sim::Op::malloc); }, sys::kErrorNotEnoughMemory},
        {"no computer name", [] { sim::FailCall(sim::Op::GetComputerNameA); }, 0},
        {"computer name too long", [] { sim::SetComputerName(std::string(16, 'N')); },
         sys::kErrorBufferOverflow},
        {"no network", [] { sim::FailProvider(sys::kErrorNoNetwork); }, 0},
        {"not a device", [] { sim::FailProvider(sys::kErrorBadDevice); }, 0},
        {"provider fails", [] { sim::FailCall(sim::Op::WNetGetUniversalNameA); }, 0},
        {"answer too large", [] { sim::MapNetworkDrive('C', "\\\\s\\" + std::string(1200, 'x')); },
         0},
    };
    for (const Case& c : cases) {
        sim::Reset();
        qv::files::ReleaseNetworkProvider();
        Output out;
        // Ready the provider first, so that a fault meant for the conversion hits it.
        ASSERT_TRUE(qv::files::MakeNetworkProviderReady());
        c.arrange();
        sys::SetLastError(0xdeadbeef);
        // Taken after the provider is ready, so its module is in both snapshots and all resources
        // can be compared, not just the heap blocks.
        sim::Resources before = sim::Outstanding();
        EXPECT_FALSE(ConvertDOSFilenameToUNCFilename("C:\\dir\\file.txt", out.bytes, 64)) << c.what;
        EXPECT_EQ(out.bytes[0], '\0') << c.what;
        EXPECT_EQ(out.bytes[63], '\0') << c.what;
        // A failure writes just the first and the last byte within the size. The 62 bytes between
        // them, at 1 to 62, keep their poison; a copy of a partial answer would overwrite some of
        // them.
        EXPECT_EQ(std::string(out.bytes + 1, 62), std::string(62, 'X'))
            << c.what << ": nothing read from a failed answer";
        EXPECT_EQ(sys::GetLastError(), c.lastError != 0 ? c.lastError : 0xdeadbeefu) << c.what;
        EXPECT_EQ(sim::Outstanding(), before) << c.what;
        EXPECT_NE(Provider().module, nullptr) << c.what << ": the provider stays loaded";
    }
}

TEST_F(Unc, NotConnectedNamesAShareOnlyForADriveLetterPath) {
    sim::FailProvider(sys::kErrorNotConnected); // what Wine answers for every path
    // None of these starts with a letter followed by a colon: "1:\x" has a digit there, ":\x" has
    // nothing before the colon, and the others have no colon. The provider's answer alone is
    // therefore not enough to name a share.
    for (const char* path : {"relative\\x.txt", "", "1:\\x", "\\x", ":\\x"}) {
        Output out;
        EXPECT_FALSE(ConvertDOSFilenameToUNCFilename(path, out.bytes, 64)) << path;
        EXPECT_EQ(out.bytes[0], '\0') << path;
    }
    Output out;
    EXPECT_TRUE(ConvertDOSFilenameToUNCFilename("q:name", out.bytes, 64));
    // The letter keeps its lower case, and "name" is dropped because no backslash comes before it,
    // leaving just the root of the share.
    EXPECT_STREQ(out.bytes, "\\\\HOST\\q$\\");
    EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], 0);
}

// With no room even for the NUL, the call must return before it touches the buffer or readies the
// provider.
TEST_F(Unc, SizeZeroWritesAndLoadsNothing) {
    char byte = 'X';
    EXPECT_FALSE(ConvertDOSFilenameToUNCFilename("C:\\a", &byte, 0));
    EXPECT_EQ(byte, 'X');
    EXPECT_TRUE(sim::LoadRequests().empty());
}

TEST_F(Unc, EveryFaultLeavesNothingBehind) {
    struct Case {
        const char* path;
        const char* expected;
        unsigned calls; // fallible calls of a conversion that succeeds, the first
    };
    // The three calls that ready the provider are GetSystemDirectoryA, LoadLibraryExA and
    // GetProcAddress. A drive path adds malloc and WNetGetUniversalNameA, which makes 5, and the
    // administrative share adds GetComputerNameA, which makes 6. A change to the calls a
    // conversion makes has to be matched here.
    const Case cases[] = {
        {"C:\\d\\f", "\\\\HOST\\C$\\d\\f", 6},         // with the computer name
        {"Z:\\d\\f", "\\\\fileserver\\team\\d\\f", 5}, // a redirected drive
        {"\\\\srv\\s\\f", "\\\\srv\\s\\f", 3},         // no answer buffer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Output out;
        bool converted = false;
        qvtest::FaultSweep sweep;
        sweep.prepare = [&] {
            sim::Reset();
            sim::MapNetworkDrive('Z', "\\\\fileserver\\team");
            out = Output();
        };
        sweep.run = [&] { converted = ConvertDOSFilenameToUNCFilename(c.path, out.bytes, 64); };
        sweep.check = [&](const qvtest::FaultRun& r) {
            // These three come before the module is kept, so a failure in any of them must leave
            // the slot empty and the output unwritten. A later failure keeps the provider and
            // writes the empty string.
            const bool readying = r.Failed(sim::Op::GetSystemDirectoryA) ||
                                  r.Failed(sim::Op::LoadLibraryExA) ||
                                  r.Failed(sim::Op::GetProcAddress);
            EXPECT_EQ(Provider().module == nullptr, readying) << "kept once it is ready";
            EXPECT_EQ(Provider().module == nullptr, Provider().getUniversalName == nullptr);
            sim::Resources left;
            // A ready provider accounts for one loaded module that rightly remains after the
            // conversion; after a failed readying none may remain.
            left[sim::Resource::Modules] = readying ? 0 : 1;
            if (!r.faulted) {
                EXPECT_TRUE(converted);
                EXPECT_STREQ(out.bytes, c.expected);
                EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
                return left;
            }
            EXPECT_FALSE(converted);
            if (readying) {
                EXPECT_TRUE(out.UntouchedFrom(0));
                // A failed load or lookup leaves the loader's own error for the caller to see,
                // while a failure to get the system directory leaves the seeded value.
                EXPECT_EQ(r.lastError, r.Failed(sim::Op::LoadLibraryExA) ? sys::kErrorModNotFound
                                       : r.Failed(sim::Op::GetProcAddress)
                                           ? sys::kErrorProcNotFound
                                           : qvtest::kSeededLastError);
                return left;
            }
            // Once the provider is ready: the empty string and nothing else written.
            EXPECT_EQ(out.bytes[0], '\0');
            EXPECT_EQ(out.bytes[63], '\0');
            EXPECT_EQ(std::string(out.bytes + 1, 62), std::string(62, 'X'));
            EXPECT_TRUE(out.UntouchedFrom(64));
            if (r.Failed(sim::Op::malloc)) {
                EXPECT_EQ(r.lastError, sys::kErrorNotEnoughMemory);
            } else if (r.Failed(sim::Op::WNetGetUniversalNameA) ||
                       r.Failed(sim::Op::GetComputerNameA)) {
                EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
            } else {
                // Reached when a newly added fallible call fails, so that its effect on the last
                // error has to be decided and listed above.
                ADD_FAILURE() << "a call the conversion is not known to make";
            }
            return left;
        };
        // Each run must start with an empty slot, or the three readying calls would be skipped and
        // their faults never reached. It has to follow the check, which still reads the slot.
        sweep.release = [] { qv::files::ReleaseNetworkProvider(); };
        EXPECT_EQ(sweep.Run(), c.calls);
    }
}

// In every code page: the remainder follows the first '\\' that is a character (never the
// second byte of 表, 95 5C in 932), and a result cut to the size ends before a character
// that does not fit whole, whether made from the share, the provider's universal name or
// a UNC path copied.
TEST_F(Unc, PathsWithCharactersOfEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        const std::string b = cp.samples.backslashTrail.bytes;
        const std::string pair = cp.samples.pair.bytes;
        sim::MapNetworkDrive('Z', "\\\\fileserver\\" + pair);
        Output out;
        // In 932 the bytes after "C:" are 95 5C 5C 78. A search by bytes would stop at the first
        // 5C and yield "\\x" as the remainder; a search by characters passes over 95 5C and yields
        // "\x".
        const std::string relative = "C:" + b + "\\x";
        ASSERT_TRUE(ConvertDOSFilenameToUNCFilename(relative.c_str(), out.bytes, 64));
        EXPECT_STREQ(out.bytes, "\\\\HOST\\C$\\x") << id;
        struct Case {
            std::string path, whole;
        } cases[] = {
            {"C:\\" + pair, "\\\\HOST\\C$\\" + pair},
            {"Z:\\" + pair, "\\\\fileserver\\" + pair + "\\" + pair},
            {"\\\\srv\\" + pair, "\\\\srv\\" + pair},
        };
        for (const Case& c : cases) {
            // Runs from room for the NUL alone up to the first size at which nothing is cut, so
            // the cut falls at each byte of the name once.
            for (size_t size = 1; size <= c.whole.size() + 1; ++size) {
                Output cut;
                ASSERT_TRUE(ConvertDOSFilenameToUNCFilename(c.path.c_str(), cut.bytes, size));
                const size_t kept = qvmodel::BoundedCutLength(cp.model, c.whole.c_str(), size);
                std::string expected = c.whole.substr(0, kept);
                // What is left within the size is filled with NULs. If a two-byte character
                // follows "\\srv\" and the size is 8, only one of its bytes would fit, so 6
                // characters are kept and both remaining bytes are NUL.
                expected.resize(size, '\0');
                EXPECT_EQ(std::string(cut.bytes, size), expected)
                    << id << ": " << c.path << " " << size;
                EXPECT_TRUE(cut.UntouchedFrom(size));
            }
        }
    }
}

TEST_F(Unc, DetachReleasesTheProviderThatAConversionLoaded) {
    HMODULE mpr = SystemMpr();
    Output out;
    ASSERT_TRUE(ConvertDOSFilenameToUNCFilename("C:\\a", out.bytes, 64));
    ASSERT_EQ(sim::LoadCount(mpr), 1);
    // The conversion itself must not free the module, so the single free counted below can only
    // come from the detach.
    EXPECT_TRUE(sim::FreeLibraryCalls().empty());
    EXPECT_EQ(qv::core::LibraryEntry(nullptr, sys::kDllProcessDetach, nullptr), 0);
    ASSERT_EQ(sim::FreeLibraryCalls().size(), 1u);
    EXPECT_EQ(sim::FreeLibraryCalls()[0], mpr);
    EXPECT_EQ(sim::LoadCount(mpr), 0);
    EXPECT_EQ(Provider().module, nullptr);
    EXPECT_EQ(Provider().getUniversalName, nullptr);
}

} // namespace
