// Reads a loaded module the way the loader and a Visual C++ host do: its import table
// (to point one import at a wrapper) and the RTTI locator before a vtable.
#pragma once

#include <windows.h>

#include <cstring>

namespace qvmsvc {

// Points `module`'s import of `function` from `dll` at `replacement`; returns the address
// it held, or null when the module has no such import.
inline void* PatchImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    auto base = reinterpret_cast<BYTE*>(module);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<const IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto imp = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
         imp->Name != 0; ++imp) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + imp->Name), dll) != 0) {
            continue;
        }
        auto names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imp->OriginalFirstThunk);
        auto slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            auto byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) {
                continue;
            }
            DWORD old = 0;
            VirtualProtect(&slots->u1.Function, sizeof(void*), PAGE_READWRITE, &old);
            void* previous = reinterpret_cast<void*>(slots->u1.Function);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof(void*), old, &old);
            return previous;
        }
    }
    return nullptr;
}

// Microsoft's RTTI records on x64: addresses are offsets from the image base, which the
// locator finds from its own offset.
struct ObjectLocator {
    DWORD signature; // 1 on x64
    DWORD offset;
    DWORD constructorDisplacementOffset;
    DWORD typeDescriptor;
    DWORD classDescriptor;
    DWORD self;
};
struct TypeDescriptor {
    const void* vtable; // type_info's
    void* spare;
    char name[1];
};
struct ClassDescriptor {
    DWORD signature;
    DWORD attributes;
    DWORD numBaseClasses;
    DWORD baseClassArray;
};
struct BaseClassDescriptor {
    DWORD typeDescriptor;
    DWORD numContainedBases;
    int memberDisplacement[3];
    DWORD attributes;
    DWORD classDescriptor;
};

// The decorated name of the class the locator describes, and in *bases the number of
// classes in its hierarchy (itself included); null when the locator is not one.
inline const char* ClassOfLocator(const ObjectLocator* locator, int* bases) {
    if (locator == nullptr || locator->signature != 1) {
        return nullptr;
    }
    auto base = reinterpret_cast<const BYTE*>(locator) - locator->self;
    auto type = reinterpret_cast<const TypeDescriptor*>(base + locator->typeDescriptor);
    auto hierarchy = reinterpret_cast<const ClassDescriptor*>(base + locator->classDescriptor);
    auto array = reinterpret_cast<const DWORD*>(base + hierarchy->baseClassArray);
    // The first entry of the hierarchy is the class itself.
    auto self = reinterpret_cast<const BaseClassDescriptor*>(base + array[0]);
    if (reinterpret_cast<const TypeDescriptor*>(base + self->typeDescriptor) != type) {
        return nullptr;
    }
    *bases = static_cast<int>(hierarchy->numBaseClasses);
    return type->name;
}

} // namespace qvmsvc
