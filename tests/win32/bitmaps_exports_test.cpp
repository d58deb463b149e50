/*
 * Checks that three bitmap functions are exported under undecorated names.
 */
#include "support/exports.h"

namespace {

TEST(BitmapsExports, PlainNames) {
    qvtest::ExpectExports({"SaveDIB", "DestroyDIB", "CopyWindowToDIB"});
}

} // namespace
