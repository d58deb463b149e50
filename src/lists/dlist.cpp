/*
 * Keeps a doubly linked list whose nodes are part of the callers' own records, so linking and
 * unlinking allocate and free nothing. The header doubles as two overlapping sentinel nodes, one
 * before the first node and one after the last, so that a node at either end has neighbours to
 * update like one in the middle. Searches, counts and iteration walk forward from the head
 * sentinel to the node whose next is null. The free functions at the end wrap the members, the
 * constructor or the shared name search.
 */
#include <qvcore/lists.h>

#include "dlist_words.h"

#include <cstddef>
#include <cstring>
#include <new>

// The header and the nodes are interface: hosts lay their records out around them.
static_assert(sizeof(void*) == 8, "pointer-sized words are 64 bits");
static_assert(sizeof(DNode) == 16 && offsetof(DNode, next) == 0 && offsetof(DNode, prev) == 8,
              "DNode is next, prev");
// The head sentinel is a DNode laid over words 0 and 1, the tail sentinel one over words 1 and 2.
// The shared word stays null: it is the prev of the first and the next of the second.
static_assert(sizeof(DList) == 24 && offsetof(DList, head) == 0 && offsetof(DList, tail) == 8 &&
                  offsetof(DList, tailPrev) == 16,
              "DList is head, tail, tailPrev");
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(sizeof(NamedNode) == 24 && offsetof(NamedNode, name) == 16,
              "a NamedNode's name is its third word");
static_assert(sizeof(TaggedNode) == 32 && offsetof(TaggedNode, tag) == 16 &&
                  offsetof(TaggedNode, name) == 24,
              "a TaggedNode's name is its fourth word");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace qv::lists {
namespace {

constexpr qv_ulong kNoIndex = 0xFFFFFFFFu;

// In an empty list this is the tail sentinel, not null, so callers test the result with IsReal.
DNode* First(const DList* list) {
    return Next(HeadSentinel(list));
}

// A real node is one whose next is set; the first node whose next is null is the tail
// sentinel, where every walk ends.
bool IsReal(const DNode* node) {
    return Next(node) != nullptr;
}

// word is the index of the name pointer within the node: 2 for a NamedNode, 3 for a TaggedNode.
// The first match in list order wins, and case counts.
DNode* FindByName(const DList* list, const char* name, int word) {
    for (DNode* node = First(list); IsReal(node); node = Next(node)) {
        if (std::strcmp(NameWord(node, word), name) == 0) {
            return node;
        }
    }
    return nullptr;
}

} // namespace
} // namespace qv::lists

using namespace qv::lists;

DList::DList() {
    Words(this)[0] = TailSentinel(this);
    Words(this)[1] = nullptr;
    Words(this)[2] = HeadSentinel(this);
}

// Linking and unlinking keep the neighbours they have read rather than reading them back
// through the node: a node shares no word with the header or its neighbours, so the value
// is the same, and the reload was a load waiting on the store before it.
void DList::AddHead(DNode* node) {
    DNode* headSentinel = HeadSentinel(this);
    DNode* first = Next(headSentinel);
    SetNext(node, first);
    SetNext(headSentinel, node);
    // In an empty list first is the tail sentinel, so this store sets the header's tailPrev.
    SetPrev(first, node);
    SetPrev(node, headSentinel);
}

void DList::AddTail(DNode* node) {
    DNode* tailSentinel = TailSentinel(this);
    DNode* last = Prev(tailSentinel);
    SetPrev(node, last);
    SetPrev(tailSentinel, node);
    SetNext(last, node);
    SetNext(node, tailSentinel);
}

DNode* DList::RemHead() {
    DNode* headSentinel = HeadSentinel(this);
    DNode* first = Next(headSentinel);
    if (!IsReal(first)) {
        return nullptr;
    }
    DNode* following = Next(first);
    SetNext(headSentinel, following);
    SetPrev(following, headSentinel);
    return first;
}

