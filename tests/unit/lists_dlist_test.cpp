/*
 * Tests an intrusive doubly linked list whose nodes belong to the caller and whose header is three
 * words that double as two sentinel nodes. The same list can be driven through DList's members or
 * through plain functions, and both must agree. Chain walks a list and checks its links both ways.
 * Other tests fix what callers may rely on: the links left in removed nodes, which nodes an
 * iteration visits when its callback changes the list, and what assignment shares.
 */
#include <qvcore/lists.h>

#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// What NodeNumber returns for a node it does not find. As Visit::stopAt it is an index no test
// reaches, so the walk runs to its end.
constexpr qv_ulong kNoIndex = 0xFFFFFFFFu;

// The address of head read as a node: its next is the list's head and its prev the null tail word.
DNode* HeadSentinel(DList& list) {
    return reinterpret_cast<DNode*>(&list.head);
}
// The same overlap one word on: next is the null tail word, which ends a walk, and prev is
// tailPrev.
DNode* TailSentinel(DList& list) {
    return reinterpret_cast<DNode*>(&list.tail);
}

// The chain from the head, checked link by link in both directions.
std::vector<DNode*> Chain(DList& list) {
    std::vector<DNode*> nodes;
    DNode* previous = HeadSentinel(list);
    // Stops on the tail sentinel, known by its null next. An empty list starts there, so the body
    // never runs and tailPrev must be the head sentinel.
    for (DNode* node = list.head; node->next != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, previous);
        nodes.push_back(node);
        previous = node;
    }
    EXPECT_EQ(list.tailPrev, previous);
    EXPECT_EQ(list.tail, nullptr);
    return nodes;
}

TEST(DList, ConstructorAndNewListMakeTheSameEmptyHeader) {
    DList constructed;
    DList initialised;
    // Garbage first, so that NewList has to set all three words itself.
    std::memset(static_cast<void*>(&initialised), 0xAB, sizeof initialised);
    NewList(&initialised);
    for (DList* list : {&constructed, &initialised}) {
        EXPECT_EQ(list->head, TailSentinel(*list));
        EXPECT_EQ(list->tail, nullptr);
        EXPECT_EQ(list->tailPrev, HeadSentinel(*list));
        EXPECT_EQ(NumNodes(list), 0u);
        EXPECT_EQ(RemHead(list), nullptr);
        EXPECT_EQ(RemTail(list), nullptr);
        EXPECT_EQ(GetNodePtr(list, 0), nullptr);
        EXPECT_EQ(FindNode(list, "A"), nullptr);
        EXPECT_EQ(list->FindDNodeByName("A"), nullptr);
        int calls = 0;
        // Returns 1 so that a single stray call would show in the result as well as in the
        // counter.
        auto count = [](DList*, DNode*, qv_ulong, void* data) -> qv_ulong {
            ++*static_cast<int*>(data);
            return 1;
        };
        EXPECT_EQ(list->IterateDList(count, &calls), 0u);
        EXPECT_EQ(calls, 0);
        // An empty list still names its own words.
        EXPECT_EQ(list->head, TailSentinel(*list));
        EXPECT_EQ(list->tailPrev, HeadSentinel(*list));
    }
}

TEST(DList, AddHeadAddTailRemTailRemHead) {
    DList list;
    DNode a, b, c;
    AddHead(&list, &a);
    AddHead(&list, &b);
    AddTail(&list, &c);
    EXPECT_EQ(Chain(list), (std::vector<DNode*>{&b, &a, &c}));
    EXPECT_EQ(GetNodePtr(&list, 0), &b);
    EXPECT_EQ(GetNodePtr(&list, 1), &a);
    EXPECT_EQ(GetNodePtr(&list, 2), &c);
    EXPECT_EQ(GetNodePtr(&list, 3), nullptr);
    EXPECT_EQ(NumNodes(&list), 3u);
    EXPECT_EQ(b.prev, HeadSentinel(list));
    EXPECT_EQ(c.next, TailSentinel(list));

    EXPECT_EQ(RemTail(&list), &c);
    EXPECT_EQ(RemHead(&list), &b);
    EXPECT_EQ(Chain(list), (std::vector<DNode*>{&a}));
    EXPECT_EQ(a.prev, HeadSentinel(list));
    EXPECT_EQ(a.next, TailSentinel(list));
}

