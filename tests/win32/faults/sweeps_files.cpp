// The file-name services, function loading and the UNC conversion (its first use in
// child processes).
#include "faults.h"

#include <qvcore/files.h>

#include <string.h>

namespace qvfaults {

namespace {

// A file of the test's, spelt differently from how the callers name it.
struct TestFile {
    char directory[MAX_PATH];
    char stored[MAX_PATH]; // ...\qvfaults-<pid>\Mixed Case.TXT, as the file system has it
    char asked[MAX_PATH];  // ...\qvfaults-<pid>\mixed case.txt

    TestFile() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        wsprintfA(directory, "%sqvfaults-%lu", temp, GetCurrentProcessId());
        CreateDirectoryA(directory, nullptr);
        wsprintfA(stored, "%s\\Mixed Case.TXT", directory);
        wsprintfA(asked, "%s\\mixed case.txt", directory);
        HANDLE file = CreateFileA(stored, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(file);
    }
    ~TestFile() {
        DeleteFileA(stored);
        RemoveDirectoryA(directory);
    }
};

// A failed search finds nothing; a failed close of the search changes no answer and
// leaves only that search open.
struct FileNamesSweep {
    const TestFile* file;
    bool exists, found;
    WIN32_FIND_DATAA data;
    char path[MAX_PATH];

    void Prepare() {
        memset(&data, 0, sizeof data);
        lstrcpyA(path, file->asked);
    }
    void Run() {
        exists = FileExists(file->asked);
        found = FindFileInfo(file->asked, &data);
        RealityCheckFileName(path, sizeof path);
    }
    void Check(const FaultRun& r, Expect&) {
        // The three searches in turn: FindFirstFileA 1, 2, 3.
        const bool missed[3] = {r.Failed("FindFirstFileA") && r.n == 1,
                                r.Failed("FindFirstFileA") && r.n == 2,
                                r.Failed("FindFirstFileA") && r.n == 3};
        QVF_CHECK(exists == !missed[0]);
        QVF_CHECK(found == !missed[1]);
        QVF_CHECK(missed[1] || Equal(data.cFileName, "Mixed Case.TXT"));
        QVF_CHECK(Equal(path, missed[2] ? file->asked : file->stored));
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() {}
};

// All or nothing: on any failure the module slot stays empty, the caller's slots are as
// the caller left them and the library is not loaded; the loader's last error stays.
struct LoadFunctionsSweep {
    bool callerSlot = false; // the second slot is the caller's before the call
    HMODULE module;
    FARPROC functions[3];
    bool loaded;
    FARPROC real[3];

    void Prepare() {
        QVF_CHECK(GetModuleHandleA("msimg32.dll") == nullptr);
        module = nullptr;
        functions[0] = functions[1] = functions[2] = nullptr;
        if (callerSlot) {
            functions[1] = reinterpret_cast<FARPROC>(&CallerFunction);
        }
    }
    static void CallerFunction() {}
    void Run() {
        static const char* const names[] = {"AlphaBlend", "GradientFill", "TransparentBlt",
                                            nullptr};
        loaded = LoadDLLFunctions("msimg32.dll", &module, names, functions);
    }
    void Check(const FaultRun& r, Expect& expect) {
        FARPROC caller = callerSlot ? reinterpret_cast<FARPROC>(&CallerFunction) : nullptr;
        QVF_CHECK(loaded == !r.faulted);
        if (loaded) {
            HMODULE library = GetModuleHandleA("msimg32.dll");
            QVF_CHECK(module != nullptr && module == library);
            const char* const names[] = {"AlphaBlend", "GradientFill", "TransparentBlt"};
            for (int i = 0; i < 3; ++i) {
                FARPROC expected =
                    i == 1 && callerSlot ? caller : GetProcAddress(library, names[i]);
                QVF_CHECK(functions[i] == expected);
            }
            expect.Own(Kind::Module, reinterpret_cast<uintptr_t>(module));
        } else {
            QVF_CHECK(module == nullptr);
            QVF_CHECK(functions[0] == nullptr && functions[1] == caller && functions[2] == nullptr);
            QVF_CHECK(GetModuleHandleA("msimg32.dll") == nullptr);
            QVF_CHECK(r.lastError ==
                      (r.Failed("LoadLibraryA") ? ERROR_MOD_NOT_FOUND : ERROR_PROC_NOT_FOUND));
        }
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() {
        if (module != nullptr) {
            FreeLibrary(module);
            module = nullptr;
        }
    }
};

// This computer's administrative-share name for a path on a local drive.
void ShareName(char* name, const char* path) {
    char computer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof computer;
    GetComputerNameA(computer, &size);
    wsprintfA(name, "\\\\%s\\%c$\\%s", computer, path[0], path + 3);
}

constexpr char kLocalPath[] = "C:\\dir\\file.txt";

// A conversion once the provider is ready (made ready unarmed before the first run):
// the share name, or false with the empty string; 8 only when the working buffer fails.
struct UncSweep {
    const char* path = kLocalPath;
    char output[64];
    bool converted;

