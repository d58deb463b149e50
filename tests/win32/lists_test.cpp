/*
 * Exercises the lists and the memory functions across the DLL boundary, both through the C++
 * classes and through pointers looked up by plain export name. Host nodes record their destruction
 * in a log, which shows what the list deleted and in which order. Memory release is checked by
 * counting busy blocks of an unusual size on the shared runtime heap, so those sizes must stay
 * unique to their test.
 */
#include <windows.h>

#include <qvcore/lists.h>
#include <qvcore/memory.h>

#include "support/pe_image.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

// A host's own node class: made here, deleted by the list inside the DLL.
struct HostNode : XPNamedNode {
    HostNode(const char* name, int serial, std::vector<int>* log) : serial(serial), log(log) {
        SetName(name);
    }
    // Runs when the list deletes the node through its base class, so the log must outlive every
    // node that points to it.
    ~HostNode() override { log->push_back(serial); }
    int serial;
    std::vector<int>* log;
};

TEST(ListsWin32, TheListDeletesTheHostsNodes) {
    // Declared before the list, and so destroyed after it: nodes still listed at the end of the
    // test can write to the log.
    std::vector<int> deleted;
    XPList list;
    for (int serial : {1, 2, 3}) {
        list.AddTail(new HostNode("n", serial, &deleted));
    }
    list.EmptyList();
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.IsEmpty());

    deleted.clear();
    {
        XPList scoped;
        scoped.AddTail(new HostNode("a", 4, &deleted));
        scoped.AddHead(new HostNode("b", 5, &deleted));
        HostNode* leaving = new HostNode("c", 6, &deleted);
        scoped.Insert(leaving, scoped.GetHead());
        delete leaving; // leaves the list first
        EXPECT_EQ(scoped.GetCount(), 2);
    }
    // The explicit delete logs 6. The scope's end then deletes from the head: b (5), which AddHead
    // put in front, then a (4).
    EXPECT_EQ(deleted, (std::vector<int>{6, 5, 4}));
}

TEST(ListsWin32, SortAndUniqueNamesThroughTheDll) {
    std::vector<int> deleted;
    XPList list;
    const char* names[] = {"beta", "Alpha", "_gamma", "alpha2", "Beta"};
    for (int i = 0; i < 5; ++i) {
        list.AddTail(new HostNode(names[i], i, &deleted));
    }
    // With no comparison function the nodes sort by name, ignoring case. The underscore comes
    // before the letters, and "Beta" goes ahead of "beta" although it was added later, so equal
    // names are not left in insertion order.
    list.Sort(nullptr);
    std::vector<std::string> sorted;
    for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
        sorted.push_back(static_cast<XPNamedNode*>(node)->GetName());
    }
    EXPECT_EQ(sorted, (std::vector<std::string>{"_gamma", "Alpha", "alpha2", "Beta", "beta"}));
    char name[8] = "beta";
    // Source and destination are the same buffer, which the call must allow. "beta" is taken, and
    // "beta2" with its terminator fits in the 8 bytes.
    list.MakeUniqueName(name, name, sizeof name);
    EXPECT_STREQ(name, "beta2");
    list.MoveNode(0, 4);
    EXPECT_STREQ(static_cast<XPNamedNode*>(list.GetTail())->GetName(), "_gamma");
}

template <typename F>
F Function(const char* name) {
    return qvtest::ExportedFunction<F>(qvtest::QvcoreDll(), name);
}

TEST(ListsWin32, PlainDListExportsByTheirPlainNames) {
    auto newList = Function<void (*)(DList*)>("NewList");
    auto addHead = Function<void (*)(DList*, DNode*)>("AddHead");
    auto addTail = Function<void (*)(DList*, DNode*)>("AddTail");
    auto remHead = Function<DNode* (*)(DList*)>("RemHead");
    auto remTail = Function<DNode* (*)(DList*)>("RemTail");
    auto insert = Function<void (*)(DList*, DNode*, DNode*)>("Insert");
    auto remove = Function<void (*)(DNode*)>("Remove");
    auto findNode = Function<TaggedNode* (*)(const DList*, const char*)>("FindNode");
    auto getNodePtr = Function<DNode* (*)(const DList*, unsigned long)>("GetNodePtr");
    auto nodeNumber = Function<unsigned long (*)(const DList*, const DNode*)>("NodeNumber");
    auto numNodes = Function<unsigned long (*)(const DList*)>("NumNodes");
    ASSERT_TRUE(newList && addHead && addTail && remHead && remTail && insert && remove &&
                findNode && getNodePtr && nodeNumber && numNodes);

    DList list;
    // Overwrites what the constructor set up, so the list works only if NewList initialises it
    // fully.
    std::memset(static_cast<void*>(&list), 0xCD, sizeof list);
    newList(&list);
    EXPECT_EQ(numNodes(&list), 0ul);
    TaggedNode a{{}, nullptr, "A"}, b{{}, nullptr, "B"}, c{{}, nullptr, "C"}, d{{}, nullptr, "D"};
    addHead(&list, &a);
    addHead(&list, &b);
    addTail(&list, &c);
    // The new node goes after the given one: b, a, d, c, at indexes 0 to 3.
    insert(&list, &d, &a);
    EXPECT_EQ(getNodePtr(&list, 0), &b);
    EXPECT_EQ(getNodePtr(&list, 2), &d);
    EXPECT_EQ(nodeNumber(&list, &c), 3ul);
    EXPECT_EQ(findNode(&list, "D"), &d);
    // Unlike the default sort, the lookup by tag respects case.
    EXPECT_EQ(findNode(&list, "d"), nullptr);
    remove(&d);
    EXPECT_EQ(numNodes(&list), 3ul);
    EXPECT_EQ(remTail(&list), &c);
    EXPECT_EQ(remHead(&list), &b);
    EXPECT_EQ(getNodePtr(&list, 0), &a);
    // A node that is not in the list gives the largest 32-bit value, since 0 is a valid index.
    EXPECT_EQ(nodeNumber(&list, &b), 0xFFFFFFFFul);
}

