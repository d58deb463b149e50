// Nodes live on the library's heap: `new` of a node, of a class derived from one and of a
// periodical takes its block through AllocMemory, and every delete (the list's, the
// host's, a walk's) gives it back through FreeMemory, unless the derived class brings its
// own allocation, which then serves both sides. The simulated heap counts the blocks and
// records each free.
#include <qvcore/lists.h>
#include <qvcore/periodicals.h>

#include <qvsim/sim.h>
#include "lists_test_nodes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace {

namespace sim = qv::sim;
using qvtest::Node;
using testing::ElementsAre;
using testing::IsEmpty;

long HeapBlocks() {
    return sim::Outstanding()[sim::Resource::HeapBlocks];
}

// A node with allocation of its own, on the process's heap, counted.
struct OwnHeapNode : XPNode {
    static void* operator new(size_t size) {
        ++sNews;
        return std::malloc(size);
    }
    static void operator delete(void* block) {
        ++sDeletes;
        std::free(block);
    }
    static inline int sNews = 0;
    static inline int sDeletes = 0;
};

struct Task : XPPeriodical {
    void DoPeriodicTask() override {}
};

// Deletes the node that `data` names.
XPListIteratorStatus DeleteThatOne(XPList*, XPNode* node, qv_long, void* data) {
    if (node == data) {
        delete node;
    }
    return XPListContinue;
}

TEST(XPNodeHeap, EmptyListFreesTheBlocksNewTookFromTheLibrarysHeap) {
    const long before = HeapBlocks();
    XPNode* plain = new XPNode;
    XPNamedNode* named = new XPNamedNode;
    Node* derived = new Node("derived", 1);
    XPPeriodical* task = new Task;
    EXPECT_EQ(HeapBlocks(), before + 4) << "each new took one block of the library's heap";

    sim::RecordHeapFrees(true);
    XPList list;
    list.AddTail(plain);
    list.AddTail(named);
    list.AddTail(derived);
    list.AddTail(task);
    list.EmptyList();
    EXPECT_THAT(sim::HeapFrees(), ElementsAre(plain, named, derived, task));
    EXPECT_EQ(HeapBlocks(), before);
}

TEST(XPNodeHeap, TheHostsDeleteAWalksAndTheListsDestructionFreeThemThere) {
    const long before = HeapBlocks();
    XPNode* byHost = new Node("host", 1);
    XPNode* byWalk = new XPNode;
    XPNode* byDestruction = new XPNamedNode;
    sim::RecordHeapFrees(true);
    {
        XPList list;
        list.AddTail(byHost);
        list.AddTail(byWalk);
        list.AddTail(byDestruction);
        delete byHost;
        list.Iterate(&DeleteThatOne, byWalk);
        EXPECT_EQ(list.GetCount(), 1);
    }
    EXPECT_THAT(sim::HeapFrees(), ElementsAre(byHost, byWalk, byDestruction));
    EXPECT_EQ(HeapBlocks(), before);
}

TEST(XPNodeHeap, AClassWithItsOwnAllocationKeepsItForTheListsDeletionToo) {
    const long before = HeapBlocks();
    OwnHeapNode::sNews = OwnHeapNode::sDeletes = 0;
    sim::RecordHeapFrees(true);
    {
        XPList list;
        list.AddTail(new OwnHeapNode);
        list.AddTail(new OwnHeapNode);
        EXPECT_EQ(HeapBlocks(), before);
        list.EmptyList();
        list.AddTail(new OwnHeapNode);
    }
    EXPECT_EQ(OwnHeapNode::sNews, 3);
    EXPECT_EQ(OwnHeapNode::sDeletes, 3) << "the list deleted them by the class's own delete";
    EXPECT_THAT(sim::HeapFrees(), IsEmpty());
}

TEST(XPNodeHeap, AFailedAllocationThrowsOrGivesNullAsTheHostsNewDoes) {
    const long before = HeapBlocks();
    const size_t destroyed = Node::Destroyed().size();
    sim::FailCall(sim::Op::malloc, 1, true);
    EXPECT_THROW((void)new XPNamedNode, std::bad_alloc);
    EXPECT_THROW((void)new Node("never", 1), std::bad_alloc);
    EXPECT_THROW((void)new Task, std::bad_alloc);
    EXPECT_THROW((void)new XPNode[2], std::bad_alloc);
    EXPECT_EQ(new (std::nothrow) XPNamedNode, nullptr);
    EXPECT_EQ(new (std::nothrow) Node("never", 2), nullptr);
    EXPECT_EQ(new (std::nothrow) XPNode[2], nullptr);
    EXPECT_EQ(sim::FaultsFired(), 7u) << "each asked the library's heap";
    sim::ClearFaults();
    EXPECT_EQ(Node::Destroyed().size(), destroyed);
    EXPECT_EQ(HeapBlocks(), before);

    Node* node = new (std::nothrow) Node("fine", 3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(HeapBlocks(), before + 1);
    delete node;
    EXPECT_EQ(HeapBlocks(), before);
}

TEST(XPNodeHeap, ArraysTakeTheLibrarysHeapAndPlacementNewNone) {
    const long before = HeapBlocks();
    Node* row = new Node[3];
    EXPECT_EQ(HeapBlocks(), before + 1);
    row[2].serial = 7;
    delete[] row;
    EXPECT_EQ(HeapBlocks(), before);
    EXPECT_EQ(Node::Destroyed().back(), 0) << "the array's destructors ran, the last first";

    alignas(XPNamedNode) unsigned char storage[sizeof(XPNamedNode)];
    XPNamedNode* placed = new (storage) XPNamedNode;
    EXPECT_EQ(static_cast<void*>(placed), storage);
    EXPECT_EQ(HeapBlocks(), before);
    placed->~XPNamedNode();
    // An array is placed with the global form, which takes nothing more than the elements.
    alignas(XPNode) unsigned char rowStorage[2 * sizeof(XPNode)];
    XPNode* placedRow = ::new (rowStorage) XPNode[2];
    EXPECT_EQ(static_cast<void*>(placedRow), rowStorage);
    EXPECT_EQ(HeapBlocks(), before);
    placedRow[1].~XPNode();
    placedRow[0].~XPNode();
}

} // namespace
