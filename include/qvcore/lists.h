// qvcore: intrusive lists.
//
// DList is the plain list: a header of three words and nodes that begin with two link
// words inside the caller's own records. XPList is the class-based list: its nodes
// derive from XPNode, know the list that holds them, and are deleted by the list when
// it is emptied or destroyed. Neither list allocates anything, and neither copies a
// name: names are pointers that stay the caller's. A list and its nodes are used by
// one thread at a time; no operation checks its arguments unless it says so.
#pragma once

#include "export.h"

#include <new>
#include <stddef.h>
#include <stdlib.h>

// ---- DList -----------------------------------------------------------------------

// The link part at the start of every node of a DList. For the last node of a list
// `next` is the address of the header's `tail` word; for the first, `prev` is the
// address of the header. A node that has been unlinked keeps both values, which mean
// nothing until it is linked again.
struct DNode {
    DNode* next;
    DNode* prev;
};

// The node that DList::FindDNodeByName searches: its name is the third word.
struct NamedNode : DNode {
    const char* name; // the caller's; never copied or freed
};

// The node that FindNode searches: `tag` is the caller's word, which nothing reads or
// writes; the name is the fourth word.
struct TaggedNode : DNode {
    void* tag;
    const char* name; // the caller's; never copied or freed
};

class DList;

// Called by DList::IterateDList with the list, the node, its index and the caller's
// data: 0 goes on, any other value stops the walk and is its result.
typedef qv_ulong (*DListIterateFunc)(DList* list, DNode* node, qv_ulong index, void* data);

// The header: `head` and `tail` are the head sentinel's links, `tail` and `tailPrev`
// the tail sentinel's (they share `tail`, which is always null). An empty list has
// `head` = &tail and `tailPrev` = the header itself. The header holds addresses of its
// own words, so it must stay at one address while nodes are linked to it; it keeps no
// count and has no clean-up step (nodes left in it are left alone).
//
// Counts and indices are found by walking from the head; indices start at 0 and
// 0xFFFFFFFF means "no index". A node is in at most one list, and nothing in it says
// which.
class QV_API DList {
public:
    DNode* head;
    DNode* tail;
    DNode* tailPrev;

    // An empty list (NewList does the same on memory the caller provides).
    DList();
    // Both copy forms copy the three words (see operator=).
    DList(const DList& source) = default;

    void AddHead(DNode* node);
    void AddTail(DNode* node);
    // The unlinked first (last) node, or null when the list is empty (nothing changes).
    DNode* RemHead();
    DNode* RemTail();
    // Links node directly after `after`, a node of this list; a null `after` is
    // AddHead. Only then is this list itself used.
    void Insert(DNode* node, DNode* after);
    // Unlinks a node of whatever list holds it; its own links are left as they were.
    static void Remove(DNode* node);

    // The first node, nearest the head, whose name (third word) equals `name` exactly:
    // byte by byte, case counts. Null when none does. Every node must have a name.
    NamedNode* FindDNodeByName(const char* name) const;
    // The node at `index`, or null when the list is shorter.
    DNode* FindDNodeByNumber(qv_ulong index) const;
    // The index of `node`, or 0xFFFFFFFF when it is not a node of this list (a node of
    // another list, a sentinel, null).
    qv_ulong FindDNodeIndex(const DNode* node) const;
    qv_ulong FindDNodeCount() const;

    // Calls func for each node from the head with its index; stops at the first
    // non-zero result and returns it, else returns 0 (also for an empty list, without a
    // call). The successor is read before each call, so func may unlink, and free, the
    // node it is given, never the one after it; a node it links right after the current
    // one is not visited.
    qv_ulong IterateDList(DListIterateFunc func, void* data);

    // Copies head, tail and tailPrev, in this order. This makes no second list: the
    // target shows the source's nodes (and, for an empty source, names the source's own
    // words) for as long as the source is unchanged; read through it, never add to or
    // remove from it.
    DList& operator=(const DList& source);
};

