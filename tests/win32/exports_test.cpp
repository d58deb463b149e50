// The DLL's interface as a whole: its export table and what it imports.
#include <windows.h>

#include "support/pe_image.h"

#include <gtest/gtest.h>

namespace {

HMODULE Dll() {
    return GetModuleHandleA("qvcore.dll");
}

// Plain exports: undecorated names that any host, MSVC's included, can link to.
const char* const kPlainNames[] = {
    "AllocMemory",     "FreeMemory", "ReallocMemory", "AllocString",  "OSEqualWin162",
    "OSEqualChicago2", "OSEqualNT2", "OSSupportsAVI", "IsWin95Shell",
};

// Exports whose names carry their parameter types (GCC's C++ names).
const char* const kTypedNames[] = {
    "_Z10XPGetErrorl",
    "_Z13XPGetSysError7XPError",
    "_Z16XPGetErrorStringl",
};

TEST(Exports, PlainNamesAreThereUnmangled) {
    ASSERT_NE(Dll(), nullptr);
    auto names = qvtest::ExportedNames(Dll());
    for (const char* name : kPlainNames) {
        EXPECT_TRUE(names.count(name)) << name;
        EXPECT_NE(GetProcAddress(Dll(), name), nullptr) << name;
    }
}

TEST(Exports, TypedNamesAreThereInTheirCppForm) {
    auto names = qvtest::ExportedNames(Dll());
    for (const char* name : kTypedNames) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

TEST(Exports, NothingOfTheRuntimeIsExported) {
    for (const std::string& name : qvtest::ExportedNames(Dll())) {
        EXPECT_NE(name.rfind("_Unwind", 0), 0u) << name;
        EXPECT_NE(name.rfind("_ZNSt", 0), 0u) << name;
        EXPECT_NE(name.rfind("__gxx", 0), 0u) << name;
    }
}

TEST(Exports, TheDllImportsOnlySystemLibraries) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL",
                                          "ADVAPI32.DLL"};
    auto imports = qvtest::ImportedDlls(Dll());
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports) {
        EXPECT_TRUE(system.count(dll) || dll.rfind("API-MS-WIN-", 0) == 0) << dll;
    }
}

} // namespace
