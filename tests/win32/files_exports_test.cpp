/*
 * Hands the export names of the file functions to the shared check, eight plain and two mangled.
 */
#include "support/exports.h"

namespace {

TEST(FilesExports, PlainNames) {
    qvtest::ExpectExports({"strnzcpy", "strins", "substr", "remstring", "FileExists",
                           "FindFileInfo", "RealityCheckFileName", "LoadDLLFunctions"});
}

TEST(FilesExports, NamesWithTheirParameterTypes) {
    // In these mangled names PKc is const char*, Pc is char* and y is unsigned long long, the
    // 64-bit size_t.
    qvtest::ExpectExports({"_Z9IsPathUNCPKc", "_Z31ConvertDOSFilenameToUNCFilenamePKcPcy"});
}

} // namespace
