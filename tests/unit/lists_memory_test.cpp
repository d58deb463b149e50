/*
 * Checks the plain allocation functions and the trackers that remember their blocks, against a
 * heap from sim that can fill new blocks, fail chosen calls and log what is freed. A tracker is
 * itself a heap block holding a DList, and a tracked block is a header linked into that list
 * followed by the area the caller gets. The tests therefore compare list contents and the free log
 * by header address, not by area address. Several take a snapshot of sim::Outstanding first and
 * expect the same totals at the end, which shows that nothing leaked. The last test fails the heap
 * calls of one tracker's life in turn and checks the lists and frees after each run.
 */
#include <qvcore/memory.h>

#include <qvsim/sim.h>
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

namespace sim = qv::sim;

// Returns true for size 0, so the zero-sized block in the fault sweep passes without a byte being
// read.
bool AllZero(const void* block, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// A tracked block starts 16 bytes before the area handed to the caller, and that start is both the
// list node and the address the heap frees. It does pointer arithmetic only, so it also works on
// areas that are already freed.
void* HeaderOf(void* area) {
    return static_cast<char*>(area) - 16;
}

// Walks by index from the head. New blocks go in at the head, so element 0 is the newest.
std::vector<void*> Headers(DList* tracker) {
    std::vector<void*> headers;
    for (qv_ulong i = 0; i < NumNodes(tracker); ++i) {
        headers.push_back(GetNodePtr(tracker, i));
    }
    return headers;
}

TEST(Memory, ZeroFillOnlyWithItsBit) {
    // New blocks come filled with 0xCD, so a block that was not cleared shows it.
    sim::FillNewHeapBlocks(0xCD);
    // The extra low bits must not disturb the fill: the flag is tested as a bit, not compared as a
    // whole value.
    void* zeroed = AllocMemory(256, ALLOC_ZEROFILL | 0x3);
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(AllZero(zeroed, 256));
    FreeMemory(zeroed);
    void* plain = AllocMemory(256, ~0x10000u);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(AllZero(plain, 256)) << "every bit but bit 16 asks for no fill";
    FreeMemory(plain);
}

TEST(Memory, NullResultsAndNullArguments) {
    sim::Resources before = sim::Outstanding();
    // The fault has to outlast one call, as four allocations in a row are expected to return null.
    // It stays in force until ClearFaults.
    sim::FailCall(sim::Op::malloc, 1, true);
    EXPECT_EQ(AllocMemory(8, ALLOC_ZEROFILL), nullptr);
    EXPECT_EQ(AllocString("x"), nullptr);
    EXPECT_EQ(AllocTracker(), nullptr);
    EXPECT_EQ(AllocTrackerA(), nullptr);
    sim::ClearFaults();
    FreeMemory(nullptr);
    FreeTracker(nullptr);
    EXPECT_EQ(sim::Outstanding(), before);
}

TEST(Memory, ReallocKeepsTheBlockOnFailureAndReleasesAtSizeZero) {
    sim::Resources before = sim::Outstanding();
    char* block = static_cast<char*>(ReallocMemory(nullptr, 4));
    ASSERT_NE(block, nullptr);
    // Four bytes take in the terminator, so the string comparisons below stay inside the block.
    std::memcpy(block, "abc", 4);
    sim::FailCall(sim::Op::realloc);
    // The result is not assigned to block: a failed call leaves the old block valid and still
    // owned by the caller, and overwriting the pointer would lose it.
    EXPECT_EQ(ReallocMemory(block, 1 << 20), nullptr);
    EXPECT_STREQ(block, "abc");
    block = static_cast<char*>(ReallocMemory(block, 1 << 20));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
    // Size zero frees the block and also returns null, so null alone does not tell failure from
    // release. After this call block must not be used or freed; the totals on the next line prove
    // it went back.
    EXPECT_EQ(ReallocMemory(block, 0), nullptr);
    EXPECT_TRUE(sim::Outstanding() == before);
}

TEST(Memory, AllocStringCopiesWithItsTerminator) {
    char* empty = AllocString("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    char* copy = AllocString("Clip 07");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Clip 07");
    FreeMemory(empty);
    FreeMemory(copy);
}

TEST(Tracker, ANewTrackerIsAnEmptyListInAZeroFilled32ByteBlock) {
    sim::Resources before = sim::Outstanding();
    DList* tracker = AllocTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], before[sim::Resource::HeapBlocks] + 1);
    EXPECT_EQ(NumNodes(tracker), 0u);
    // An empty list points into itself: head at the tracker's own tail field, tailPrev at the
    // tracker's start. A tracker that was only zero-filled would have null in both.
    EXPECT_EQ(tracker->head, reinterpret_cast<DNode*>(&tracker->tail));
    EXPECT_EQ(tracker->tailPrev, reinterpret_cast<DNode*>(tracker));
    // head, tail and tailPrev are words 0 to 2, so index 3 is the last 8 bytes of the 32.
    EXPECT_EQ(reinterpret_cast<void**>(tracker)[3], nullptr) << "the fourth word stays zero";
    sim::RecordHeapFrees(true);
    FreeTracker(tracker);
    EXPECT_EQ(sim::HeapFrees(), (std::vector<void*>{tracker}));
    EXPECT_TRUE(sim::Outstanding() == before);

    DList* other = AllocTrackerA();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(NumNodes(other), 0u);
    FreeTracker(other);
}

