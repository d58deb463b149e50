// Reads the export and import tables and the sections of a module loaded in this process.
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

// What a relative address of the module points at.
template <typename T>
const T* AtRva(HMODULE module, DWORD rva) {
    return reinterpret_cast<const T*>(reinterpret_cast<const BYTE*>(module) + rva);
}

// The first record of one of the module's data directories, or null when it has none.
template <typename T>
const T* Directory(HMODULE module, int index) {
    DWORD rva = NtHeaders(module)->OptionalHeader.DataDirectory[index].VirtualAddress;
    return rva == 0 ? nullptr : AtRva<T>(module, rva);
}

// Every name in the module's export name table.
inline std::set<std::string> ExportedNames(HMODULE module) {
    std::set<std::string> names;
    auto exports = Directory<IMAGE_EXPORT_DIRECTORY>(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (exports == nullptr) {
        return names;
    }
    auto nameRvas = AtRva<DWORD>(module, exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        names.insert(AtRva<char>(module, nameRvas[i]));
    }
    return names;
}

// The names of the DLLs the module imports from, in upper case.
inline std::set<std::string> ImportedDlls(HMODULE module) {
    std::set<std::string> dlls;
    auto imp = Directory<IMAGE_IMPORT_DESCRIPTOR>(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    for (; imp != nullptr && imp->Name != 0; ++imp) {
        std::string name = AtRva<char>(module, imp->Name);
        for (char& c : name) {
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        dlls.insert(name);
    }
    return dlls;
}

// The section of the module that holds an address, or null.
inline const IMAGE_SECTION_HEADER* SectionOf(HMODULE module, const void* address) {
    auto rva = static_cast<DWORD>(static_cast<const BYTE*>(address) -
                                  reinterpret_cast<const BYTE*>(module));
    const IMAGE_NT_HEADERS* nt = NtHeaders(module);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (rva >= section->VirtualAddress &&
            rva < section->VirtualAddress + section->Misc.VirtualSize) {
            return section;
        }
    }
    return nullptr;
}

// A function the module exports, as its real type, or null. GetProcAddress answers a
// generic function pointer: through void* to the real type.
template <typename F>
F ExportedFunction(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The DLL under test, loaded by the test program.
inline HMODULE QvcoreDll() {
    return GetModuleHandleA("qvcore.dll");
}

} // namespace qvtest