// The plain exports: one operation with the member of the same meaning, taking the list
// first.
extern "C" {

// Initialises the header at `list` as an empty list (as the constructor does).
QV_API void NewList(DList* list);
QV_API void AddHead(DList* list, DNode* node);
QV_API void AddTail(DList* list, DNode* node);
QV_API DNode* RemHead(DList* list);
QV_API DNode* RemTail(DList* list);
QV_API void Insert(DList* list, DNode* node, DNode* after);
QV_API void Remove(DNode* node);
// As DList::FindDNodeByName, but on TaggedNodes: the name is the fourth word.
QV_API TaggedNode* FindNode(const DList* list, const char* name);
// DList::FindDNodeByNumber, DList::FindDNodeIndex and DList::FindDNodeCount.
QV_API DNode* GetNodePtr(const DList* list, qv_ulong index);
QV_API qv_ulong NodeNumber(const DList* list, const DNode* node);
QV_API qv_ulong NumNodes(const DList* list);
}

// ---- XPList ----------------------------------------------------------------------

class XPList;
class XPNode;

// What an XPList::Iterate callback returns: XPListContinue goes on; any other value
// stops the walk and becomes its result. No other value has a name or a meaning to the
// list; the type is 32 bits wide and holds any 32-bit value.
enum XPListIteratorStatus : int { XPListContinue = 0 };

// Called by XPList::Iterate with the list, the node, its index and the caller's data.
typedef XPListIteratorStatus (*XPListIterateFunc)(XPList* list, XPNode* node, qv_long index,
                                                  void* data);
// Called by XPList::Find: 0 for the node sought, anything else for the others.
typedef qv_long (*XPListFindFunc)(const XPNode* node, const void* data);
// Called by XPList::Sort: negative when `a` goes before `b`; zero or positive puts `b`
// first. Only the sign counts.
typedef qv_long (*XPListCompareFunc)(const XPNode* a, const XPNode* b);

// The library's allocator, on which nodes live (memory.h declares it with the rest of
// the memory functions; it includes this header).
extern "C" {
QV_API void* AllocMemory(size_t size, unsigned int flags);
QV_API void FreeMemory(void* block);
}

// A node of an XPList. It is free (in no list: both links and the list null) or linked
// into exactly one list. A node that may still be in a list when the list is emptied
// or destroyed must be a single object made with `new`, since the list deletes it
// through this virtual destructor.
//
// Copies never carry links: a copy is a free node, and assignment leaves the target
// in the list it is in (or in none). For a free source and a free target that is the
// member-by-member copy; for a linked one the member copy would give a node that
// claims a place in a chain it does not belong to.
class QV_API XPNode {
public:
    XPNode();
    XPNode(const XPNode& other);
    XPNode& operator=(const XPNode& other);
    // A linked node leaves its list first.
    virtual ~XPNode();

    // The following (preceding) real node of its list, or null at the end and for a
    // free node.
    XPNode* GetNext() const;
    XPNode* GetPred() const;
    // Whether the node is in some list; XPList::IsInList asks about one list.
    bool IsInList() const;
    // The list that holds the node, or null.
    XPList* GetList() const;
    // True when both links are set: a linked node that is not a sentinel.
    bool IsRealNode() const;
    // Links this free node directly after `after`, in the list of `after`. When `after`
    // is null or in no list, nothing happens.
    void Insert(XPNode* after);
    // Unlinks the node from its own list; a free node stays as it is.
    void Remove();
    // The node's index in its own list; -1 for a free node.
    qv_long GetIndex() const;

