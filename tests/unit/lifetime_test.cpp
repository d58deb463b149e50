/*
 * Sends LibraryEntry the attach, thread and detach notifications and checks what each does to the
 * recorded instance and the provider slot. Both are shared by the whole process and no fixture
 * clears them here, so tests set the slot they need themselves.
 */
#include "lifetime/lifetime.h"
#include "files/network_provider.h"
#include <qvsim/sim.h>

#include <gtest/gtest.h>

namespace {

using qv::files::Provider;

TEST(Lifetime, AttachRecordsTheInstanceAndNeverRefuses) {
    int marker;
    EXPECT_EQ(qv::core::LibraryEntry(&marker, qv::sys::kDllProcessAttach, nullptr), 1);
    EXPECT_EQ(qv::core::LibraryInstance(), &marker);
}

// The slot holds a loaded module, so a release by mistake would show up as a FreeLibrary call, and
// the null instance passed would show if it were recorded.
TEST(Lifetime, ThreadNotificationsDoNothing) {
    int marker;
    qv::core::LibraryEntry(&marker, qv::sys::kDllProcessAttach, nullptr);
    Provider() = {qv::sys::LoadLibraryA("mpr.dll"), nullptr};
    EXPECT_EQ(qv::core::LibraryEntry(nullptr, qv::sys::kDllThreadAttach, nullptr), 0);
    EXPECT_EQ(qv::core::LibraryEntry(nullptr, qv::sys::kDllThreadDetach, nullptr), 0);
    EXPECT_EQ(qv::core::LibraryInstance(), &marker);
    EXPECT_TRUE(qv::sim::FreeLibraryCalls().empty());
    Provider() = {};
}

TEST(Lifetime, DetachWithNothingUsedReleasesNothing) {
    Provider() = {};
    EXPECT_EQ(qv::core::LibraryEntry(nullptr, qv::sys::kDllProcessDetach, nullptr), 0);
    EXPECT_TRUE(qv::sim::FreeLibraryCalls().empty());
}

// Loading by a name in other case must give the same module, so the one free brings its load count
// back to 0.
TEST(Lifetime, DetachReleasesALoadedProviderOnceAndEmptiesTheSlot) {
    HMODULE mpr = qv::sim::AddModule("mpr.dll", {"WNetGetUniversalNameA"});
    HMODULE loaded = qv::sys::LoadLibraryA("MPR.DLL");
    ASSERT_EQ(loaded, mpr);
    Provider() = {loaded, qv::sys::GetProcAddress(loaded, "WNetGetUniversalNameA")};
    EXPECT_EQ(qv::core::LibraryEntry(nullptr, qv::sys::kDllProcessDetach, nullptr), 0);
    ASSERT_EQ(qv::sim::FreeLibraryCalls().size(), 1u);
    EXPECT_EQ(qv::sim::FreeLibraryCalls()[0], mpr);
    EXPECT_EQ(qv::sim::LoadCount(mpr), 0);
    EXPECT_EQ(Provider().module, nullptr);
    EXPECT_EQ(Provider().getUniversalName, nullptr);
    // A second detach finds the slot empty.
    qv::core::LibraryEntry(nullptr, qv::sys::kDllProcessDetach, nullptr);
    EXPECT_EQ(qv::sim::FreeLibraryCalls().size(), 1u);
}

} // namespace
