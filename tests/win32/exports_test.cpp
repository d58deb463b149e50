// The DLL's interface as a whole: every plain export of the interface unmangled, the
// free functions that carry their parameter types in their C++ form, the timers' class
// data exported as data, nothing of the runtime exported, only system libraries imported.
// Each family's own test lists its class members.
#include <windows.h>

#include "support/exports.h"
#include "support/pe_image.h"

#include <gtest/gtest.h>

namespace {

TEST(Interface, EveryPlainExportUnmangled) {
    qvtest::ExpectExports({
        // node lists
        "NewList",
        "AddHead",
        "AddTail",
        "RemHead",
        "RemTail",
        "Insert",
        "Remove",
        "FindNode",
        "GetNodePtr",
        "NodeNumber",
        "NumNodes",
        // memory
        "AllocMemory",
        "FreeMemory",
        "ReallocMemory",
        "AllocString",
        "AllocTracker",
        "AllocTrackerA",
        "AllocMemoryTracked",
        "FreeMemoryTracked",
        "FreeTracker",
        // strings
        "strnzcpy",
        "strins",
        "substr",
        "remstring",
        // version queries
        "OSEqualChicago2",
        "OSEqualWin162",
        "OSEqualNT2",
        "OSSupportsAVI",
        "IsWin95Shell",
        // files, loading, bitmaps, the message dialog
        "FileExists",
        "FindFileInfo",
        "RealityCheckFileName",
        "LoadDLLFunctions",
        "CopyWindowToDIB",
        "SaveDIB",
        "DestroyDIB",
        "SimpleDialog",
    });
}

TEST(Interface, FreeFunctionsWithTheirParameterTypes) {
    qvtest::ExpectExports({
        "_Z10XPGetErrorl",
        "_Z13XPGetSysError7XPError",
        "_Z16XPGetErrorStringl",
        "_Z16XPGetCurrentTimev",
        "_Z9IsPathUNCPKc",
        "_Z31ConvertDOSFilenameToUNCFilenamePKcPcy",
        "_Z19WriteDialogTemplatePtmiiiiiPKwiS1_",
        "_Z23WriteDialogItemTemplatePtmiiiiiPKwS1_t",
        "_Z23WriteDialogItemTemplatePtmiiiiiPKwS1_",
        "_Z23WriteDialogItemTemplatePtmiiiiiPKwt",
    });
}

// The section that holds an export's address.
const IMAGE_SECTION_HEADER* SectionOf(HMODULE dll, const void* address) {
    auto rva =
        static_cast<DWORD>(static_cast<const BYTE*>(address) - reinterpret_cast<const BYTE*>(dll));
    const IMAGE_NT_HEADERS* nt = qvtest::NtHeaders(dll);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (rva >= section->VirtualAddress &&
            rva < section->VirtualAddress + section->Misc.VirtualSize) {
            return section;
        }
    }
    return nullptr;
}

TEST(Interface, TimerClassDataIsExportedAsData) {
    HMODULE dll = qvtest::QvcoreDll();
    for (const char* name : {"_ZN7XPTimer7mIndentE", "_ZN7XPTimer6mLevelE"}) {
        auto address = reinterpret_cast<const void*>(GetProcAddress(dll, name));
        ASSERT_NE(address, nullptr) << name;
        const IMAGE_SECTION_HEADER* section = SectionOf(dll, address);
        ASSERT_NE(section, nullptr) << name;
        EXPECT_FALSE(section->Characteristics & IMAGE_SCN_MEM_EXECUTE) << name << " is code";
        EXPECT_TRUE(section->Characteristics & IMAGE_SCN_MEM_WRITE) << name << " is not data";
    }
}

TEST(Interface, NothingOfTheRuntimeIsExported) {
    ASSERT_NE(qvtest::QvcoreDll(), nullptr);
    for (const std::string& name : qvtest::ExportedNames(qvtest::QvcoreDll())) {
        EXPECT_NE(name.rfind("_Unwind", 0), 0u) << name;
        EXPECT_NE(name.rfind("_ZNSt", 0), 0u) << name;
        EXPECT_NE(name.rfind("_ZSt", 0), 0u) << name;
        EXPECT_NE(name.rfind("__gxx", 0), 0u) << name;
        EXPECT_NE(name.rfind("_ZN2qv", 0), 0u) << "an internal name: " << name;
    }
}

TEST(Interface, TheDllImportsOnlySystemLibraries) {
    const std::set<std::string> system = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL",
                                          "ADVAPI32.DLL"};
    auto imports = qvtest::ImportedDlls(qvtest::QvcoreDll());
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports) {
        EXPECT_TRUE(system.count(dll) || dll.rfind("API-MS-WIN-", 0) == 0) << dll;
    }
}

} // namespace
