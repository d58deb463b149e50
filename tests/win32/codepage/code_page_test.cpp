// The checks of a process of a chosen ANSI code page, as GoogleTest cases (the MinGW
// flavour). Usage: code_page_test <code page> [GoogleTest options].
#include <gtest/gtest.h>

#define CP_CHECK(condition) EXPECT_TRUE(condition)
#include "code_page_checks.h"

#include "support/unhandled_exception.h"

#define QV_CODE_PAGE_TEST(name)                                                                    \
    TEST(CodePage, name) {                                                                         \
        qvcp::checks::name();                                                                      \
    }
QV_CODE_PAGE_CASES(QV_CODE_PAGE_TEST)

int main(int argc, char** argv) {
    qvtest::EndOnUnhandledException();
    testing::InitGoogleTest(&argc, argv);
    qvcp::checks::Asked() = qvcp::AskedCodePage(argc, argv);
    return RUN_ALL_TESTS();
}