// Node 0 goes in, 1 before it, 2 after 0, and 3 with a null predecessor, which means the front: 3,
// 1, 0, 2.
TEST(DList, MembersAndPlainExportsAreOneOperation) {
    DList viaMembers;
    DList viaExports;
    DNode m[4];
    DNode e[4];
    viaMembers.AddTail(&m[0]);
    viaMembers.AddHead(&m[1]);
    viaMembers.Insert(&m[2], &m[0]);
    viaMembers.Insert(&m[3], nullptr);
    AddTail(&viaExports, &e[0]);
    AddHead(&viaExports, &e[1]);
    Insert(&viaExports, &e[2], &e[0]);
    Insert(&viaExports, &e[3], nullptr);
    // Turns node addresses into array indices, so two lists with different nodes can be compared.
    auto order = [](DList& list, DNode* base) {
        std::vector<long> indices;
        for (DNode* node : Chain(list)) {
            indices.push_back(node - base);
        }
        return indices;
    };
    EXPECT_EQ(order(viaMembers, m), (std::vector<long>{3, 1, 0, 2}));
    EXPECT_EQ(order(viaExports, e), order(viaMembers, m));
    EXPECT_EQ(viaMembers.FindDNodeCount(), NumNodes(&viaExports));
    EXPECT_EQ(viaMembers.FindDNodeIndex(&m[0]), NodeNumber(&viaExports, &e[0]));
    EXPECT_EQ(viaMembers.FindDNodeByNumber(3), &m[2]);
    // Called without a list, for a node's own links are all that unlinking needs.
    DList::Remove(&m[1]);
    Remove(&e[1]);
    EXPECT_EQ(order(viaMembers, m), (std::vector<long>{3, 0, 2}));
    EXPECT_EQ(order(viaExports, e), order(viaMembers, m));
    EXPECT_EQ(viaMembers.RemHead(), &m[3]);
    EXPECT_EQ(viaMembers.RemTail(), &m[2]);
}

TEST(DList, InsertAtEitherEnd) {
    DList list;
    DNode a, b, first, last;
    AddTail(&list, &a);
    AddTail(&list, &b);
    Insert(&list, &first, nullptr);
    // Inserting after the last node must move tailPrev too, or RemTail would still return b.
    Insert(&list, &last, &b);
    EXPECT_EQ(Chain(list), (std::vector<DNode*>{&first, &a, &b, &last}));
    EXPECT_EQ(RemTail(&list), &last);
    EXPECT_EQ(RemHead(&list), &first);
}

// A removed node is not cleared, so its links cannot tell whether it is still in a list. They show
// its neighbours at the time of removal: b is first once a has gone, so its prev is the head
// sentinel.
TEST(DList, UnlinkedNodesKeepTheirLinks) {
    DList list;
    DNode a, b, c;
    AddTail(&list, &a);
    AddTail(&list, &b);
    AddTail(&list, &c);
    EXPECT_EQ(RemHead(&list), &a);
    EXPECT_EQ(a.next, &b);
    EXPECT_EQ(a.prev, HeadSentinel(list));
    Remove(&b);
    EXPECT_EQ(b.next, &c);
    EXPECT_EQ(b.prev, HeadSentinel(list));
    EXPECT_EQ(RemTail(&list), &c);
    EXPECT_EQ(c.next, TailSentinel(list));
    EXPECT_EQ(c.prev, HeadSentinel(list));
    EXPECT_EQ(NumNodes(&list), 0u);
}