// Starts each test with a tracker holding c, b, a from head to tail. There is no TearDown, so each
// test body has to free the tracker itself.
struct ThreeBlocks : testing::Test {
    void SetUp() override {
        before = sim::Outstanding();
        tracker = AllocTracker();
        ASSERT_NE(tracker, nullptr);
        a = AllocMemoryTracked(tracker, 10, 0);
        b = AllocMemoryTracked(tracker, 20, 0);
        c = AllocMemoryTracked(tracker, 30, ALLOC_ZEROFILL);
        ASSERT_TRUE(a && b && c);
    }
    // The member hides the free function of the same name, hence the leading :: in the call.
    std::vector<void*> Headers() { return ::Headers(tracker); }
    sim::Resources before;
    DList* tracker = nullptr;
    void* a = nullptr;
    void* b = nullptr;
    void* c = nullptr;
};

TEST_F(ThreeBlocks, NewestFirstAndReleasedNewestFirstThenTheTracker) {
    EXPECT_EQ(Headers(), (std::vector<void*>{HeaderOf(c), HeaderOf(b), HeaderOf(a)}));
    // Four more blocks: the tracker and three areas. Header and area share one heap block.
    EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], before[sim::Resource::HeapBlocks] + 4);
    // The header is 16 bytes long, so a heap block on a 16-byte boundary gives an area on one too.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << "the area keeps the heap's alignment";
    sim::RecordHeapFrees(true);
    FreeTracker(tracker);
    EXPECT_EQ(sim::HeapFrees(),
              (std::vector<void*>{HeaderOf(c), HeaderOf(b), HeaderOf(a), tracker}));
    EXPECT_TRUE(sim::Outstanding() == before);
}

TEST_F(ThreeBlocks, ZeroFillCoversTheArea) {
    EXPECT_TRUE(AllZero(c, 30));
    FreeTracker(tracker);
}

TEST_F(ThreeBlocks, FreeingOneBlockUnlinksAndReleasesOnlyIt) {
    sim::RecordHeapFrees(true);
    FreeMemoryTracked(tracker, b);
    EXPECT_EQ(sim::HeapFrees(), (std::vector<void*>{HeaderOf(b)}));
    EXPECT_EQ(Headers(), (std::vector<void*>{HeaderOf(c), HeaderOf(a)}));
    FreeMemoryTracked(tracker, c);
    FreeMemoryTracked(tracker, a);
    EXPECT_EQ(NumNodes(tracker), 0u);
    FreeTracker(tracker);
    EXPECT_TRUE(sim::Outstanding() == before);
}

TEST_F(ThreeBlocks, PointersTheTrackerDoesNotHoldAreIgnored) {
    DList* other = AllocTracker();
    void* theirs = AllocMemoryTracked(other, 8, 0);
    void* plain = AllocMemory(8, 0);
    ASSERT_TRUE(other && theirs && plain);
    sim::RecordHeapFrees(true);
    // The last stranger is the address of a node that really is in the list. It must still be
    // ignored, because a block is named by its area and not by its header.
    for (void* stranger :
         {theirs, plain, static_cast<void*>(nullptr), static_cast<void*>(HeaderOf(a))}) {
        FreeMemoryTracked(tracker, stranger);
    }
    EXPECT_TRUE(sim::HeapFrees().empty());
    EXPECT_EQ(Headers(), (std::vector<void*>{HeaderOf(c), HeaderOf(b), HeaderOf(a)}));
    EXPECT_EQ(NumNodes(other), 1u);
    FreeMemory(plain);
    FreeTracker(other);
    FreeTracker(tracker);
    EXPECT_TRUE(sim::Outstanding() == before);
}