// Busy blocks of one size on the runtime heap that the DLL and this program share.
int BusyBlocks(size_t size) {
    _HEAPINFO info;
    // A null entry starts the walk at the beginning of the heap. The loop ends at the heap's end
    // and also on any heap error.
    info._pentry = nullptr;
    int count = 0;
    while (_heapwalk(&info) == _HEAPOK) {
        if (info._useflag == _USEDENTRY && info._size == size) {
            ++count;
        }
    }
    return count;
}

TEST(ListsWin32, FreeTrackerReleasesEveryTrackedBlock) {
    auto allocTracker = Function<DList* (*)()>("AllocTracker");
    auto allocTrackerA = Function<DList* (*)()>("AllocTrackerA");
    auto allocTracked = Function<void* (*)(DList*, size_t, unsigned)>("AllocMemoryTracked");
    auto freeTracked = Function<void (*)(DList*, void*)>("FreeMemoryTracked");
    auto freeTracker = Function<void (*)(DList*)>("FreeTracker");
    ASSERT_TRUE(allocTracker && allocTrackerA && allocTracked && freeTracked && freeTracker);

    constexpr size_t kArea = 12345; // a size nothing else here asks for
    // Tracked blocks take 16 bytes more than requested, 12361 here. The count must start at zero
    // for the later counts to mean anything.
    ASSERT_EQ(BusyBlocks(kArea + 16), 0);
    DList* tracker = allocTracker();
    ASSERT_NE(tracker, nullptr);
    std::vector<void*> areas;
    for (int i = 0; i < 4; ++i) {
        areas.push_back(allocTracked(tracker, kArea, ALLOC_ZEROFILL));
        ASSERT_NE(areas.back(), nullptr);
    }
    EXPECT_EQ(static_cast<unsigned char*>(areas[3])[kArea - 1], 0);
    // The tracker is itself a list with one node for each block.
    EXPECT_EQ(NumNodes(tracker), 4ul);
    EXPECT_EQ(BusyBlocks(kArea + 16), 4);
    freeTracked(tracker, areas[1]);
    EXPECT_EQ(BusyBlocks(kArea + 16), 3);
    // Three blocks are still tracked here; the one freed above has left the list and must not be
    // freed twice.
    freeTracker(tracker);
    EXPECT_EQ(BusyBlocks(kArea + 16), 0);

    DList* other = allocTrackerA();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(allocTracked(other, kArea, 0), nullptr);
    freeTracker(other);
    EXPECT_EQ(BusyBlocks(kArea + 16), 0);
}

TEST(ListsWin32, PlainMemoryExportsByTheirPlainNames) {
    auto alloc = Function<void* (*)(size_t, unsigned)>("AllocMemory");
    auto realloc = Function<void* (*)(void*, size_t)>("ReallocMemory");
    auto string = Function<char* (*)(const char*)>("AllocString");
    auto release = Function<void (*)(void*)>("FreeMemory");
    ASSERT_TRUE(alloc && realloc && string && release);
    auto* block = static_cast<unsigned char*>(alloc(54321, ALLOC_ZEROFILL));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[54320], 0);
    // An untracked block has exactly the requested size, with no extra bytes.
    EXPECT_EQ(BusyBlocks(54321), 1);
    block = static_cast<unsigned char*>(realloc(block, 64321));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[54320], 0);
    // Resizing to zero frees the block and returns null, so nothing is left to release.
    EXPECT_EQ(realloc(block, 0), nullptr);
    EXPECT_EQ(BusyBlocks(54321) + BusyBlocks(64321), 0);
    char* copy = string("copied");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "copied");
    release(copy);
    release(nullptr);
}

} // namespace
