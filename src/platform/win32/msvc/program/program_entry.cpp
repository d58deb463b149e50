// Only the runtime layer, in its program form: the entry point of a console program
// built in this ABI here (the tests, the demo, the consumers), in place of Microsoft's
// mainCRTStartup. Never part of the DLL.
#include <stdlib.h>

#include "../exit_table.h"
#include "../initializers.h"
#include "../security_cookie.h"

// The Universal C runtime's start-up calls, which MinGW's headers do not declare.
extern "C" {
void __cdecl _set_app_type(int type);
int __cdecl _configure_narrow_argv(int mode);
int __cdecl _initialize_narrow_environment();
}

namespace {

constexpr int kConsoleApp = 1;          // _crt_console_app
constexpr int kUnexpandedArguments = 1; // _crt_argv_unexpanded_arguments

} // namespace

// The program's main, whichever of its forms it has: its name is not decorated.
extern int ProgramMain(int argc, char** argv) __asm__("main");

// Not protected: it is live while the cookie changes.
extern "C" __attribute__((no_stack_protector)) int mainCRTStartup() {
    qv::msvc::InitSecurityCookie();
    _set_app_type(kConsoleApp);
    if (_configure_narrow_argv(kUnexpandedArguments) != 0 ||
        _initialize_narrow_environment() != 0 || !qv::msvc::RunCInitializers()) {
        exit(255);
    }
    qv::msvc::RunCxxInitializers();
    int code = ProgramMain(*__p___argc(), *__p___argv());
    qv::msvc::RunExitTable();
    // The runtime flushes its streams and ends the process.
    exit(code);
}
