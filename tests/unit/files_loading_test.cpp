/*
 * Tests LoadDLLFunctions, which loads a library, stores its handle in the caller's module slot and
 * fills a table of function pointers from a parallel, null-terminated list of names. Slots that
 * are already set are left alone, and a module slot that is already set ends the call before
 * anything else is read. A failure must undo everything the call did, so that a later call can
 * start again. The libraries exist only in the simulator, which counts loads and lookups and makes
 * chosen calls fail.
 */
#include <qvcore/files.h>

#include <qvsim/sim.h>
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <vector>

namespace sim = qv::sim;
namespace sys = qv::sys;

namespace {

// Makes a recognizable pointer for a slot the caller has set. It is only compared, never called.
FARPROC Foreign(uintptr_t value) {
    return reinterpret_cast<FARPROC>(value);
}

// Creating one registers the library with the simulator. There is no destructor, so the handle
// stays usable after a temporary Fixture is gone. The module slot has to start as null, or the
// function would return at once.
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
        // Slots match names by position, not by the library's export order: slot 1 holds Gamma,
        // although Beta is the second export.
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
    // The null name ends the loop before the slot table is touched, so a null slot table is
    // accepted here. The library is still loaded.
    EXPECT_TRUE(LoadDLLFunctions("tools.dll", &f.module, none, nullptr));
    EXPECT_EQ(f.module, f.library);

    HMODULE second = nullptr;
    // NotThere is not exported, so the call can succeed only if a set slot skips its lookup.
    const char* names[] = {"Alpha", "NotThere", nullptr};
    FARPROC slots[2] = {Foreign(0x1000), Foreign(0x2000)};
    EXPECT_TRUE(LoadDLLFunctions("tools.dll", &second, names, slots));
    EXPECT_EQ(second, f.library);
    EXPECT_EQ(slots[0], Foreign(0x1000));
    EXPECT_EQ(slots[1], Foreign(0x2000));
    EXPECT_EQ(sim::FallibleCalls(sim::Op::GetProcAddress), 0u);
    // Each of the two calls had its own empty module slot, so each took a reference of its own.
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
    // Makes the load of a registered library fail too, which must end the same way as an unknown
    // name.
    sim::FailCall(sim::Op::LoadLibraryA);
    EXPECT_FALSE(LoadDLLFunctions("tools.dll", &f.module, names, slots));
    EXPECT_EQ(f.module, nullptr);
    EXPECT_EQ(slots[0], nullptr);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::Modules], 0);
}

TEST(LoadDLLFunctions, AMissingNameReleasesTheLibraryAndEmptiesWhatItFilled) {
    Fixture f;
    // Slot 1 was set by the caller (to something of its own) and is no lookup's.
    const char* names[] = {"Alpha", "Beta", "Missing", "Delta", nullptr};
    // Alpha is resolved, slot 1 is skipped, Missing fails, and Delta is not tried.
    FARPROC slots[4] = {nullptr, Foreign(0x2000), nullptr, nullptr};
    EXPECT_FALSE(LoadDLLFunctions("tools.dll", &f.module, names, slots));
    EXPECT_EQ(f.module, nullptr);
    EXPECT_EQ(sim::LoadCount(f.library), 0);
    ASSERT_EQ(sim::FreeLibraryCalls().size(), 1u);
    EXPECT_EQ(sim::FreeLibraryCalls()[0], f.library);
    // A pointer left here would refer to a released library, and the next call would take the slot
    // as set and skip its lookup.
    EXPECT_EQ(slots[0], nullptr) << "filled by the call, emptied again";
    EXPECT_EQ(slots[1], Foreign(0x2000)) << "the caller's own";
    EXPECT_EQ(slots[2], nullptr);
    EXPECT_EQ(slots[3], nullptr) << "never reached";

    // The library gains the name: a later call resolves everything anew.
    sim::AddModule("tools.dll", {"Alpha", "Beta", "Missing", "Delta"});
    // This works only because the failed call put the module slot back to null. Otherwise the
    // function would return true at once and leave slots 0 and 2 empty.
    EXPECT_TRUE(LoadDLLFunctions("tools.dll", &f.module, names, slots));
    EXPECT_EQ(sim::SymbolAt(slots[0]).symbol, "Alpha");
    EXPECT_EQ(slots[1], Foreign(0x2000));
    EXPECT_EQ(sim::SymbolAt(slots[2]).symbol, "Missing");
    EXPECT_EQ(sim::LoadCount(f.library), 1);
}

// Repeats the call with faults injected into its fallible calls and checks the state after each
// run. The expected counts are one load plus one lookup per empty slot: 1 + 3 = 4, and 1 + 2 = 3
// when the caller has set one slot.
TEST(LoadDLLFunctions, EveryFaultEndsAllOrNothing) {
    const char* names[] = {"Alpha", "Beta", "Gamma", nullptr};
    struct Case {
        const char* what;
        std::vector<FARPROC> slots; // before the call
        unsigned calls;             // fallible calls of a call that succeeds
    };
    const Case cases[] = {
        {"all slots empty", {nullptr, nullptr, nullptr}, 4},
        {"the second slot the caller's", {nullptr, Foreign(0x2000), nullptr}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HMODULE library = nullptr;
        HMODULE module = nullptr;
        std::vector<FARPROC> slots;
        bool loaded = false;
        qvtest::FaultSweep sweep;
        // Every run must start alike, so the library is registered again after the reset and the
        // slots return to the case's values.
        sweep.prepare = [&] {
            sim::Reset();
            library = Fixture().library;
            module = nullptr;
            slots = c.slots;
        };
        sweep.run = [&] { loaded = LoadDLLFunctions("tools.dll", &module, names, slots.data()); };
        // Returns the resources that may still be held after the run: one module after success,
        // none after a fault.
        sweep.check = [&](const qvtest::FaultRun& r) {
            sim::Resources left;
            if (!r.faulted) {
                EXPECT_TRUE(loaded);
                EXPECT_EQ(module, library);
                // A successful call must leave the thread's last error as it was before.
                EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
                for (size_t i = 0; i < slots.size(); ++i) {
                    if (c.slots[i] != nullptr) {
                        EXPECT_EQ(slots[i], c.slots[i]) << i;
                    } else {
                        EXPECT_EQ(sim::SymbolAt(slots[i]).symbol, names[i]) << i;
                    }
                }
                left[sim::Resource::Modules] = 1; // the caller's to release
                return left;
            }
            // Nothing changed: no module, and every slot as the caller left it.
            EXPECT_FALSE(loaded);
            EXPECT_EQ(module, nullptr);
            EXPECT_EQ(slots, c.slots);
            if (r.Failed(sim::Op::LoadLibraryA)) {
                EXPECT_EQ(r.lastError, sys::kErrorModNotFound);
            } else if (r.Failed(sim::Op::GetProcAddress)) {
                // The lookup's error has to survive the release of the library that follows it.
                EXPECT_EQ(r.lastError, sys::kErrorProcNotFound);
            } else {
                ADD_FAILURE() << "a call LoadDLLFunctions is not known to make";
            }
            return left;
        };
        // After a fault the module slot is null, so only a successful run has a reference to give
        // back.
        sweep.release = [&] {
            if (module != nullptr) {
                sys::FreeLibrary(module);
            }
        };
        EXPECT_EQ(sweep.Run(), c.calls) << "one load and a lookup per empty slot";
    }
}

} // namespace
