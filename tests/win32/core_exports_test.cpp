/*
 * Expects some functions exported under plain names and the error functions under mangled ones,
 * where a changed parameter type would change the name.
 */
#include "support/exports.h"

namespace {

TEST(CoreExports, PlainNames) {
    qvtest::ExpectExports({"OSEqualWin162", "OSEqualChicago2", "OSEqualNT2", "OSSupportsAVI",
                           "IsWin95Shell", "AllocMemory", "FreeMemory", "ReallocMemory",
                           "AllocString"});
}

TEST(CoreExports, NamesWithTheirParameterTypes) {
    qvtest::ExpectExports(
        {"_Z10XPGetErrorl", "_Z13XPGetSysError7XPError", "_Z16XPGetErrorStringl"});
}

} // namespace