TEST_F(ThreeBlocks, AFailedAllocationLeavesTheTrackerAsItWas) {
    // Copies the list words, so the comparison further down sees a change even if the list still
    // walks correctly.
    DList words = *tracker;
    sim::FailCall(sim::Op::malloc);
    EXPECT_EQ(AllocMemoryTracked(tracker, 40, ALLOC_ZEROFILL), nullptr);
    EXPECT_EQ(sim::FaultsFired(), 1u);
    // A size that cannot take the header fails before the heap is asked.
    unsigned mallocs = sim::FallibleCalls(sim::Op::malloc);
    // With the 16-byte header added, SIZE_MAX wraps to 15 and SIZE_MAX - 15 wraps to 0. SIZE_MAX -
    // 15 is the smallest size that wraps, so it tests the edge of the check.
    EXPECT_EQ(AllocMemoryTracked(tracker, SIZE_MAX, 0), nullptr);
    EXPECT_EQ(AllocMemoryTracked(tracker, SIZE_MAX - 15, 0), nullptr);
    EXPECT_EQ(sim::FallibleCalls(sim::Op::malloc), mallocs);
    EXPECT_EQ(tracker->head, words.head);
    EXPECT_EQ(tracker->tailPrev, words.tailPrev);
    EXPECT_EQ(Headers(), (std::vector<void*>{HeaderOf(c), HeaderOf(b), HeaderOf(a)}));
    FreeTracker(tracker);
    EXPECT_TRUE(sim::Outstanding() == before);
}

TEST(Tracker, EveryFaultNullsOnlyItsBlockAndLeavesTheTrackerAsItWas) {
    // A tracker's life: made, three blocks tracked (the middle one freed on its own), then
    // freed with what it still holds.
    struct Step {
        size_t size;
        unsigned flags;
    };
    // The sizes cover one byte, an ordinary block and an empty area, which still needs a block for
    // its header.
    const Step steps[] = {{1, ALLOC_ZEROFILL}, {100, 0}, {0, ALLOC_ZEROFILL}};
    DList* tracker = nullptr;
    void* areas[3] = {};
    bool unchangedByFailure = true; // a failed AllocMemoryTracked changed no list word
    bool zeroed = true;             // every zero-filled area was zero
    std::vector<void*> held, heldAfterFree;

    qvtest::FaultSweep sweep;
    sweep.prepare = [&] {
        sim::Reset();
        sim::FillNewHeapBlocks(0xCD); // so that an area left uncleared shows
        sim::RecordHeapFrees(true);
        tracker = nullptr;
        unchangedByFailure = zeroed = true;
    };
    sweep.run = [&] {
        tracker = AllocTracker();
        // Nothing after this point runs without a tracker, so areas and the held lists keep values
        // from an earlier run. The check returns before reading them in that case.
        if (tracker == nullptr) {
            return;
        }
        for (int i = 0; i < 3; ++i) {
            // Taken anew for each block, since each successful allocation moves the head.
            const DList words = *tracker;
            areas[i] = AllocMemoryTracked(tracker, steps[i].size, steps[i].flags);
            if (areas[i] == nullptr) {
                unchangedByFailure = tracker->head == words.head && tracker->tail == words.tail &&
                                     tracker->tailPrev == words.tailPrev;
            } else if (steps[i].flags != 0) {
                zeroed = zeroed && AllZero(areas[i], steps[i].size);
            }
        }
        held = Headers(tracker);
        FreeMemoryTracked(tracker, areas[1]); // ignored when it is null
        heldAfterFree = Headers(tracker);
        FreeTracker(tracker);
    };
    sweep.check = [&](const qvtest::FaultRun& r) {
        // The heap's calls are the tracker's, then one per block, in turn.
        EXPECT_TRUE(!r.faulted || r.Failed(sim::Op::malloc)) << *r.failedCall;
        EXPECT_EQ(r.lastError, qvtest::kSeededLastError) << "no last error is set here";
        if (r.faulted && r.n == 1) {
            EXPECT_EQ(tracker, nullptr);
            EXPECT_TRUE(sim::HeapFrees().empty());
            return sim::Resources{};
        }
        EXPECT_NE(tracker, nullptr);
        std::vector<void*> expected; // newest first
        for (int i = 2; i >= 0; --i) {
            // Call 1 makes the tracker, so block i is call i + 2. With n = 3 the middle block
            // fails, and the expected list is the headers of blocks 2 and 0.
            const bool failed = r.faulted && r.n == static_cast<unsigned>(i) + 2;
            EXPECT_EQ(areas[i] == nullptr, failed) << "block " << i;
            if (!failed) {
                expected.push_back(HeaderOf(areas[i]));
            }
        }
        EXPECT_TRUE(unchangedByFailure);
        EXPECT_TRUE(zeroed);
        EXPECT_EQ(held, expected);
        // The guard matters: with a null area the search would find nothing, and erasing at end()
        // is undefined.
        if (areas[1] != nullptr) {
            expected.erase(std::find(expected.begin(), expected.end(), HeaderOf(areas[1])));
        }
        EXPECT_EQ(heldAfterFree, expected);
        // Freed: the middle block on its own, then the rest newest first, the tracker last.
        if (areas[1] != nullptr) {
            expected.insert(expected.begin(), HeaderOf(areas[1]));
        }
        expected.push_back(tracker);
        EXPECT_EQ(sim::HeapFrees(), expected);
        return sim::Resources{}; // everything went back to the heap
    };
    EXPECT_EQ(sweep.Run(), 4u) << "the tracker and three blocks";
}

} // namespace