TEST(DList, IndexOfNodesThatAreNotInTheList) {
    DList list;
    DList other;
    DNode mine, theirs;
    AddTail(&list, &mine);
    AddTail(&other, &theirs);
    EXPECT_EQ(NodeNumber(&list, &mine), 0u);
    EXPECT_EQ(NodeNumber(&list, &theirs), kNoIndex);
    EXPECT_EQ(NodeNumber(&list, nullptr), kNoIndex);
    EXPECT_EQ(NodeNumber(&list, HeadSentinel(list)), kNoIndex);
    EXPECT_EQ(NodeNumber(&list, TailSentinel(list)), kNoIndex);
    EXPECT_EQ(GetNodePtr(&list, kNoIndex), nullptr);
}

TEST(DList, NameSearchesAreExactAndReadTheirOwnWord) {
    // A TaggedNode's tag is where a NamedNode's name is: one record serves both searches.
    TaggedNode clip{{}, const_cast<char*>("A"), "Clip"};
    TaggedNode first{{}, const_cast<char*>("B"), "take"};
    TaggedNode second{{}, const_cast<char*>("C"), "take"};
    DList list;
    AddTail(&list, &clip);
    AddTail(&list, &first);
    AddTail(&list, &second);

    EXPECT_EQ(FindNode(&list, "Clip"), &clip);
    EXPECT_EQ(FindNode(&list, "clip"), nullptr);
    EXPECT_EQ(FindNode(&list, "Cli"), nullptr);
    EXPECT_EQ(FindNode(&list, "Clipper"), nullptr);
    EXPECT_EQ(FindNode(&list, "take"), &first);
    EXPECT_EQ(FindNode(&list, "A"), nullptr);

    EXPECT_EQ(list.FindDNodeByName("A"), static_cast<DNode*>(&clip));
    EXPECT_EQ(list.FindDNodeByName("C"), static_cast<DNode*>(&second));
    EXPECT_EQ(list.FindDNodeByName("Clip"), nullptr);

    // Bytes compare unsigned: a high byte is a byte like any other.
    NamedNode high{{}, "\xE9t\xE9"};
    DList named;
    AddTail(&named, &high);
    EXPECT_EQ(named.FindDNodeByName("\xE9t\xE9"), &high);
    // E9 and C9 differ by the bit that separates ASCII cases, and still must not match.
    EXPECT_EQ(named.FindDNodeByName("\xC9t\xE9"), nullptr);
}

struct Visit {
    std::vector<DNode*> nodes;
    std::vector<qv_ulong> indices;
    qv_ulong stopAt = kNoIndex;
    bool unlink = false;
};

qv_ulong Record(DList* /*list*/, DNode* node, qv_ulong index, void* data) {
    auto* visit = static_cast<Visit*>(data);
    visit->nodes.push_back(node);
    visit->indices.push_back(index);
    if (visit->unlink) {
        // Remove reads the node's links to join its neighbours, so they can be cleared only
        // afterwards.
        Remove(node);
        node->next = node->prev = nullptr; // as if freed: the walk must not read it
    }
    // A nonzero value ends the iteration and becomes its result.
    return index == visit->stopAt ? 7 : 0;
}

TEST(DList, IterateStopsWithTheCallbacksValue) {
    DList list;
    DNode n[5];
    for (DNode& node : n) {
        AddTail(&list, &node);
    }
    Visit visit;
    visit.stopAt = 2;
    EXPECT_EQ(list.IterateDList(&Record, &visit), 7u);
    EXPECT_EQ(visit.indices, (std::vector<qv_ulong>{0, 1, 2}));
    EXPECT_EQ(visit.nodes, (std::vector<DNode*>{&n[0], &n[1], &n[2]}));

    Visit all;
    EXPECT_EQ(list.IterateDList(&Record, &all), 0u);
    EXPECT_EQ(all.indices, (std::vector<qv_ulong>{0, 1, 2, 3, 4}));
}

