// The hardening of the DLLs on the real loader, in either flavour's ABI:
//   secrets  the value each stack check compares with (the Visual C++ flavour's cookie,
//            found through the load configuration; the MinGW flavour's guard, at the
//            address the build found in the DLL's symbols) is not 0 and differs between
//            two processes;
//   overrun  a frame of a DLL built as qvcore.dll is, overrun, ends the process with
//            STATUS_STACK_BUFFER_OVERRUN and never returns; within its buffer it returns.
// The checks run in child processes of this program ("secret", "copy N"). Exit code 0
// passes.
#include "support/pe_image.h"
#include "support/program_checks.h"
#include "support/unhandled_exception.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_MSC_VER) && !defined(__MINGW32__)
#define QV_MSVC_FLAVOUR 1
#include "platform/win32/msvc/security_cookie.h"
extern "C" uintptr_t __security_cookie;
#else
#define QV_MSVC_FLAVOUR 0
#include "stack_guard_rva.h" // QV_STACK_GUARD_RVA, found by the build
#endif

namespace {

constexpr DWORD kStackBufferOverrun = 0xC0000409;
constexpr uintptr_t kDefaultCookie = 0x00002B992DDFA232;

// ---- in the child ------------------------------------------------------------------------

// The value the module's stack checks compare with, or 0 when it has none.
uintptr_t SecretOf(HMODULE module) {
    const IMAGE_NT_HEADERS* nt = qvtest::NtHeaders(module);
    uintptr_t base = reinterpret_cast<uintptr_t>(module);
#if QV_MSVC_FLAVOUR
    auto config =
        qvtest::Directory<IMAGE_LOAD_CONFIG_DIRECTORY64>(module, IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
    uintptr_t address = config != nullptr ? config->SecurityCookie : 0;
#else
    uintptr_t address = base + QV_STACK_GUARD_RVA;
#endif
    if (address < base || address + sizeof(uintptr_t) > base + nt->OptionalHeader.SizeOfImage) {
        std::fprintf(stderr, "the secret's address %p lies outside the module\n",
                     reinterpret_cast<void*>(address));
        return 0;
    }
    return *reinterpret_cast<const uintptr_t*>(address);
}

#if QV_MSVC_FLAVOUR
// The value the runtime layer gives when no loader has set one (Wine's loader, as
// Windows', sets the cookie of each module that names it, so the layer's own choice is
// otherwise never made here): the cookie is put back at its default and set again, then
// restored for the frames that are live. Not protected, so no frame of its own is checked
// against the changed cookie.
__attribute__((no_stack_protector)) uintptr_t RuntimeLayerCookie() {
    uintptr_t kept = __security_cookie;
    __security_cookie = kDefaultCookie;
    qv::msvc::InitSecurityCookie();
    uintptr_t chosen = __security_cookie;
    __security_cookie = kept;
    return chosen;
}
#endif

int PrintSecrets() {
    HMODULE dll = LoadLibraryA("qvcore.dll");
    if (dll == nullptr) {
        std::fprintf(stderr, "LoadLibrary qvcore.dll: error %lu\n", GetLastError());
        return 1;
    }
    std::printf("qvcore.dll %llx\n", static_cast<unsigned long long>(SecretOf(dll)));
#if QV_MSVC_FLAVOUR
    std::printf("program %llx\n",
                static_cast<unsigned long long>(SecretOf(GetModuleHandleA(nullptr))));
    std::printf("runtime-layer %llx\n", static_cast<unsigned long long>(RuntimeLayerCookie()));
#endif
    return 0;
}

int Copy(std::size_t length) {
    HMODULE probe = LoadLibraryA("overrun_probe.dll");
    auto copy = probe != nullptr
                    ? reinterpret_cast<int (*)(const char*, std::size_t)>(
                          reinterpret_cast<void*>(GetProcAddress(probe, "CopyIntoFrame")))
                    : nullptr;
    if (copy == nullptr) {
        std::fprintf(stderr, "overrun_probe.dll CopyIntoFrame: error %lu\n", GetLastError());
        return 1;
    }
    static char text[512];
    std::memset(text, 'A', sizeof text);
    std::printf("calling\n");
    std::fflush(stdout);
    int sum = copy(text, length);
    std::printf("returned %d\n", sum);
    return 0;
}

// ---- in the parent -----------------------------------------------------------------------

struct Child {
    DWORD code = 99;
    char output[1024] = {};
};

// Runs this program with `arguments`, its standard output read through a pipe.
void Run(const char* arguments, Child& child) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    char commandLine[MAX_PATH + 64];
    std::snprintf(commandLine, sizeof commandLine, "\"%s\" %s", program, arguments);
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        return;
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(program, commandLine, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                  &startup, &process);
    CloseHandle(writeEnd);
    if (started) {
        DWORD used = 0;
        DWORD got = 0;
        while (
            used < sizeof child.output - 1 &&
            ReadFile(readEnd, child.output + used, sizeof child.output - 1 - used, &got, nullptr) &&
            got > 0) {
            used += got;
        }
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &child.code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(readEnd);
    std::printf("[%s] exit 0x%lx: %s", arguments, child.code, child.output);
}

// The hexadecimal value after "name " at the start of a line of a child's output, or 0.
uintptr_t ValueAfter(const char* output, const char* name) {
    std::size_t length = std::strlen(name);
    for (const char* line = output; *line != '\0';) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ' ') {
            return std::strtoull(line + length + 1, nullptr, 16);
        }
        const char* next = std::strchr(line, '\n');
        line = next != nullptr ? next + 1 : line + std::strlen(line);
    }
    return 0;
}

