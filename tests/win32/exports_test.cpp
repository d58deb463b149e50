// The DLL's export table held to the interface, family by family: every name in the form
// the interface gives (plain names unmangled, the rest in their C++ form), the timers'
// class data exported as data, and nothing else exported: nothing of the runtime and
// nothing of the library's inside. Only system libraries are imported.
#include <windows.h>

#include "support/exports.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Interface : public testing::TestWithParam<qvtest::InterfaceFamily> {};

TEST_P(Interface, EveryNameOfTheFamilyIsExported) {
    qvtest::ExpectExported(qvtest::QvcoreDll(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Family, Interface, testing::ValuesIn(qvtest::kInterface),
                         [](const testing::TestParamInfo<qvtest::InterfaceFamily>& info) {
                             return std::string(info.param.name);
                         });

TEST(Exports, NothingButTheInterface) {
    ASSERT_NE(qvtest::QvcoreDll(), nullptr);
    const std::set<std::string> known = qvtest::InterfaceNames();
    for (const std::string& name : qvtest::ExportedNames(qvtest::QvcoreDll())) {
        EXPECT_TRUE(known.count(name)) << "exported, but not of the interface: " << name;
    }
}

TEST(Exports, NoRuntimeOrInternalNames) {
    ASSERT_NE(qvtest::QvcoreDll(), nullptr);
    for (const std::string& name : qvtest::ExportedNames(qvtest::QvcoreDll())) {
        for (const char* runtime : {"_Unwind", "_ZNSt", "_ZSt", "__gxx"}) {
            EXPECT_NE(name.rfind(runtime, 0), 0u) << "of the runtime: " << name;
        }
        for (const char* part : qvtest::kInternalNameParts) {
            EXPECT_EQ(name.find(part), std::string::npos) << "an internal name: " << name;
        }
    }
}

TEST(Exports, TheDllImportsOnlySystemLibraries) {
    // The C runtime is msvcrt.dll here; a MinGW-w64 toolchain on the Universal C runtime
    // (MSYS2's UCRT64) links ucrtbase.dll or its api-ms-win-crt-* forwarders.
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL",   "GDI32.DLL",
                                          "MSVCRT.DLL",   "UCRTBASE.DLL", "ADVAPI32.DLL"};
    auto imports = qvtest::ImportedDlls(qvtest::QvcoreDll());
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports) {
        EXPECT_TRUE(system.count(dll) || dll.rfind("API-MS-WIN-", 0) == 0) << dll;
    }
}

} // namespace
