#include <qvcore/files.h>

#include "platform/sim/sim.h"

#include <gtest/gtest.h>

namespace sim = qv::sim;

namespace {

FARPROC Foreign(uintptr_t value) {
    return reinterpret_cast<FARPROC>(value);
}

struct Fixture {
    HMODULE library = sim::AddModule("tools.dll", {"Alpha", "Beta", "Gamma", "Delta"});
    HMODULE module = nullptr;
};

TEST(LoadDLLFunctions, FillsEverySlotAndTheModuleSlot) {
    Fixture f;
    const char* names[] = {"Alpha", "Gamma", "Delta", nullptr};
    FARPROC slots[3] = {};
    ASSERT_TRUE(LoadDLLFunctions("TOOLS.DLL", &f.module, names, slots));
    EXPECT_EQ(f.module, f.library);
    EXPECT_EQ(sim::LoadCount(f.library), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sim::SymbolAt(slots[i]).symbol, names[i]);
        EXPECT_TRUE(sim::SymbolAt(slots[i]).loaded);
    }
    // The platform's own search rules, with the caller's name as it stands.
    ASSERT_EQ(sim::LoadRequests().size(), 1u);
    EXPECT_EQ(sim::LoadRequests()[0].fileName, "TOOLS.DLL");
    EXPECT_FALSE(sim::LoadRequests()[0].ex);
}

TEST(LoadDLLFunctions, EmptyTableAndSetSlotsNeedNoLookup) {
    Fixture f;
    const char* none[] = {nullptr};
    EXPECT_TRUE(LoadDLLFunctions("tools.dll", &f.module, none, nullptr));
    EXPECT_EQ(f.module, f.library);

    HMODULE second = nullptr;
    const char* names[] = {"Alpha", "NotThere", nullptr};
    FARPROC slots[2] = {Foreign(0x1000), Foreign(0x2000)};
    EXPECT_TRUE(LoadDLLFunctions("tools.dll", &second, names, slots));
    EXPECT_EQ(second, f.library);
    EXPECT_EQ(slots[0], Foreign(0x1000));
    EXPECT_EQ(slots[1], Foreign(0x2000));
    EXPECT_EQ(sim::FallibleCalls("GetProcAddress"), 0u);
    EXPECT_EQ(sim::LoadCount(f.library), 2);
}

TEST(LoadDLLFunctions, ASetModuleSlotReturnsAtOnce) {
    HMODULE module = reinterpret_cast<HMODULE>(0x4000);
    // Neither the name nor the tables are looked at.
    EXPECT_TRUE(LoadDLLFunctions(nullptr, &module, nullptr, nullptr));
    EXPECT_EQ(module, reinterpret_cast<HMODULE>(0x4000));
    EXPECT_TRUE(sim::LoadRequests().empty());
}

TEST(LoadDLLFunctions, ALibraryThatCannotBeLoadedChangesNothing) {
    Fixture f;
    const char* names[] = {"Alpha", nullptr};
    FARPROC slots[1] = {};
    EXPECT_FALSE(LoadDLLFunctions("absent.dll", &f.module, names, slots));
    sim::FailCall("LoadLibraryA");
    EXPECT_FALSE(LoadDLLFunctions("tools.dll", &f.module, names, slots));
    EXPECT_EQ(f.module, nullptr);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(sim::Outstanding().modules, 0);
}

TEST(LoadDLLFunctions, AMissingNameReleasesTheLibraryAndEmptiesWhatItFilled) {
    Fixture f;
    // Slot 1 was set by the caller (to something of its own) and is no lookup's.
    const char* names[] = {"Alpha", "Beta", "Missing", "Delta", nullptr};
    FARPROC slots[4] = {nullptr, Foreign(0x2000), nullptr, nullptr};
    EXPECT_FALSE(LoadDLLFunctions("tools.dll", &f.module, names, slots));
    EXPECT_EQ(f.module, nullptr);
    EXPECT_EQ(sim::LoadCount(f.library), 0);
    ASSERT_EQ(sim::FreeLibraryCalls().size(), 1u);
    EXPECT_EQ(sim::FreeLibraryCalls()[0], f.library);
    EXPECT_EQ(slots[0], nullptr) << "filled by the call, emptied again";
    EXPECT_EQ(slots[1], Foreign(0x2000)) << "the caller's own";
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(slots[3], nullptr) << "never reached";

    // The library gains the name: a later call resolves everything anew.
    sim::AddModule("tools.dll", {"Alpha", "Beta", "Missing", "Delta"});
    EXPECT_TRUE(LoadDLLFunctions("tools.dll", &f.module, names, slots));
    EXPECT_EQ(sim::SymbolAt(slots[0]).symbol, "Alpha");
    EXPECT_EQ(slots[1], Foreign(0x2000));
    EXPECT_EQ(sim::SymbolAt(slots[2]).symbol, "Missing");
    EXPECT_EQ(sim::LoadCount(f.library), 1);
}

TEST(LoadDLLFunctions, EveryFaultEndsAllOrNothing) {
    const char* names[] = {"Alpha", "Beta", "Gamma", nullptr};
    for (unsigned n = 1;; ++n) {
        sim::Reset();
        Fixture f;
        sim::FailAnyCall(n);
        FARPROC slots[3] = {};
        bool loaded = LoadDLLFunctions("tools.dll", &f.module, names, slots);
        bool fired = sim::FaultsFired() != 0;
        if (loaded) {
            EXPECT_EQ(f.module, f.library) << "fault " << n;
            EXPECT_EQ(sim::LoadCount(f.library), 1) << "fault " << n;
            for (FARPROC slot : slots) {
                EXPECT_NE(slot, nullptr) << "fault " << n;
            }
        } else {
            EXPECT_EQ(f.module, nullptr) << "fault " << n;
            EXPECT_EQ(sim::Outstanding().modules, 0) << "fault " << n;
            for (FARPROC slot : slots) {
                EXPECT_EQ(slot, nullptr) << "fault " << n;
            }
        }
        if (!fired) {
            EXPECT_TRUE(loaded);
            EXPECT_EQ(n, 5u) << "one load and three lookups before the sweep ends";
            break;
        }
        EXPECT_FALSE(loaded) << "fault " << n;
    }
}

} // namespace
