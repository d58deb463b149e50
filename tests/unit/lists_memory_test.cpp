#include <qvcore/memory.h>

#include "platform/sim/sim.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

namespace sim = qv::sim;

bool AllZero(const void* block, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

char* HeaderOf(void* area) {
    return static_cast<char*>(area) - 16;
}

TEST(Memory, ZeroFillOnlyWithItsBit) {
    // New blocks come filled with 0xCD, so a block that was not cleared shows it.
    sim::FillNewHeapBlocks(0xCD);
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
    sim::FailCall("malloc", 1, true);
    EXPECT_EQ(AllocMemory(8, ALLOC_ZEROFILL), nullptr);
    EXPECT_EQ(AllocString("x"), nullptr);
    EXPECT_EQ(AllocTracker(), nullptr);
    EXPECT_EQ(AllocTrackerA(), nullptr);
    sim::ClearFaults();
    FreeMemory(nullptr);
    FreeTracker(nullptr);
    EXPECT_TRUE(sim::Outstanding() == before) << sim::Describe(sim::Outstanding());
}

TEST(Memory, ReallocKeepsTheBlockOnFailureAndReleasesAtSizeZero) {
    sim::Resources before = sim::Outstanding();
    char* block = static_cast<char*>(ReallocMemory(nullptr, 4));
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abc", 4);
    sim::FailCall("realloc");
    EXPECT_EQ(ReallocMemory(block, 1 << 20), nullptr);
    EXPECT_STREQ(block, "abc");
    block = static_cast<char*>(ReallocMemory(block, 1 << 20));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc");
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
    EXPECT_EQ(sim::Outstanding().heapBlocks, before.heapBlocks + 1);
    EXPECT_EQ(NumNodes(tracker), 0u);
    EXPECT_EQ(tracker->head, reinterpret_cast<DNode*>(&tracker->tail));
    EXPECT_EQ(tracker->tailPrev, reinterpret_cast<DNode*>(tracker));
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
    std::vector<void*> Headers() {
        std::vector<void*> headers;
        for (qv_ulong i = 0; i < NumNodes(tracker); ++i) {
            headers.push_back(GetNodePtr(tracker, i));
        }
        return headers;
    }
    sim::Resources before;
    DList* tracker = nullptr;
    void* a = nullptr;
    void* b = nullptr;
    void* c = nullptr;
};

TEST_F(ThreeBlocks, NewestFirstAndReleasedNewestFirstThenTheTracker) {
    EXPECT_EQ(Headers(), (std::vector<void*>{HeaderOf(c), HeaderOf(b), HeaderOf(a)}));
    EXPECT_EQ(sim::Outstanding().heapBlocks, before.heapBlocks + 4);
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
    DList words = *tracker;
    sim::FailCall("malloc");
    EXPECT_EQ(AllocMemoryTracked(tracker, 40, ALLOC_ZEROFILL), nullptr);
    EXPECT_EQ(sim::FaultsFired(), 1u);
    // A size that cannot take the header fails before the heap is asked.
    unsigned mallocs = sim::FallibleCalls("malloc");
    EXPECT_EQ(AllocMemoryTracked(tracker, SIZE_MAX, 0), nullptr);
    EXPECT_EQ(AllocMemoryTracked(tracker, SIZE_MAX - 15, 0), nullptr);
    EXPECT_EQ(sim::FallibleCalls("malloc"), mallocs);
    EXPECT_EQ(tracker->head, words.head);
    EXPECT_EQ(tracker->tailPrev, words.tailPrev);
    EXPECT_EQ(Headers(), (std::vector<void*>{HeaderOf(c), HeaderOf(b), HeaderOf(a)}));
    FreeTracker(tracker);
    EXPECT_TRUE(sim::Outstanding() == before);
}

TEST(Tracker, EveryFailingAllocationInTurn) {
    // A sweep: fail the nth heap call of a tracker's life until none fails.
    sim::Resources before = sim::Outstanding();
    for (unsigned n = 1;; ++n) {
        sim::ClearFaults();
        sim::FailAnyCall(n);
        DList* tracker = AllocTracker();
        int tracked = 0;
        if (tracker != nullptr) {
            for (size_t size : {1u, 100u, 0u}) {
                if (AllocMemoryTracked(tracker, size, ALLOC_ZEROFILL) != nullptr) {
                    ++tracked;
                }
            }
            EXPECT_EQ(NumNodes(tracker), static_cast<qv_ulong>(tracked));
        }
        FreeTracker(tracker);
        EXPECT_TRUE(sim::Outstanding() == before) << "fault " << n;
        if (sim::FaultsFired() == 0) {
            EXPECT_EQ(tracked, 3);
            break;
        }
    }
}

} // namespace
