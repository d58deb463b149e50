// A copy of "mpr.dll" planted beside the host must not become the network provider.
// The test copies itself and qvcore.dll into a folder of its own, plants a library
// named mpr.dll there (a copy of qvcore.dll, which lacks the provider's function), and
// runs the copy twice: once to show that a bare-name load does pick the planted file in
// this environment (Wine is told to prefer native libraries for mpr), once to show that
// a conversion still gets the provider from the system directory. Exit code 0 passes.
#include "support/win32_program.h"

#include <cstdio>
#include <cstring>
#include <string>

using qvtest::Check;

namespace {

std::string DirectoryOf(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

std::string ModulePath(HMODULE module) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(module, path, MAX_PATH);
    return std::string(path, n);
}

bool SamePath(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Child: where a bare-name load of mpr.dll comes from. 0 when it is the planted copy.
int ChildBare() {
    HMODULE mpr = LoadLibraryA("mpr.dll");
    if (mpr == nullptr) {
        std::fprintf(stderr, "bare load failed: %lu\n", GetLastError());
        return 1;
    }
    std::string loaded = ModulePath(mpr);
    std::printf("bare load: %s\n", loaded.c_str());
    return SamePath(DirectoryOf(loaded), DirectoryOf(ModulePath(nullptr))) ? 0 : 2;
}

// Child: a conversion through the copy of qvcore.dll beside it. 0 when it succeeds with
// the provider from the system directory.
int ChildConvert() {
    HMODULE dll = LoadLibraryA("qvcore.dll");
    if (dll == nullptr) {
        return 1;
    }
    auto convert = qvtest::Function<bool (*)(const char*, char*, size_t)>(
        dll, "_Z31ConvertDOSFilenameToUNCFilenamePKcPcy");
    char out[MAX_PATH];
    if (convert == nullptr || !convert("C:\\windows", out, sizeof out)) {
        std::fprintf(stderr, "the conversion failed\n");
        return 3;
    }
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    std::string loaded = ModulePath(GetModuleHandleA("mpr.dll"));
    std::printf("provider: %s\n", loaded.c_str());
    return SamePath(loaded, std::string(system) + "\\mpr.dll") ? 0 : 4;
}

DWORD Run(const std::string& exe, const char* mode) {
    std::string command = "\"" + exe + "\" " + mode;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        DirectoryOf(exe).c_str(), &startup, &process)) {
        std::fprintf(stderr, "CreateProcess: %lu\n", GetLastError());
        return 100;
    }
    DWORD code = 101;
    if (WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 102);
        WaitForSingleObject(process.hProcess, 5000);
    }
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    qvtest::EndOnUnhandledException();
    if (argc > 1 && std::strcmp(argv[1], "bare") == 0) {
        return ChildBare();
    }
    if (argc > 1 && std::strcmp(argv[1], "convert") == 0) {
        return ChildConvert();
    }

    std::string self = ModulePath(nullptr);
    std::string dll = DirectoryOf(self) + "\\qvcore.dll";
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string folder = std::string(temp) + "QvPlanted-" + std::to_string(GetCurrentProcessId());
    std::string exe = folder + "\\host.exe";
    std::string files[] = {exe, folder + "\\qvcore.dll", folder + "\\mpr.dll"};

    Check(CreateDirectoryA(folder.c_str(), nullptr) != 0, "a folder of its own");
    Check(CopyFileA(self.c_str(), files[0].c_str(), TRUE) != 0, "copy the host");
    Check(CopyFileA(dll.c_str(), files[1].c_str(), TRUE) != 0, "copy qvcore.dll");
    Check(CopyFileA(dll.c_str(), files[2].c_str(), TRUE) != 0, "plant mpr.dll");

    // Wine loads its own mpr unless told to prefer a native one; Windows ignores this.
    char overrides[1024] = "";
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    std::string preferNative = std::string(overrides) + (overrides[0] ? ";" : "") + "mpr=n,b";
    SetEnvironmentVariableA("WINEDLLOVERRIDES", preferNative.c_str());

    if (qvtest::Failures() == 0) {
        Check(Run(exe, "bare") == 0, "a bare-name load picks the planted copy (the test can see)");
        Check(Run(exe, "convert") == 0, "the conversion takes the provider from the system");
    }

    for (const std::string& file : files) {
        DeleteFileA(file.c_str());
    }
    RemoveDirectoryA(folder.c_str());
    return qvtest::Finish("files_planted_provider");
}
