/*
 * Runs LoadDLLFunctions against real system libraries and compares the filled slots with
 * GetProcAddress. The success path must hand back a module that the caller releases; the failure
 * path must leave no module, no slot and no loaded library behind.
 */
#include <windows.h>

#include <qvcore/files.h>

#include <gtest/gtest.h>

namespace {

TEST(LoadDLLFunctionsWin32, FillsTheTableFromASystemLibrary) {
    HMODULE module = nullptr;
    const char* names[] = {"GetTickCount", "GetCurrentProcessId", nullptr};
    FARPROC slots[2] = {};
    ASSERT_TRUE(LoadDLLFunctions("kernel32.dll", &module, names, slots));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(slots[0], GetProcAddress(module, "GetTickCount"));
    EXPECT_EQ(slots[1], GetProcAddress(module, "GetCurrentProcessId"));
    // The step through void* turns FARPROC into another function type without a cast-function-type
    // warning.
    auto pid = reinterpret_cast<DWORD(WINAPI*)()>(reinterpret_cast<void*>(slots[1]));
    EXPECT_EQ(pid(), GetCurrentProcessId());
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(LoadDLLFunctionsWin32, AMissingNameReleasesTheLibrary) {
    // A library that nothing else in this process has loaded, so its release shows.
    const char* library = "mpr.dll";
    ASSERT_EQ(GetModuleHandleA(library), nullptr);
    HMODULE module = nullptr;
    const char* names[] = {"WNetGetConnectionA", "WNetGetUniversalNameA", "NoSuchFunction",
                           "WNetGetLastErrorA", nullptr};
    FARPROC slots[4] = {};
    EXPECT_FALSE(LoadDLLFunctions(library, &module, names, slots));
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(GetModuleHandleA(library), nullptr);
    // The first two names precede the missing one, so this also covers slots that could have been
    // filled before the failure.
    for (FARPROC slot : slots) {
        EXPECT_EQ(slot, nullptr);
    }
    // The same table without the missing name loads.
    names[2] = "WNetGetLastErrorA";
    // The null ends the list at three names, so slots[3] is not part of this call.
    names[3] = nullptr;
    ASSERT_TRUE(LoadDLLFunctions(library, &module, names, slots));
    EXPECT_EQ(module, GetModuleHandleA(library));
    EXPECT_EQ(slots[2], GetProcAddress(module, "WNetGetLastErrorA"));
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace
