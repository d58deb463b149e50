// MinGW's GoogleTest does not catch SEH exceptions, and under Wine a process that dies of
// one (an access violation, say) may still exit with 0: the Windows test and benchmark
// programs report the exception and end with 3 instead, without an error dialog.
#pragma once

#include <windows.h>

#include <cstdio>

namespace qvtest {

inline LONG WINAPI ReportAndEnd(EXCEPTION_POINTERS* info) {
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n",
                 info->ExceptionRecord->ExceptionCode, info->ExceptionRecord->ExceptionAddress);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

inline void EndOnUnhandledException() {
    SetUnhandledExceptionFilter(&ReportAndEnd);
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
}

} // namespace qvtest