// Works only because the walk fetches the next node before it calls back. Each removal leaves the
// rest of the chain whole, until the header names its own sentinels again.
TEST(DList, IterateLetsTheCallbackUnlinkTheNodeItIsGiven) {
    DList list;
    DNode n[4];
    for (DNode& node : n) {
        AddTail(&list, &node);
    }
    Visit visit;
    visit.unlink = true;
    EXPECT_EQ(list.IterateDList(&Record, &visit), 0u);
    EXPECT_EQ(visit.nodes, (std::vector<DNode*>{&n[0], &n[1], &n[2], &n[3]}));
    EXPECT_EQ(visit.indices, (std::vector<qv_ulong>{0, 1, 2, 3}));
    EXPECT_EQ(NumNodes(&list), 0u);
    EXPECT_EQ(list.head, TailSentinel(list));
    EXPECT_EQ(list.tailPrev, HeadSentinel(list));
}

// The same early fetch seen from the other side: while a is visited, b is already chosen as next,
// so the node linked between them is passed over though it does stand in the chain.
TEST(DList, IterateDoesNotVisitANodeLinkedRightAfterTheCurrentOne) {
    DList list;
    DNode a, b, added;
    AddTail(&list, &a);
    AddTail(&list, &b);
    struct Data {
        DNode* added;
        std::vector<DNode*> seen;
    } data{&added, {}};
    auto func = [](DList* l, DNode* node, qv_ulong index, void* d) -> qv_ulong {
        auto* data = static_cast<Data*>(d);
        data->seen.push_back(node);
        if (index == 0) {
            l->Insert(data->added, node);
        }
        return 0;
    };
    EXPECT_EQ(list.IterateDList(func, &data), 0u);
    EXPECT_EQ(data.seen, (std::vector<DNode*>{&a, &b}));
    EXPECT_EQ(Chain(list), (std::vector<DNode*>{&a, &added, &b}));
}

// Assignment copies header words and no nodes. The first node's prev and the last node's next
// still name the source's sentinels, so a walk from the target ends at the source's tail word and
// needs the source alive. That is why Chain is run on the source only.
TEST(DList, AssignmentSharesTheSourcesNodes) {
    DList source;
    DNode n[3];
    for (DNode& node : n) {
        AddTail(&source, &node);
    }
    DList target;
    target = source;
    EXPECT_EQ(target.head, source.head);
    EXPECT_EQ(target.tail, nullptr);
    EXPECT_EQ(target.tailPrev, source.tailPrev);
    EXPECT_EQ(NumNodes(&target), 3u);
    EXPECT_EQ(GetNodePtr(&target, 2), &n[2]);
    EXPECT_EQ(NodeNumber(&target, &n[1]), 1u);
    EXPECT_EQ(Chain(source), (std::vector<DNode*>{&n[0], &n[1], &n[2]}));

    // From an empty source the target names the source's own words.
    DList empty;
    target = empty;
    EXPECT_EQ(target.head, TailSentinel(empty));
    EXPECT_EQ(target.tailPrev, HeadSentinel(empty));
    EXPECT_EQ(NumNodes(&target), 0u);
}

// Nodes bring their own links, so linking, searching and removing need no memory.
TEST(DList, NothingIsAllocated) {
    qv::sim::Resources before = qv::sim::Outstanding();
    DList list;
    NamedNode n[3] = {{{}, "a"}, {{}, "b"}, {{}, "c"}};
    for (NamedNode& node : n) {
        AddTail(&list, &node);
    }
    list.FindDNodeByName("c");
    RemHead(&list);
    RemTail(&list);
    EXPECT_EQ(qv::sim::FallibleCalls(qv::sim::Op::malloc), 0u);
    EXPECT_TRUE(qv::sim::Outstanding() == before);
}

} // namespace