    // Nodes live on the library's heap, whatever C runtime the host has (a debug or a
    // static one, another DLL's): `new` of a node, and of every class derived from
    // XPNode that declares no allocation of its own, takes the block from AllocMemory,
    // and every `delete` of one, the list's included, gives it back by FreeMemory. A
    // derived class that declares its own operator new and delete keeps them for both
    // sides: the deleting destructor a list calls is that class's own.
    //
    // A failed allocation does what the host's own `new` does: std::bad_alloc where the
    // host has exceptions, null from `new (std::nothrow)`; a host built without
    // exceptions has the process end (abort), as its runtime's `new` ends it there. The
    // host's compiler builds these with the host's settings, except where it calls the
    // DLL's exported copies instead of inlining them (a Visual C++ build that does not
    // inline, such as Debug's /Ob0): those are built without exceptions, so a failure
    // there ends the process.
    //
    // Blocks are aligned for every fundamental type (16 bytes); a class aligned beyond
    // that declares its own allocation. Arrays of nodes take the library's heap as well
    // (no list deletes an array). Placement new builds one node in the storage given; an
    // array is placed with the global form, `::new (storage) XPNode[n]`, which asks for
    // no more than the elements (a class's own placement form for arrays would add the
    // array's cookie to the size, so there is none).
    static void* operator new(size_t size) {
        void* block = AllocMemory(size, 0);
        if (block == nullptr) {
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
            throw std::bad_alloc();
#else
            abort();
#endif
        }
        return block;
    }
    static void* operator new[](size_t size) {
        return operator new(size);
    }
    static void* operator new(size_t size, const std::nothrow_t&) noexcept {
        return AllocMemory(size, 0);
    }
    static void* operator new[](size_t size, const std::nothrow_t&) noexcept {
        return AllocMemory(size, 0);
    }
    static void* operator new(size_t, void* place) noexcept {
        return place;
    }
    static void operator delete(void* block) noexcept {
        FreeMemory(block);
    }
    static void operator delete[](void* block) noexcept {
        FreeMemory(block);
    }
    static void operator delete(void* block, const std::nothrow_t&) noexcept {
        FreeMemory(block);
    }
    static void operator delete[](void* block, const std::nothrow_t&) noexcept {
        FreeMemory(block);
    }
    static void operator delete(void*, void*) noexcept {}

protected:
    XPNode* mNext;
    XPNode* mPrev;
    XPList* mList;

private:
    friend class XPList;
};

// A node with a name, by which XPList finds, sorts and names nodes. The node stores the
// pointer only: the string stays the caller's and must outlive its use as the name.
class QV_API XPNamedNode : public XPNode {
public:
    // A free node with a null name.
    XPNamedNode();
    // As for XPNode, and the name pointer is copied.
    XPNamedNode(const XPNamedNode& other);
    XPNamedNode& operator=(const XPNamedNode& other);
    // Leaves the name alone.
    ~XPNamedNode() override;

    const char* GetName() const;
    void SetName(const char* name);

protected:
    const char* mName;
};

// The list: two sentinel nodes held inside it and a count of real nodes. It stays at one
// address for its whole life. The count is trusted: every walk treats a count of 0 as an
// empty list. Linking and unlinking check nothing: a node handed to Insert, AddHead or
// AddTail is free, and a node handed to Remove is linked into this very list.
//
// Emptying or destroying the list deletes every node still in it (from the head),
// through its virtual destructor.
class QV_API XPList {
public:
    XPList();
    // A copy is a new empty list, and assignment leaves the target, nodes and all, as it
    // is: a node cannot be in two lists, and the member copy of a list would hold links
    // into the source's chain.
    XPList(const XPList& other);
    XPList& operator=(const XPList& other);
    // Deletes the nodes still in it.
    ~XPList();

    bool IsEmpty() const;
    qv_long GetCount() const;
    // The first (last) node, or null when the count is 0.
    XPNode* GetHead() const;
    XPNode* GetTail() const;
    // The same as node->GetNext() and node->GetPred(); the list is not consulted.
    XPNode* GetNext(const XPNode* node) const;
    XPNode* GetPred(const XPNode* node) const;
    XPNode* GetPrev(const XPNode* node) const;

    // Links `node` after `after`, or first when `after` is null.
    void Insert(XPNode* node, XPNode* after);
    // Unlinks `node`: its links and list become null, and this list's count drops.
    void Remove(XPNode* node);
    void AddHead(XPNode* node);
    void AddTail(XPNode* node);
    // Unlinks and returns the first (last) node, or null.
    XPNode* RemHead();
    XPNode* RemTail();

    // The first node, nearest the head, whose name equals `name` exactly (byte by byte,
    // case counts), or null. Every node of a list searched by name is an XPNamedNode with
    // a name.
    XPNamedNode* FindByName(const char* name) const;
    XPNamedNode* Find(const char* name) const;
    // The node at `index`, or null for a negative index or one not below the count.
    XPNode* FindByIndex(qv_long index) const;
    XPNode* Find(qv_long index) const;
    // The first node for which func returns 0, or null. func must leave the node it is
    // given where it is.
    XPNode* Find(XPListFindFunc func, const void* data) const;
    // Whether `node` is one of this list's nodes (compared by address).
    bool IsInList(const XPNode* node) const;
    // The index of `node` in this list, or -1.
    qv_long GetIndex(const XPNode* node) const;

