// Linking and unlinking in XPList chains: the one copy of that code, for the list's own
// members and for its sort.
//
// XPNode and XPList keep their links protected. The helpers reach them through pointers
// to members, which a class derived from each may form; they are constants, so every
// access compiles to a plain load or store at a fixed offset.
#pragma once

#include <qvcore/lists.h>

namespace qv::lists {

struct NodeMembers : XPNode {
    static constexpr XPNode* XPNode::*kNext = &NodeMembers::mNext;
    static constexpr XPNode* XPNode::*kPrev = &NodeMembers::mPrev;
    static constexpr XPList* XPNode::*kList = &NodeMembers::mList;
};

struct ListMembers : XPList {
    static constexpr XPNode XPList::*kHead = &ListMembers::mHead;
    static constexpr XPNode XPList::*kTail = &ListMembers::mTail;
    static constexpr qv_long XPList::*kCount = &ListMembers::mCount;
};

inline XPNode* Next(const XPNode* node) {
    return node->*NodeMembers::kNext;
}
inline XPNode* Prev(const XPNode* node) {
    return node->*NodeMembers::kPrev;
}
inline XPNode* HeadSentinel(XPList* list) {
    return &(list->*ListMembers::kHead);
}
inline XPNode* TailSentinel(XPList* list) {
    return &(list->*ListMembers::kTail);
}
inline qv_long& Count(XPList* list) {
    return list->*ListMembers::kCount;
}

// Every link is written by a store of its own. A node's mNext and mPrev are neighbours,
// and compilers merge the two stores into one 16-byte store at -O2 and above; the next
// unlink reads them back as two 8-byte loads, which cannot take their value from that
// wider store while it is in flight and wait until it reaches the cache. A volatile
// store is never merged with another, and is still one plain 8-byte store.
inline void SetNext(XPNode* node, XPNode* next) {
    *static_cast<XPNode* volatile*>(&(node->*NodeMembers::kNext)) = next;
}
inline void SetPrev(XPNode* node, XPNode* prev) {
    *static_cast<XPNode* volatile*>(&(node->*NodeMembers::kPrev)) = prev;
}
inline void SetList(XPNode* node, XPList* list) {
    node->*NodeMembers::kList = list;
}

// Links a node of no list into `list` between `after` and `following`, which follows
// it. The caller reads `following` before: the node shares no word with its neighbours,
// and reading it back through the node made each link wait on the store before it.
inline void Link(XPList* list, XPNode* node, XPNode* after, XPNode* following) {
    SetPrev(node, after);
    SetNext(node, following);
    SetNext(after, node);
    SetPrev(following, node);
    SetList(node, list);
    ++Count(list);
}

// Unlinks a node of `list`, leaving it in no list.
inline void Unlink(XPList* list, XPNode* node) {
    XPNode* previous = Prev(node);
    XPNode* following = Next(node);
    SetNext(previous, following);
    SetPrev(following, previous);
    SetNext(node, nullptr);
    SetPrev(node, nullptr);
    SetList(node, nullptr);
    --Count(list);
}

// RemHead on `from` and AddTail on `to` in one, for the sort, which makes about
// 2 n log2 n such moves: through the two calls they were most of its cost. The lists and
// the node end exactly as the two calls leave them. `from` holds a node.
inline void MoveHeadToTail(XPList* from, XPList* to) {
    XPNode* head = HeadSentinel(from);
    XPNode* node = Next(head);
    XPNode* after = Next(node);
    XPNode* tail = TailSentinel(to);
    XPNode* last = Prev(tail);
    SetNext(head, after);
    SetPrev(after, head);
    --Count(from);
    Link(to, node, last, tail);
}

} // namespace qv::lists