    void Prepare() {
        char warm[64];
        ConvertDOSFilenameToUNCFilename(kLocalPath, warm, sizeof warm);
        memset(output, 'P', sizeof output);
    }
    void Run() { converted = ConvertDOSFilenameToUNCFilename(path, output, sizeof output); }
    void Check(const FaultRun& r, Expect&) {
        char expected[128];
        if (path[0] == '\\') {
            lstrcpyA(expected, path);
            QVF_CHECK(!r.faulted);
        } else {
            ShareName(expected, path);
        }
        QVF_CHECK(converted == !r.faulted);
        QVF_CHECK(Equal(output, converted ? expected : ""));
        if (r.Failed("malloc")) {
            QVF_CHECK(r.SetOnlyOutOfMemory() && r.lastError == ERROR_NOT_ENOUGH_MEMORY);
        } else {
            QVF_CHECK(r.setErrorCount == 0);
        }
    }
    void Release() {}
};

// ---- the first conversion of a process ----------------------------------------------------

char gFirstOutput[64];
bool gFirstConverted;

void RunFirstConversion() {
    memset(gFirstOutput, 'P', sizeof gFirstOutput);
    gFirstConverted =
        ConvertDOSFilenameToUNCFilename(kLocalPath, gFirstOutput, sizeof gFirstOutput);
}

// While the provider cannot be made ready the output is untouched and nothing stays
// loaded; once it is ready it stays loaded, whatever fails after. A later conversion
// tries again and succeeds.
void CheckFirstConversion(const FaultRun& r, Expect& expect) {
    const bool notReady =
        r.Failed("GetSystemDirectoryA") || r.Failed("LoadLibraryExA") || r.Failed("GetProcAddress");
    char expected[128];
    ShareName(expected, kLocalPath);
    QVF_CHECK(gFirstConverted == !r.faulted);
    if (notReady) {
        bool untouched = true;
        for (char c : gFirstOutput) {
            untouched = untouched && c == 'P';
        }
        QVF_CHECK(untouched);
        QVF_CHECK(GetModuleHandleA("mpr.dll") == nullptr);
    } else {
        QVF_CHECK(Equal(gFirstOutput, gFirstConverted ? expected : ""));
        QVF_CHECK(GetModuleHandleA("mpr.dll") != nullptr);
    }
    if (r.Failed("malloc")) {
        QVF_CHECK(r.SetOnlyOutOfMemory() && r.lastError == ERROR_NOT_ENOUGH_MEMORY);
    } else {
        QVF_CHECK(r.setErrorCount == 0);
    }

    char again[64];
    QVF_CHECK(ConvertDOSFilenameToUNCFilename(kLocalPath, again, sizeof again));
    QVF_CHECK(Equal(again, expected));
    // The library keeps the provider loaded until it is unloaded itself.
    expect.Own(Kind::Module, reinterpret_cast<uintptr_t>(GetModuleHandleA("mpr.dll")));
}

const FirstUse kFirstConversion = {"unc-first-use",
                                   "ConvertDOSFilenameToUNCFilename, the first of a process",
                                   RunFirstConversion, CheckFirstConversion};

} // namespace

void SweepFiles() {
    TestFile file;
    FileNamesSweep names;
    names.file = &file;
    Sweep("FileExists, FindFileInfo, RealityCheckFileName", names);

    LoadFunctionsSweep load;
    Sweep("LoadDLLFunctions, three names", load);
    LoadFunctionsSweep loadWithCallerSlot;
    loadWithCallerSlot.callerSlot = true;
    Sweep("LoadDLLFunctions, three names, the second slot the caller's", loadWithCallerSlot);

    SweepInChildren(kFirstConversion);
    UncSweep local;
    Sweep("ConvertDOSFilenameToUNCFilename, a local drive", local);
    UncSweep unc;
    unc.path = "\\\\server\\share\\x.txt";
    Sweep("ConvertDOSFilenameToUNCFilename, a UNC path", unc);
}

const FirstUse& FirstConversion() {
    return kFirstConversion;
}

} // namespace qvfaults
