/*
 * Checks the dialog functions' export names from both sides: the public ones must be present,
 * plain or mangled, and the helpers' names must appear in no export.
 */
#include "support/exports.h"

namespace {

TEST(DialogsExports, PlainNames) {
    qvtest::ExpectExports({"SimpleDialog"});
}

TEST(DialogsExports, NamesWithTheirParameterTypes) {
    // The three WriteDialogItemTemplate overloads differ only in their endings. C1 and C2 are the
    // complete and base object constructors, D1 and D2 the destructors.
    qvtest::ExpectExports({
        "_Z19WriteDialogTemplatePtmiiiiiPKwiS1_",
        "_Z23WriteDialogItemTemplatePtmiiiiiPKwS1_t",
        "_Z23WriteDialogItemTemplatePtmiiiiiPKwS1_",
        "_Z23WriteDialogItemTemplatePtmiiiiiPKwt",
        "_ZN17DisableAllWindowsC1Ev",
        "_ZN17DisableAllWindowsC2Ev",
        "_ZN17DisableAllWindowsD1Ev",
        "_ZN17DisableAllWindowsD2Ev",
        "_ZN17DisableAllWindowsaSERKS_",
        "_ZN17DisableAllWindows7DisableEP6HWND__S1_",
        "_ZN17DisableAllWindows6EnableEv",
        "_ZN17DisableAllWindows13DisableWindowEP6HWND__",
    });
}

TEST(DialogsExports, TheInternalsAreNotExported) {
    for (const std::string& name : qvtest::ExportedNames(qvtest::QvcoreDll())) {
        // A substring search also finds a helper inside a mangled name, while the exported
        // SimpleDialog matches none of these longer names.
        EXPECT_EQ(name.find("Enumeration"), std::string::npos) << name;
        EXPECT_EQ(name.find("SimpleDialogProc"), std::string::npos) << name;
        EXPECT_EQ(name.find("SimpleDialogState"), std::string::npos) << name;
        EXPECT_EQ(name.find("MeasureDialogText"), std::string::npos) << name;
        EXPECT_EQ(name.find("SpreadPosition"), std::string::npos) << name;
    }
}

} // namespace
