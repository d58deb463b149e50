// Holds a DLL's export table to the interface's tables (interface_names.h).
#pragma once

#include "interface_names.h"
#include "pe_image.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace qvtest {

// Every name of the family is in the export table and found by GetProcAddress, at an
// address in a section that suits what it is: code runs, class data is written, vtables
// and typeinfo are only read.
inline void ExpectExported(HMODULE dll, const InterfaceFamily& family) {
    ASSERT_NE(dll, nullptr);
    const std::set<std::string> exported = ExportedNames(dll);
    for (const InterfaceName& entry : family) {
        const std::string what = std::string(entry.name) + " (" + entry.declaration + ")";
        EXPECT_TRUE(exported.count(entry.name)) << "not exported: " << what;
        auto address = reinterpret_cast<const void*>(GetProcAddress(dll, entry.name));
        if (address == nullptr) {
            ADD_FAILURE() << "GetProcAddress does not find " << what;
            continue;
        }
        const IMAGE_SECTION_HEADER* section = SectionOf(dll, address);
        if (section == nullptr) {
            ADD_FAILURE() << "in no section of the DLL: " << what;
            continue;
        }
        const bool runs = (section->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
        const bool written = (section->Characteristics & IMAGE_SCN_MEM_WRITE) != 0;
        switch (entry.kind) {
        case ExportKind::Function:
            EXPECT_TRUE(runs) << what << " is not code";
            break;
        case ExportKind::Data:
            EXPECT_FALSE(runs) << what << " is code";
            EXPECT_TRUE(written) << what << " is not data";
            break;
        case ExportKind::VTable:
        case ExportKind::TypeInfo:
            EXPECT_FALSE(runs) << what << " is code";
            break;
        }
    }
}

// A family by its name, in the names of the tests made for it.
inline void PrintTo(const InterfaceFamily& family, std::ostream* out) {
    *out << family.name;
}

// Every name of the interface's tables, all families together.
inline std::set<std::string> InterfaceNames() {
    std::set<std::string> names;
    for (const InterfaceFamily& family : kInterface) {
        for (const InterfaceName& entry : family) {
            names.insert(entry.name);
        }
    }
    return names;
}

} // namespace qvtest