    // Calls func for each node from the head with its index; returns the first status
    // other than XPListContinue, else XPListContinue (also for an empty list, without a
    // call). The successor is read before each call, so func may unlink or delete the
    // node it is given, never the one after it; a node it links right after the current
    // one is not visited.
    XPListIteratorStatus Iterate(XPListIterateFunc func, void* data);

    // Unlinks every node from the head and deletes it right after.
    void EmptyList();

    // Merge sort in place: nodes are relinked, never copied, and nothing is allocated;
    // the recursion is about log2(count) deep. A null compare orders the nodes (which are
    // then XPNamedNodes with names) by name without regard to case, A to Z folded to a to
    // z, so '_' sorts before letters and a name before a longer name it begins. Only
    // characters of one byte of the process's ANSI code page are folded: in a double-byte
    // code page the second byte of a character may be a letter and is compared as it
    // stands (in 932 the characters 83 41 and 83 61 differ); the code page is learnt once
    // per sort. On a tie the node of the later half goes first: the sort is not stable
    // (two equal nodes swap; three come out as the second, the third, the first). The
    // comparator is never given null and must not link, unlink or delete nodes; while it
    // runs the nodes are in temporary lists.
    void Sort(XPListCompareFunc compare);

    // Moves the node at index `from` to index `to`: it is removed, then added first when
    // `to` is 0, else linked after the node now at `to` - 1, or first when there is no
    // such node (a negative `to`, or one not below the count). An index `from` that
    // names no node moves nothing.
    void MoveNode(qv_long from, qv_long to);

    // Writes to `out` a name that no node of the list bears exactly (case counts) and
    // that is shorter than `size`, derived from `base`. `base` is read in full before
    // `out` is written, so `out` may be the buffer that holds it.
    //
    // `base` becomes a template. The first run of decimal digits is the number slot: the
    // run's value is where the counter starts, its length the width to which zeros pad
    // the number; the characters before it are the prefix, all after it (digits
    // included) the suffix. Without a digit run the slot follows the whole base name
    // with width 0, and the counter starts at 2 when a node bears exactly the base name,
    // else at 1. `base` is read a character of the process's ANSI code page at a time (as
    // the string routines read it); a digit is an ASCII digit that is a character of its
    // own. Reading stops once the stored template holds 997 bytes (a character takes its
    // bytes, '%' two, the digit run four, and the run is read whole), so about 1,000
    // bytes of a longer base name are used; a character is never read in part.
    //
    // Candidates are prefix + number + suffix. One that is not shorter than `size` loses
    // the last character of its suffix (of its prefix when the slot has width 0), whole
    // whatever its bytes, for good, and is tried again with the same counter; a taken one
    // is tried again with the counter one higher. The first that fits and is free is the
    // result. So a base name with a digit run comes back unchanged when it is free and
    // fits; one without gains a number.
    //
    // Decided where the rules leave the result open:
    // - With a digit run and the suffix used up, the prefix loses its last characters in
    //   turn, as without a digit run.
    // - When not even the padded number alone is shorter than `size`, `out` receives the
    //   empty string, which may itself be a taken name. With a `size` of 0 nothing is
    //   written.
    // - Candidates are made in a buffer of 1,024 bytes: one that is not shorter than that
    //   is shortened as for a smaller `size`.
    // - The counter is a decimal number of any length: a digit run beyond the 32-bit
    //   range keeps its value, and counting goes on past 2,147,483,647.
    // The call always ends (a node can refuse at most one candidate per length of the
    // template), uses fixed buffers of its own and allocates nothing.
    void MakeUniqueName(const char* base, char* out, size_t size) const;

protected:
    XPNode mHead;
    XPNode mTail;
    qv_long mCount;

private:
    static void sSplitList(XPList* source, XPList* first, XPList* second);
    static void sMergeLists(XPList* target, XPList* first, XPList* second,
                            XPListCompareFunc compare);
    static qv_long sXPNamedNodeCompare(const XPNode* a, const XPNode* b);
};