void CheckSecrets() {
    Child first;
    Child second;
    Run("secret", first);
    Run("secret", second);
    qvtest::Check(first.code == 0 && second.code == 0, "both children read their secrets");
#if QV_MSVC_FLAVOUR
    const char* const names[] = {"qvcore.dll", "program", "runtime-layer"};
#else
    const char* const names[] = {"qvcore.dll"};
#endif
    for (const char* name : names) {
        uintptr_t a = ValueAfter(first.output, name);
        uintptr_t b = ValueAfter(second.output, name);
        std::printf("%s: %llx, %llx\n", name, static_cast<unsigned long long>(a),
                    static_cast<unsigned long long>(b));
        qvtest::Check(a != 0 && b != 0, "the secret is set");
        qvtest::Check(a != b, "the secret differs between two processes");
#if QV_MSVC_FLAVOUR
        qvtest::Check(a != kDefaultCookie && b != kDefaultCookie, "not the default cookie");
        qvtest::Check((a >> 48) == 0 && (b >> 48) == 0, "the cookie's top 16 bits clear");
#endif
    }
}

void CheckOverrun() {
    Child within;
    Run("copy 16", within);
    qvtest::Check(within.code == 0 && std::strstr(within.output, "returned 1040") != nullptr,
                  "16 bytes fit: the function returns its sum");
    Child beyond;
    Run("copy 200", beyond);
    qvtest::Check(beyond.code == kStackBufferOverrun, "200 bytes end the process with 0xC0000409");
    qvtest::Check(std::strstr(beyond.output, "calling") != nullptr, "the overrun was reached");
    qvtest::Check(std::strstr(beyond.output, "returned") == nullptr,
                  "the overrun frame never returned");
}

} // namespace

int main(int argc, char** argv) {
    qvtest::EndOnUnhandledException();
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "secret") == 0) {
        return PrintSecrets();
    }
    if (std::strcmp(mode, "copy") == 0 && argc > 2) {
        return Copy(std::strtoul(argv[2], nullptr, 10));
    }
    if (std::strcmp(mode, "secrets") == 0) {
        CheckSecrets();
        return qvtest::Finish("hardening secrets");
    }
    if (std::strcmp(mode, "overrun") == 0) {
        CheckOverrun();
        return qvtest::Finish("hardening overrun");
    }
    std::fprintf(stderr, "usage: hardening_test secrets|overrun\n");
    return 2;
}
