/*
 * Pins down the behaviour of XPList and its nodes on small lists of test nodes: linking, counts,
 * searches, walks with a callback, copying, and which side deletes a node. A list deletes the
 * nodes still in it when it is emptied or destroyed, so nodes on a test's stack have to be out of
 * it before it goes. Destroyed nodes leave their serials in one shared log, which a test clears
 * before it relies on the order there. The callbacks report through the void pointer handed to
 * Iterate or Find, either a call counter or a Walk record.
 */
#include <qvcore/lists.h>

#include <qvsim/sim.h>
#include "unit/lists_test_nodes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qvtest::Names;
using qvtest::Node;
using qvtest::Nodes;
using qvtest::Serials;

using Strings = std::vector<std::string>;

XPListIteratorStatus CountCalls(XPList*, XPNode*, qv_long, void* data) {
    ++*static_cast<int*>(data);
    return static_cast<XPListIteratorStatus>(1);
}

TEST(XPList, ANewListIsEmpty) {
    XPList list;
    Node stranger("x");
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.RemHead(), nullptr);
    EXPECT_EQ(list.RemTail(), nullptr);
    EXPECT_EQ(list.FindByIndex(0), nullptr);
    EXPECT_EQ(list.FindByName("x"), nullptr);
    EXPECT_EQ(list.GetIndex(&stranger), -1);
    EXPECT_FALSE(list.IsInList(&stranger));
    int calls = 0;
    // With nothing to visit the status is the one of a walk that ran to its end, so the status
    // alone does not tell an empty list from a finished walk.
    EXPECT_EQ(list.Iterate(&CountCalls, &calls), XPListContinue);
    EXPECT_EQ(calls, 0);
}

TEST(XPList, ASingleNode) {
    XPList list;
    Node a("A");
    EXPECT_FALSE(a.IsInList());
    // IsRealNode follows the linking: false for a node in no list, true once AddTail has run.
    EXPECT_FALSE(a.IsRealNode());
    list.AddTail(&a);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &a);
    EXPECT_EQ(a.GetNext(), nullptr);
    EXPECT_EQ(a.GetPred(), nullptr);
    EXPECT_EQ(list.GetNext(&a), nullptr);
    EXPECT_EQ(list.GetPrev(&a), nullptr);
    EXPECT_TRUE(a.IsRealNode());
    EXPECT_TRUE(a.IsInList());
    EXPECT_EQ(a.GetList(), &list);
    EXPECT_EQ(a.GetIndex(), 0);
    EXPECT_FALSE(list.IsEmpty());
    list.Remove(&a);
}

TEST(XPList, LinkingOrdersAndCounts) {
    XPList list;
    Node a("A"), b("B"), c("C"), d("D"), e("E");
    list.AddHead(&a);
    list.AddTail(&b);
    list.Insert(&c, &a);
    EXPECT_EQ(Names(list), (Strings{"A", "C", "B"}));
    EXPECT_EQ(list.FindByIndex(1), &c);
    // The qv_long picks the search by index; Find is overloaded for names and for functions too.
    EXPECT_EQ(list.Find(qv_long{1}), &c);
    EXPECT_EQ(list.GetIndex(&b), 2);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetNext(&a), &c);
    EXPECT_EQ(list.GetPred(&b), &c);
    EXPECT_EQ(list.GetPrev(&b), &c);

    // With no node to go after, the list's Insert links at the head: A, C, B becomes D, A, C, B.
    list.Insert(&d, nullptr);
    EXPECT_EQ(Names(list), (Strings{"D", "A", "C", "B"}));
    e.Insert(&b); // after a node, in that node's list
    EXPECT_EQ(Names(list), (Strings{"D", "A", "C", "B", "E"}));
    EXPECT_EQ(e.GetIndex(), 4);
    // Five nodes have the indices 0 to 4, so these are the nearest values outside on either side.
    EXPECT_EQ(list.FindByIndex(-1), nullptr);
    EXPECT_EQ(list.FindByIndex(5), nullptr);

    // RemHead and RemTail unlink and hand the node back without deleting it, which is why stack
    // nodes can be taken out this way.
    EXPECT_EQ(list.RemHead(), &d);
    EXPECT_EQ(list.RemTail(), &e);
    EXPECT_EQ(Names(list), (Strings{"A", "C", "B"}));
    qvtest::Unlink(list);
}

