// The import address table of the loaded qvcore.dll: read entry by entry, held to the
// table of imports, and pointed at the wrappers.
#include "counting.h"

namespace qvfaults {

namespace {

bool SameDll(const char* a, const char* b) {
    return a != nullptr && b != nullptr && lstrcmpiA(a, b) == 0;
}

const BYTE* DllBase() {
    return reinterpret_cast<const BYTE*>(GetModuleHandleA("qvcore.dll"));
}

// Calls back for each import of the DLL, as its import directory lists them: the DLL's
// name, the function's name, its slot in the import address table.
template <typename Visit>
int ForEachImport(Visit visit) {
    const BYTE* base = DllBase();
    if (base == nullptr) {
        return -1;
    }
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    int count = 0;
    if (dir.VirtualAddress == 0) {
        return 0;
    }
    for (auto desc = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         desc->Name != 0; ++desc) {
        const char* dll = reinterpret_cast<const char*>(base + desc->Name);
        DWORD lookup = desc->OriginalFirstThunk != 0 ? desc->OriginalFirstThunk : desc->FirstThunk;
        auto names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
        auto slots =
            reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<BYTE*>(base) + desc->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            const char* name = "(by ordinal)";
            if (!IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                auto byName =
                    reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
                name = reinterpret_cast<const char*>(byName->Name);
            }
            visit(dll, name, reinterpret_cast<void**>(&slots->u1.Function));
            ++count;
        }
    }
    return count;
}

} // namespace

bool PatchImports() {
    bool known = true;
    ForEachImport([&](const char* dll, const char* name, void** slot) {
        int id = IdOf(name);
        if (id < 0 || !SameDll(kSpecs[id].dll, dll)) {
            Print("qvcore.dll imports %s!%s, which the sweeps do not know\n", dll, name);
            known = false;
            return;
        }
        RealSlot(static_cast<Id>(id)) = *slot;
        if (kWrappers[id] == nullptr) {
            return;
        }
        DWORD old = 0;
        if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) {
            Print("cannot patch %s!%s\n", dll, name);
            known = false;
            return;
        }
        *slot = kWrappers[id];
        VirtualProtect(slot, sizeof *slot, old, &old);
    });
    return known && DllBase() != nullptr;
}

bool CheckImports() {
    const char* dlls[256];
    const char* functions[256];
    int n = 0;
    ForEachImport([&](const char* dll, const char* name, void**) {
        if (n < 256) {
            dlls[n] = dll;
            functions[n] = name;
        }
        ++n;
    });
    QVF_CHECK(n > 0 && n <= 256);
    if (n <= 0 || n > 256) {
        return false;
    }
    const int failures = Failures();
    // Every import is one of the table's, of its DLL, and imported once.
    for (int i = 0; i < n; ++i) {
        int id = IdOf(functions[i]);
        SetContext("the import %s!%s", dlls[i], functions[i]);
        QVF_CHECK(id >= 0 && SameDll(kSpecs[id].dll, dlls[i]));
        for (int j = 0; j < i; ++j) {
            QVF_CHECK(!Equal(functions[i], functions[j]));
        }
    }
    // Every import of the table is imported.
    int perDll[4] = {};
    const char* const dllNames[4] = {"KERNEL32.dll", "USER32.dll", "GDI32.dll", QVF_RUNTIME_DLL};
    for (int id = 0; id < kImportCount; ++id) {
        if (kSpecs[id].dll == nullptr) {
            continue;
        }
        bool found = false;
        for (int i = 0; i < n && !found; ++i) {
            found = Equal(functions[i], kSpecs[id].name) && SameDll(dlls[i], kSpecs[id].dll);
        }
        SetContext("the table's %s!%s", kSpecs[id].dll, kSpecs[id].name);
        QVF_CHECK(found);
        for (int d = 0; d < 4; ++d) {
            perDll[d] += SameDll(kSpecs[id].dll, dllNames[d]) ? 1 : 0;
        }
    }
    SetContext("");
    Print("imports: qvcore.dll imports exactly the %d functions of the table: %s %d, %s %d, "
          "%s %d, %s %d\n",
          n, dllNames[0], perDll[0], dllNames[1], perDll[1], dllNames[2], perDll[2], dllNames[3],
          perDll[3]);
    return Failures() == failures;
}

} // namespace qvfaults
