// Checks that the DLL exports a family's names: plain names undecorated (and found by
// GetProcAddress), the others in their C++ (GCC) form.
#pragma once

#include "pe_image.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace qvtest {

inline void ExpectExports(std::initializer_list<const char*> names) {
    HMODULE dll = QvcoreDll();
    ASSERT_NE(dll, nullptr);
    auto exported = ExportedNames(dll);
    for (const char* name : names) {
        EXPECT_TRUE(exported.count(name)) << "not exported: " << name;
        EXPECT_NE(GetProcAddress(dll, name), nullptr) << name;
    }
}

} // namespace qvtest