TEST(XPList, RemovedNodesLoseTheirLinks) {
    XPList list;
    Node a("A"), b("B"), c("C");
    for (Node* n : {&a, &b, &c}) {
        list.AddTail(n);
    }
    list.Remove(&a);
    EXPECT_FALSE(a.IsInList());
    EXPECT_FALSE(a.IsRealNode());
    EXPECT_EQ(a.GetList(), nullptr);
    EXPECT_EQ(a.GetNext(), nullptr);
    EXPECT_EQ(a.GetPred(), nullptr);
    EXPECT_EQ(list.GetCount(), 2);
    b.Remove();
    EXPECT_FALSE(b.IsRealNode());
    EXPECT_EQ(Names(list), (Strings{"C"}));
    EXPECT_EQ(list.RemTail(), &c);
    EXPECT_FALSE(c.IsRealNode());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(XPList, OperationsOnAFreeNodeAreDefined) {
    XPList list;
    Node free("F"), alsoFree("G");
    EXPECT_EQ(free.GetNext(), nullptr);
    EXPECT_EQ(free.GetPred(), nullptr);
    EXPECT_EQ(free.GetIndex(), -1);
    free.Remove();
    // Neither target is in a list, so there is nothing to join. A null here does nothing, unlike
    // the null given to the list's own Insert, which means the head.
    free.Insert(&alsoFree);
    free.Insert(nullptr);
    EXPECT_FALSE(free.IsInList());
    EXPECT_FALSE(alsoFree.IsInList());
    EXPECT_TRUE(list.IsEmpty());
}

TEST(XPList, DeletingALinkedNodeTakesItOut) {
    XPList list;
    Node a("A"), c("C");
    list.AddTail(&a);
    list.AddTail(new Node("B"));
    list.AddTail(&c);
    // The node's destructor unlinks it and joins its neighbours A and C, so no Remove is needed
    // first.
    delete list.FindByName("B");
    EXPECT_EQ(Names(list), (Strings{"A", "C"}));
    EXPECT_EQ(a.GetNext(), &c);
    EXPECT_EQ(c.GetPred(), &a);
    {
        Node scoped("S");
        list.Insert(&scoped, &a);
        EXPECT_EQ(list.GetCount(), 3);
    }
    EXPECT_EQ(Names(list), (Strings{"A", "C"}));
    list.Remove(&a);
    list.Remove(&c);
}

TEST(XPList, EmptyingAndDestroyingDeleteTheNodesFromTheHead) {
    Node::Destroyed().clear();
    XPList list;
    for (int serial : {1, 2, 3}) {
        list.AddTail(new Node("n", serial));
    }
    list.EmptyList();
    EXPECT_EQ(Node::Destroyed(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.IsEmpty());
    list.AddTail(new Node("again", 4));
    EXPECT_EQ(list.GetCount(), 1);

    Node::Destroyed().clear();
    {
        XPList scoped;
        scoped.AddTail(new Node("x", 5));
        scoped.AddHead(new Node("y", 6));
    }
    // The order is that of the list, not of creation: 6 was made last but added at the head.
    EXPECT_EQ(Node::Destroyed(), (std::vector<int>{6, 5}));
}

TEST(XPList, NodeDestructorsMayTouchTheListBeingEmptied) {
    // A node whose destructor deletes another node of the same list.
    struct Owner : Node {
        using Node::Node;
        // This body runs before Node's own destructor, so the partner is gone and logged before
        // its owner.
        ~Owner() override { delete partner; }
        Node* partner = nullptr;
    };
    Node::Destroyed().clear();
    XPList list;
    auto* owner = new Owner("o", 1);
    list.AddTail(owner);
    list.AddTail(new Node("m", 2));
    owner->partner = new Node("p", 3);
    list.AddTail(owner->partner);
    list.EmptyList();
    // Deleting node 1 first deletes 3, which unlinks itself from the tail; then 1 is logged, and 2
    // is the only node left. Serial 3 appears once because emptying does not meet it again.
    EXPECT_EQ(Node::Destroyed(), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(list.IsEmpty());
}

TEST(XPList, SearchesByName) {
    XPList list;
    Node clip("Clip", 1), first("take", 2), second("take", 3), empty("", 4);
    for (Node* n : {&clip, &first, &second, &empty}) {
        list.AddTail(n);
    }
    struct Case {
        const char* name;
        int serial; // 0: not found
    } cases[] = {{"Clip", 1}, {"clip", 0}, {"Cli", 0}, {"Clips", 0}, {"take", 2}, {"", 4}};
    // Names match whole and by case, the first of two equal names wins (2, not 3), and an empty
    // name is a name like any other.
    for (const Case& c : cases) {
        XPNamedNode* found = list.FindByName(c.name);
        EXPECT_EQ(found == nullptr ? 0 : static_cast<Node*>(found)->serial, c.serial) << c.name;
        EXPECT_EQ(list.Find(c.name), found);
    }
    qvtest::Unlink(list);
}

// A result of 0 means found, as with a comparison. The search passes its data as const, so the
// counter needs the cast.
qv_long SecondNodeOnly(const XPNode* node, const void* data) {
    auto* calls = static_cast<int*>(const_cast<void*>(data));
    ++*calls;
    return static_cast<const Node*>(node)->serial == 2 ? 0 : 1;
}

// A negative result is no match either; only 0 ends the search.
qv_long NeverFound(const XPNode*, const void* data) {
    ++*static_cast<int*>(const_cast<void*>(data));
    return -1;
}

TEST(XPList, SearchesByFunction) {
    XPList list;
    Node n1("a", 1), n2("b", 2), n3("c", 3);
    for (Node* n : {&n1, &n2, &n3}) {
        list.AddTail(n);
    }
    int calls = 0;
    EXPECT_EQ(list.Find(&SecondNodeOnly, &calls), &n2);
    EXPECT_EQ(calls, 2);
    calls = 0;
    EXPECT_EQ(list.Find(&NeverFound, &calls), nullptr);
    EXPECT_EQ(calls, 3);
    qvtest::Unlink(list);
}

TEST(XPList, MembershipOfOneListAgainstSomeList) {
    XPList list, other;
    Node mine("m"), theirs("t");
    list.AddTail(&mine);
    other.AddTail(&theirs);
    EXPECT_TRUE(list.IsInList(&mine));
    EXPECT_FALSE(list.IsInList(&theirs));
    EXPECT_TRUE(theirs.IsInList());
    // The list answers for itself alone, while the node's own GetIndex below asks whichever list
    // holds it.
    EXPECT_EQ(list.GetIndex(&theirs), -1);
    EXPECT_EQ(theirs.GetIndex(), 0);
    list.Remove(&mine);
    other.Remove(&theirs);
}

// Instructions for Visit and the record of what it saw. The default stopAt of -1 equals no index,
// so the walk runs to the end.
struct Walk {
    std::vector<int> serials;
    std::vector<qv_long> indices;
    qv_long stopAt = -1;
    bool remove = false;
    bool destroy = false;
};

// Reads the serial before the node may be unlinked or deleted, and afterwards uses only the index,
// since the node may be gone.
XPListIteratorStatus Visit(XPList* list, XPNode* node, qv_long index, void* data) {
    auto* walk = static_cast<Walk*>(data);
    walk->serials.push_back(static_cast<Node*>(node)->serial);
    walk->indices.push_back(index);
    if (walk->remove) {
        list->Remove(node);
    }
    if (walk->destroy) {
        delete node;
    }
    return index == walk->stopAt ? static_cast<XPListIteratorStatus>(5) : XPListContinue;
}

TEST(XPList, IterateStopsWithTheStatus) {
    XPList list;
    for (int serial : {1, 2, 3, 4}) {
        list.AddTail(new Node("n", serial));
    }
    Walk walk;
    walk.stopAt = 1;
    EXPECT_EQ(list.Iterate(&Visit, &walk), 5);
    EXPECT_EQ(walk.indices, (std::vector<qv_long>{0, 1}));
    Walk all;
    EXPECT_EQ(list.Iterate(&Visit, &all), XPListContinue);
    EXPECT_EQ(all.serials, (std::vector<int>{1, 2, 3, 4}));
    // Any 32-bit status passes through unchanged.
    auto extreme = [](XPList*, XPNode*, qv_long, void*) {
        // The smallest int, written as a difference because 2147483648 does not fit an int before
        // the minus is applied.
        return static_cast<XPListIteratorStatus>(-2147483647 - 1);
    };
    EXPECT_EQ(static_cast<int>(list.Iterate(extreme, nullptr)), -2147483647 - 1);
}

TEST(XPList, IterateLetsTheCallbackUnlinkOrDeleteItsNode) {
    for (bool destroy : {false, true}) {
        XPList list;
        std::vector<std::unique_ptr<Node>> keep;
        for (int serial : {1, 2, 3, 4}) {
            auto* node = new Node("n", serial);
            list.AddTail(node);
            if (!destroy) {
                // An unlinked node belongs to its caller again, so keep frees it; in the other
                // round the callback deletes it and keep must stay empty.
                keep.emplace_back(node);
            }
        }
        Walk walk;
        walk.remove = !destroy;
        walk.destroy = destroy;
        EXPECT_EQ(list.Iterate(&Visit, &walk), XPListContinue);
        EXPECT_EQ(walk.serials, (std::vector<int>{1, 2, 3, 4})) << destroy;
        // The index counts the nodes visited, not their present place: node 2 is the head by the
        // time it is visited, yet gets 1.
        EXPECT_EQ(walk.indices, (std::vector<qv_long>{0, 1, 2, 3}));
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST(XPList, WalksTrustTheCount) {
    // Remove checks nothing: called on the wrong list, it unlinks the node from its own
    // chain but counts it off this list, whose walks then see no node at all.
    XPList list, other;
    Node a("A"), b("B");
    list.AddTail(&a);
    other.AddTail(&b);
    list.Remove(&b);
    EXPECT_EQ(list.GetCount(), 0);
    // The count is still 1 although the chain of this list is now empty.
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.FindByName("A"), nullptr);
    EXPECT_FALSE(list.IsInList(&a));
    EXPECT_EQ(list.GetIndex(&a), -1);
    EXPECT_EQ(a.GetList(), &list) << "while a is still linked";
    // Repair the counts the misuse broke before the nodes go.
    list.AddTail(&b);
    // The same misuse in reverse: b was just added to list, whose count went from 0 to 1, and is
    // now unlinked from there but counted off other, from 1 to 0. Removing a then brings list from
    // 1 to 0.
    other.Remove(&b);
    list.Remove(&a);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(other.GetCount(), 0);
}

TEST(XPList, CopiesOfNodesAreFree) {
    XPList list;
    Node linked("L", 1), free("F", 2);
    list.AddTail(&linked);

    Node ofFree(free);
    EXPECT_FALSE(ofFree.IsInList());
    EXPECT_STREQ(ofFree.GetName(), "F");
    Node ofLinked(linked);
    EXPECT_FALSE(ofLinked.IsInList());
    EXPECT_FALSE(ofLinked.IsRealNode());
    EXPECT_STREQ(ofLinked.GetName(), "L");

    // Assignment takes the name and leaves each node where it is.
    Node target("T", 3);
    target = linked;
    EXPECT_FALSE(target.IsInList());
    EXPECT_STREQ(target.GetName(), "L");
    linked = free;
    EXPECT_EQ(linked.GetList(), &list);
    EXPECT_STREQ(linked.GetName(), "F");
    // The serial came over with the name, 1 becoming 2, while the node kept its place in the list.
    EXPECT_EQ(Serials(list), (std::vector<int>{2}));
    EXPECT_EQ(list.GetCount(), 1);
    list.Remove(&linked);
}

TEST(XPList, ACopiedListIsANewEmptyList) {
    XPList source;
    Node a("A"), b("B");
    source.AddTail(&a);
    XPList copy(source);
    EXPECT_TRUE(copy.IsEmpty());
    copy.AddTail(&b);
    EXPECT_EQ(Names(copy), (Strings{"B"}));
    EXPECT_EQ(Names(source), (Strings{"A"}));
    // Assignment moves no nodes: copy keeps its B and does not take A.
    copy = source;
    EXPECT_EQ(Names(copy), (Strings{"B"}));
    EXPECT_EQ(Names(source), (Strings{"A"}));
    source.Remove(&a);
    copy.Remove(&b);
}

TEST(XPList, NothingIsAllocated) {
    qv::sim::Resources before = qv::sim::Outstanding();
    XPList list;
    Node a("A"), b("B");
    list.AddTail(&a);
    list.AddHead(&b);
    list.FindByName("A");
    list.Sort(nullptr);
    char name[16];
    list.MakeUniqueName("A", name, sizeof name);
    qvtest::Unlink(list);
    // Comparing the outstanding resources would miss a block allocated and freed in between; the
    // number of malloc calls would not.
    EXPECT_EQ(qv::sim::FallibleCalls(qv::sim::Op::malloc), 0u);
    EXPECT_TRUE(qv::sim::Outstanding() == before);
}

} // namespace
