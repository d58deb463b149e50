// XPList as an ordered collection of named nodes: sorting, moving, unique names.
#include <qvcore/lists.h>

#include "unique_name.h"
#include "xplist_links.h"

void XPList::Sort(XPListCompareFunc compare) {
    if (compare == nullptr) {
        compare = &sXPNamedNodeCompare;
    }
    if (mCount <= 1) {
        return;
    }
    // Each level holds its halves in lists of its own: nothing is allocated, and the
    // halves are within one node of each other, so the recursion is ceil(log2 n) deep.
    XPList first;
    XPList second;
    sSplitList(this, &first, &second);
    first.Sort(compare);
    second.Sort(compare);
    sMergeLists(this, &first, &second, compare);
}

void XPList::sSplitList(XPList* source, XPList* first, XPList* second) {
    while (source->mCount >= 2) {
        qv::lists::MoveHeadToTail(source, first);
        qv::lists::MoveHeadToTail(source, second);
    }
    if (source->mCount != 0) {
        qv::lists::MoveHeadToTail(source, first);
    }
}

void XPList::sMergeLists(XPList* target, XPList* first, XPList* second, XPListCompareFunc compare) {
    while (first->mCount != 0 && second->mCount != 0) {
        // A tie goes to the second half: this is what makes the tie orders come out.
        if (compare(first->mHead.mNext, second->mHead.mNext) < 0) {
            qv::lists::MoveHeadToTail(first, target);
        } else {
            qv::lists::MoveHeadToTail(second, target);
        }
    }
    while (first->mCount != 0) {
        qv::lists::MoveHeadToTail(first, target);
    }
    while (second->mCount != 0) {
        qv::lists::MoveHeadToTail(second, target);
    }
}

qv_long XPList::sXPNamedNodeCompare(const XPNode* a, const XPNode* b) {
    const auto* left =
        reinterpret_cast<const unsigned char*>(static_cast<const XPNamedNode*>(a)->GetName());
    const auto* right =
        reinterpret_cast<const unsigned char*>(static_cast<const XPNamedNode*>(b)->GetName());
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : int{c}; };
    for (;; ++left, ++right) {
        int l = fold(*left);
        int r = fold(*right);
        if (l != r || l == 0) {
            return l - r;
        }
    }
}

void XPList::MoveNode(qv_long from, qv_long to) {
    XPNode* node = FindByIndex(from);
    if (node == nullptr) {
        return;
    }
    Remove(node);
    if (to == 0) {
        AddHead(node);
    } else {
        Insert(node, FindByIndex(to - 1));
    }
}

namespace {

bool TakenInList(const char* name, const void* list) {
    return static_cast<const XPList*>(list)->FindByName(name) != nullptr;
}

} // namespace

void XPList::MakeUniqueName(const char* base, char* out, size_t size) const {
    qv::lists::MakeUniqueName(base, out, size, &TakenInList, this);
}
