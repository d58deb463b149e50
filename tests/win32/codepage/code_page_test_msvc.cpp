// The checks of a process of a chosen ANSI code page, as a plain program (the Visual C++
// flavour). Usage: code_page_test <code page>; exit code 0 when every check held.
#include "msvc/support/check.h"

#define CP_CHECK(condition) QV_CHECK(condition)
#include "code_page_checks.h"

int main(int argc, char** argv) {
    qvmsvc::StartTest();
    qvcp::checks::Asked() = qvcp::AskedCodePage(argc, argv);
#define QV_CODE_PAGE_RUN(name) qvcp::checks::name();
    QV_CODE_PAGE_CASES(QV_CODE_PAGE_RUN)
#undef QV_CODE_PAGE_RUN
    char name[40];
    std::snprintf(name, sizeof name, "code_page_test cp%u", qvcp::checks::Asked());
    return qvmsvc::EndTest(name);
}
