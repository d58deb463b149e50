// The DLL as a whole: nothing of the runtime exported, only system libraries imported.
// Each family's own test lists that family's exports.
#include <windows.h>

#include "support/pe_image.h"

#include <gtest/gtest.h>

namespace {

TEST(Exports, NothingOfTheRuntimeIsExported) {
    ASSERT_NE(qvtest::QvcoreDll(), nullptr);
    for (const std::string& name : qvtest::ExportedNames(qvtest::QvcoreDll())) {
        EXPECT_NE(name.rfind("_Unwind", 0), 0u) << name;
        EXPECT_NE(name.rfind("_ZNSt", 0), 0u) << name;
        EXPECT_NE(name.rfind("_ZSt", 0), 0u) << name;
        EXPECT_NE(name.rfind("__gxx", 0), 0u) << name;
    }
}

TEST(Exports, TheDllImportsOnlySystemLibraries) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL",
                                          "ADVAPI32.DLL"};
    auto imports = qvtest::ImportedDlls(qvtest::QvcoreDll());
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports) {
        EXPECT_TRUE(system.count(dll) || dll.rfind("API-MS-WIN-", 0) == 0) << dll;
    }
}

} // namespace
