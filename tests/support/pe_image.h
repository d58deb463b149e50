// Reads the export and import tables of a module loaded in this process.
#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace qvtest {

inline const IMAGE_NT_HEADERS* NtHeaders(HMODULE module) {
    auto base = reinterpret_cast<const BYTE*>(module);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    return reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
}

// Every name in the module's export name table.
inline std::set<std::string> ExportedNames(HMODULE module) {
    std::set<std::string> names;
    auto base = reinterpret_cast<const BYTE*>(module);
    const auto& dir = NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (dir.VirtualAddress == 0) {
        return names;
    }
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    }
    return names;
}

// The names of the DLLs the module imports from, in upper case.
inline std::set<std::string> ImportedDlls(HMODULE module) {
    std::set<std::string> dlls;
    auto base = reinterpret_cast<const BYTE*>(module);
    const auto& dir = NtHeaders(module)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) {
        return dlls;
    }
    for (auto imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         imp->Name != 0; ++imp) {
        std::string name = reinterpret_cast<const char*>(base + imp->Name);
        for (char& c : name) {
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        dlls.insert(name);
    }
    return dlls;
}

// The DLL under test, loaded by the test program.
inline HMODULE QvcoreDll() {
    return GetModuleHandleA("qvcore.dll");
}

} // namespace qvtest
