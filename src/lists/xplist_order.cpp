// XPList as an ordered collection of named nodes: sorting, moving, unique names.
#include <qvcore/lists.h>

#include "fold_compare.h"
#include "../core/ansi_code_page.h"
#include "unique_name.h"
#include "xplist_links.h"

using namespace qv::lists;

namespace {

int TrailingZeros(qv_ulong value) {
    int zeros = 0;
    for (; (value & 1) == 0; value >>= 1) {
        ++zeros;
    }
    return zeros;
}

// Appends every node of `from` to `to` in their order, leaving `from` empty: what moving
// them one at a time leaves, with the links between them kept as they are.
void MoveAll(XPList* from, XPList* to) {
    if (Count(from) == 0) {
        return;
    }
    XPNode* head = HeadSentinel(from);
    XPNode* tail = TailSentinel(from);
    XPNode* first = Next(head);
    XPNode* last = Prev(tail);
    for (XPNode* node = first;; node = Next(node)) {
        SetList(node, to);
        if (node == last) {
            break;
        }
    }
    XPNode* toTail = TailSentinel(to);
    XPNode* before = Prev(toTail);
    SetNext(before, first);
    SetPrev(first, before);
    SetNext(last, toTail);
    SetPrev(toTail, last);
    Count(to) += Count(from);
    SetNext(head, tail);
    SetPrev(tail, head);
    Count(from) = 0;
}

// A named node's name, read in place: GetName is a call into another object.
struct NamedMembers : XPNamedNode {
    static constexpr const char* XPNamedNode::*kName = &NamedMembers::mName;
};

const char* NameOf(const XPNode* node) {
    return static_cast<const XPNamedNode*>(node)->*NamedMembers::kName;
}

// The default order in a code page where every letter is a character of its own, and in
// a double-byte one.
struct FoldedNames {
    qv_long operator()(const XPNode* a, const XPNode* b) const {
        return CompareFolded(NameOf(a), NameOf(b));
    }
};
struct FoldedNamesDoubleByte {
    const qv::core::CodePage* cp;
    qv_long operator()(const XPNode* a, const XPNode* b) const {
        return CompareFoldedDoubleByte(*cp, NameOf(a), NameOf(b));
    }
};

template <typename Compare>
void Merge(XPList* target, XPList* first, XPList* second, Compare compare) {
    while (Count(first) != 0 && Count(second) != 0) {
        // A tie goes to the second half: this is what makes the tie orders come out.
        if (compare(Next(HeadSentinel(first)), Next(HeadSentinel(second))) < 0) {
            MoveHeadToTail(first, target);
        } else {
            MoveHeadToTail(second, target);
        }
    }
    // No comparison follows: the rest goes over in one piece.
    MoveAll(first, target);
    MoveAll(second, target);
}

template <typename Compare>
void SortBy(XPList* list, Compare compare);

// Each level holds its halves in lists of its own: nothing is allocated, and the halves
// are within one node of each other, so the recursion is ceil(log2 n) deep.
//
// Before its first comparison the recursion splits its left edge again and again: the
// list into two halves, the first half into two, and so on, until the first list holds
// one node. Where a node ends depends on its position alone (the node at position p > 0
// stays in the second half of the split that the lowest set bit of p names, the node at
// 0 reaches the bottom), so one pass deals every node straight into that list, and the
// lists then hold exactly what the splits leave them. Every later step, each comparison
// included, is the recursion's own.
template <typename Compare>
struct LeftEdge {
    XPList* source;
    Compare compare;
    int depth; // splits until the first list holds one node: ceil(log2 count)
    XPList* seconds[32];

    // The level-th split of the left edge, of `above` (the source at level 1).
    void Level(XPList* above, int level) {
        XPList first;
        XPList second;
        seconds[level] = &second;
        if (level < depth) {
            Level(&first, level + 1);
        } else {
            Deal(&first);
        }
        SortBy(&second, compare);
        Merge(above, &first, &second, compare);
    }

    void Deal(XPList* bottom) {
        XPNode* head = HeadSentinel(source);
        XPNode* end = TailSentinel(source);
        XPNode* node = Next(head);
        for (qv_ulong position = 0; node != end; ++position) {
            XPNode* following = Next(node);
            XPList* to = position == 0 ? bottom : seconds[TrailingZeros(position) + 1];
            XPNode* tail = TailSentinel(to);
            Link(to, node, Prev(tail), tail);
            node = following;
        }
        SetNext(head, end);
        SetPrev(end, head);
        Count(source) = 0;
    }
};

template <typename Compare>
void SortBy(XPList* list, Compare compare) {
    if (Count(list) <= 1) {
        return;
    }
    int depth = 1;
    while ((qv_ulong{1} << depth) < static_cast<qv_ulong>(Count(list))) {
        ++depth;
    }
    LeftEdge<Compare> edge{list, compare, depth, {}};
    edge.Level(list, 1);
}

qv_long CompareNames(const qv::core::CodePage& cp, const XPNode* a, const XPNode* b) {
    return CompareFolded(cp, NameOf(a), NameOf(b));
}

} // namespace

void XPList::Sort(XPListCompareFunc compare) {
    if (compare == nullptr) {
        compare = &sXPNamedNodeCompare;
    }
    if (mCount <= 1) {
        return;
    }
    if (compare != &sXPNamedNodeCompare) {
        SortBy(this, compare);
        return;
    }
    // The default order is compared in place rather than through the pointer, in the
    // code page learnt once for the whole sort rather than at each comparison.
    const qv::core::CodePage cp = qv::core::AnsiCodePage();
    if (cp.kind == qv::core::TextKind::DoubleByte) {
        SortBy(this, FoldedNamesDoubleByte{&cp});
    } else {
        SortBy(this, FoldedNames{});
    }
}

// Sort deals its left edge instead; the split stays as it was, for the class's interface.
void XPList::sSplitList(XPList* source, XPList* first, XPList* second) {
    while (source->mCount >= 2) {
        MoveHeadToTail(source, first);
        MoveHeadToTail(source, second);
    }
    if (source->mCount != 0) {
        MoveHeadToTail(source, first);
    }
}

void XPList::sMergeLists(XPList* target, XPList* first, XPList* second, XPListCompareFunc compare) {
    if (compare == &sXPNamedNodeCompare) {
        const qv::core::CodePage cp = qv::core::AnsiCodePage();
        Merge(target, first, second,
              [&cp](const XPNode* a, const XPNode* b) { return CompareNames(cp, a, b); });
    } else {
        Merge(target, first, second, compare);
    }
}

qv_long XPList::sXPNamedNodeCompare(const XPNode* a, const XPNode* b) {
    return CompareNames(qv::core::AnsiCodePage(), a, b);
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

void XPList::MakeUniqueName(const char* base, char* out, size_t size) const {
    qv::lists::UniqueName search(base, size, qv::lists::kWindow, qv::core::CodePageFor(base));
    while (search.Walking()) {
        if (mCount != 0) {
            for (const XPNode* node = mHead.mNext; node != &mTail; node = node->mNext) {
                search.Offer(static_cast<const XPNamedNode*>(node)->GetName());
            }
        }
        search.EndWalk();
    }
    search.Write(out);
}
