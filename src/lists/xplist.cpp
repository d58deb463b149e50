/*
 * Keeps objects in a doubly linked chain whose links lie in the objects themselves, so linking and
 * unlinking allocate nothing. Each list embeds two sentinels that bound the chain: the head has no
 * predecessor and the tail no successor, and those null links tell a walk where to stop. Adding
 * and removing end in Link and Unlink, which keep a node's owner pointer and the list's count in
 * step with the chain. A list owns its nodes: a node destroyed early unlinks itself, and a
 * destroyed list deletes those it still holds.
 */
#include <qvcore/lists.h>

#include "xplist_links.h"

#include <cstddef>
#include <cstring>

// ---- XPNode ----------------------------------------------------------------------

XPNode::XPNode() : mNext(nullptr), mPrev(nullptr), mList(nullptr) {
    // The layout is interface: a vtable pointer with one entry, then the three links.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    static_assert(sizeof(XPNode) == 32 && offsetof(XPNode, mNext) == 8 &&
                      offsetof(XPNode, mPrev) == 16 && offsetof(XPNode, mList) == 24,
                  "XPNode is vtable, mNext, mPrev, mList");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

// A copy starts in no list: with copied links it would point at neighbours that do not point back,
// and its destructor would unlink it from a chain it never joined.
XPNode::XPNode(const XPNode& /*other*/) : XPNode() {}

XPNode& XPNode::operator=(const XPNode& /*other*/) {
    return *this;
}

XPNode::~XPNode() {
    // A linked node always has a successor, if only the tail sentinel, so a null mNext means there
    // is nothing to unlink.
    if (mNext != nullptr) {
        mList->Remove(this);
    }
}

XPNode* XPNode::GetNext() const {
    XPNode* next = mNext;
    // Only the tail sentinel has a null mNext while linked, so a neighbour without a successor is
    // the end of the chain and is not handed out.
    return next != nullptr && next->mNext != nullptr ? next : nullptr;
}

XPNode* XPNode::GetPred() const {
    XPNode* pred = mPrev;
    return pred != nullptr && pred->mPrev != nullptr ? pred : nullptr;
}

bool XPNode::IsInList() const {
    return mList != nullptr;
}

XPList* XPNode::GetList() const {
    return mList;
}

// Each sentinel lacks one of the two links, so both must be set; IsInList, by contrast, is true
// for sentinels too.
bool XPNode::IsRealNode() const {
    return mNext != nullptr && mPrev != nullptr;
}

void XPNode::Insert(XPNode* after) {
    if (after != nullptr && after->mList != nullptr) {
        after->mList->Insert(this, after);
    }
}

void XPNode::Remove() {
    if (mList != nullptr) {
        mList->Remove(this);
    }
}

qv_long XPNode::GetIndex() const {
    return mList != nullptr ? mList->GetIndex(this) : -1;
}

// ---- XPNamedNode -----------------------------------------------------------------

XPNamedNode::XPNamedNode() : mName(nullptr) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    static_assert(sizeof(XPNamedNode) == 40 && offsetof(XPNamedNode, mName) == 32,
                  "XPNamedNode adds mName after the XPNode part");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

// Copies the name pointer, not the characters, so both nodes share one string that must outlive
// them. The copy is in no list.
XPNamedNode::XPNamedNode(const XPNamedNode& other) : XPNode(other), mName(other.mName) {}

XPNamedNode& XPNamedNode::operator=(const XPNamedNode& other) {
    XPNode::operator=(other);
    mName = other.mName;
    return *this;
}

XPNamedNode::~XPNamedNode() = default;

const char* XPNamedNode::GetName() const {
    return mName;
}

void XPNamedNode::SetName(const char* name) {
    mName = name;
}

// ---- XPList ----------------------------------------------------------------------

XPList::XPList() : mCount(0) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    static_assert(sizeof(XPList) == 72 && offsetof(XPList, mHead) == 0 &&
                      offsetof(XPList, mTail) == 32 && offsetof(XPList, mCount) == 64,
                  "XPList is mHead, mTail, mCount");
    static_assert(sizeof(qv_long) == 4, "the count is 32 bits");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    // An empty chain is the two sentinels pointing at each other, so linking and unlinking never
    // meet a null neighbour.
    mHead.mNext = &mTail;
    mHead.mPrev = nullptr;
    mHead.mList = this;
    mTail.mNext = nullptr;
    mTail.mPrev = &mHead;
    mTail.mList = this;
}

// The copy is empty: a node has one set of links and can be in one list only.
XPList::XPList(const XPList& /*other*/) : XPList() {}

XPList& XPList::operator=(const XPList& /*other*/) {
    return *this;
}

XPList::~XPList() {
    EmptyList();
    // The sentinels are destroyed next (the tail first): unlinked, they touch nothing.
    mHead.mNext = nullptr;
    mHead.mList = nullptr;
    mTail.mPrev = nullptr;
    mTail.mList = nullptr;
}

