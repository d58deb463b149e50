// Test main of the Windows tests. MinGW's GoogleTest does not catch SEH exceptions, and
// under Wine a process that dies of one may still exit with 0: report the exception
// and end with a non-zero code instead.
#include <windows.h>

#include <gmock/gmock.h>

#include <cstdio>

namespace {

LONG WINAPI OnUnhandled(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n",
                 info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char** argv) {
    SetUnhandledExceptionFilter(OnUnhandled);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