DNode* DList::RemTail() {
    DNode* headSentinel = HeadSentinel(this);
    DNode* tailSentinel = TailSentinel(this);
    DNode* last = Prev(tailSentinel);
    // IsReal would not do here: the head sentinel's next is not null even in an empty list, where
    // it is the tail sentinel.
    if (last == headSentinel) {
        return nullptr;
    }
    DNode* previous = Prev(last);
    SetPrev(tailSentinel, previous);
    SetNext(previous, tailSentinel);
    return last;
}

void DList::Insert(DNode* node, DNode* after) {
    if (after == nullptr) {
        AddHead(node);
        return;
    }
    DNode* following = Next(after);
    SetPrev(node, after);
    SetNext(node, following);
    SetNext(after, node);
    SetPrev(following, node);
}

// Needs no list, since only the two neighbours change, sentinels included. node must be linked: it
// keeps its own old links, and removing it again would write those old neighbours back into the
// list.
void DList::Remove(DNode* node) {
    DNode* previous = Prev(node);
    DNode* following = Next(node);
    SetNext(previous, following);
    SetPrev(following, previous);
}

NamedNode* DList::FindDNodeByName(const char* name) const {
    return static_cast<NamedNode*>(FindByName(this, name, 2));
}

// Counts from 0; an index equal to the number of nodes or above it gives null.
DNode* DList::FindDNodeByNumber(qv_ulong index) const {
    qv_ulong counter = 0;
    for (DNode* node = First(this); IsReal(node); node = Next(node), ++counter) {
        if (counter == index) {
            return node;
        }
    }
    return nullptr;
}

qv_ulong DList::FindDNodeIndex(const DNode* node) const {
    qv_ulong counter = 0;
    for (DNode* at = First(this); IsReal(at); at = Next(at), ++counter) {
        if (at == node) {
            return counter;
        }
    }
    return kNoIndex;
}

qv_ulong DList::FindDNodeCount() const {
    qv_ulong counter = 0;
    for (DNode* node = First(this); IsReal(node); node = Next(node)) {
        ++counter;
    }
    return counter;
}

// Calls func on the nodes in order until a call returns non-zero, and passes that value on; 0
// means that the walk reached the end.
qv_ulong DList::IterateDList(DListIterateFunc func, void* data) {
    DNode* node = First(this);
    if (!IsReal(node)) {
        return 0;
    }
    for (qv_ulong index = 0;; ++index) {
        // Read before the call, so that func may remove or free node; the successor must stay
        // linked. A node added at the tail during the last node's call is not visited, as
        // successor is already the tail sentinel.
        DNode* successor = Next(node);
        qv_ulong result = func(this, node, index, data);
        if (result != 0) {
            return result;
        }
        if (!IsReal(successor)) {
            return 0;
        }
        node = successor;
    }
}

DList& DList::operator=(const DList& source) {
    Words(this)[0] = Words(&source)[0];
    Words(this)[1] = Words(&source)[1];
    Words(this)[2] = Words(&source)[2];
    return *this;
}

QV_API void NewList(DList* list) {
    // Placement new only sets the header words in the caller's memory; nodes linked there before
    // are not touched.
    new (list) DList;
}
QV_API void AddHead(DList* list, DNode* node) {
    list->AddHead(node);
}
QV_API void AddTail(DList* list, DNode* node) {
    list->AddTail(node);
}
QV_API DNode* RemHead(DList* list) {
    return list->RemHead();
}
QV_API DNode* RemTail(DList* list) {
    return list->RemTail();
}
QV_API void Insert(DList* list, DNode* node, DNode* after) {
    list->Insert(node, after);
}
QV_API void Remove(DNode* node) {
    DList::Remove(node);
}
QV_API TaggedNode* FindNode(const DList* list, const char* name) {
    return static_cast<TaggedNode*>(FindByName(list, name, 3));
}
QV_API DNode* GetNodePtr(const DList* list, qv_ulong index) {
    return list->FindDNodeByNumber(index);
}
QV_API qv_ulong NodeNumber(const DList* list, const DNode* node) {
    return list->FindDNodeIndex(node);
}
QV_API qv_ulong NumNodes(const DList* list) {
    return list->FindDNodeCount();
}