bool XPList::IsEmpty() const {
    return mCount == 0;
}

qv_long XPList::GetCount() const {
    return mCount;
}

XPNode* XPList::GetHead() const {
    // In an empty list mHead.mNext is the tail sentinel, which the count test keeps from callers.
    return mCount != 0 ? mHead.mNext : nullptr;
}

XPNode* XPList::GetTail() const {
    return mCount != 0 ? mTail.mPrev : nullptr;
}

XPNode* XPList::GetNext(const XPNode* node) const {
    return node->GetNext();
}

XPNode* XPList::GetPred(const XPNode* node) const {
    return node->GetPred();
}

XPNode* XPList::GetPrev(const XPNode* node) const {
    return node->GetPred();
}

// The node must be in no list, as its links are overwritten, and `after` must belong to this list,
// whose count grows.
void XPList::Insert(XPNode* node, XPNode* after) {
    if (after == nullptr) {
        after = &mHead;
    }
    qv::lists::Link(this, node, after, after->mNext);
}

// The node must be in this list: the count that drops is this one's, whatever the node's own mList
// says.
void XPList::Remove(XPNode* node) {
    qv::lists::Unlink(this, node);
}

void XPList::AddHead(XPNode* node) {
    Insert(node, &mHead);
}

// Insert after the last node, written out: through Insert it tested `after` for null,
// about 7 % of a queue's AddTail + RemHead.
void XPList::AddTail(XPNode* node) {
    qv::lists::Link(this, node, mTail.mPrev, &mTail);
}

XPNode* XPList::RemHead() {
    if (mCount == 0) {
        return nullptr;
    }
    XPNode* node = mHead.mNext;
    Remove(node);
    return node;
}

XPNode* XPList::RemTail() {
    if (mCount == 0) {
        return nullptr;
    }
    XPNode* node = mTail.mPrev;
    Remove(node);
    return node;
}

XPNamedNode* XPList::FindByName(const char* name) const {
    for (XPNode* node = GetHead(); node != nullptr; node = node->GetNext()) {
        // The cast is unchecked: every node up to the match must be an XPNamedNode with a non-null
        // name. Case matters here, unlike in the default sort order.
        auto* named = static_cast<XPNamedNode*>(node);
        if (std::strcmp(named->GetName(), name) == 0) {
            return named;
        }
    }
    return nullptr;
}

XPNamedNode* XPList::Find(const char* name) const {
    return FindByName(name);
}

// Counts from 0 at the head; a negative index or one not below the count walks the whole list and
// yields null.
XPNode* XPList::FindByIndex(qv_long index) const {
    qv_long counter = 0;
    for (XPNode* node = GetHead(); node != nullptr; node = node->GetNext(), ++counter) {
        if (counter == index) {
            return node;
        }
    }
    return nullptr;
}

XPNode* XPList::Find(qv_long index) const {
    return FindByIndex(index);
}

XPNode* XPList::Find(XPListFindFunc func, const void* data) const {
    for (XPNode* node = GetHead(); node != nullptr; node = node->GetNext()) {
        // A result of 0 means a match, as with strcmp.
        if (func(node, data) == 0) {
            return node;
        }
    }
    return nullptr;
}

bool XPList::IsInList(const XPNode* node) const {
    for (XPNode* at = GetHead(); at != nullptr; at = at->GetNext()) {
        // Only addresses are compared and `node` is never read, so null or a pointer to a
        // destroyed node is allowed.
        if (at == node) {
            return true;
        }
    }
    return false;
}

qv_long XPList::GetIndex(const XPNode* node) const {
    qv_long counter = 0;
    for (XPNode* at = GetHead(); at != nullptr; at = at->GetNext(), ++counter) {
        if (at == node) {
            return counter;
        }
    }
    return -1;
}

XPListIteratorStatus XPList::Iterate(XPListIterateFunc func, void* data) {
    XPNode* node = GetHead();
    for (qv_long index = 0; node != nullptr; ++index) {
        // The chain's only node without a successor is this list's tail sentinel: comparing
        // with it spares a load of the next node before each call.
        XPNode* successor = node->mNext != &mTail ? node->mNext : nullptr;
        // The successor was read beforehand, so the callback may remove or delete `node`, but must
        // leave the successor in place. Index counts calls, so removals do not shift it.
        XPListIteratorStatus status = func(this, node, index, data);
        if (status != XPListContinue) {
            return status;
        }
        node = successor;
    }
    return XPListContinue;
}

void XPList::EmptyList() {
    // RemHead clears the node's links before the delete, so its destructor does not unlink it a
    // second time. Nodes must come from new.
    while (XPNode* node = RemHead()) {
        delete node;
    }
}
