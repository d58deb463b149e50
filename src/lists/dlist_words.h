// The words of a DList chain.
//
// The header's three words double as the links of its two sentinels, so a link may lie
// in a DNode or in a DList. Every link is therefore read and written as a word of type
// DNode*, never through the member that happens to hold it: to the compiler a header
// word and a node word are then the same kind of object, and no store is assumed not
// to reach a later load.
#pragma once

#include <qvcore/lists.h>

namespace qv::lists {

inline DNode** Words(const void* at) {
    return static_cast<DNode**>(const_cast<void*>(at));
}

inline DNode* Next(const DNode* node) {
    return Words(node)[0];
}
inline DNode* Prev(const DNode* node) {
    return Words(node)[1];
}
// Every link is written by a store of its own. A node's next and prev are neighbours,
// and compilers merge two stores to them into one 16-byte store at -O2 and above; the
// next unlink reads them back as two 8-byte loads, which cannot take their value from
// that wider store while it is in flight and wait until it reaches the cache. A volatile
// store is never merged with another, and is still one plain 8-byte store.
inline void SetNext(DNode* node, DNode* next) {
    *static_cast<DNode* volatile*>(&Words(node)[0]) = next;
}
inline void SetPrev(DNode* node, DNode* prev) {
    *static_cast<DNode* volatile*>(&Words(node)[1]) = prev;
}

// The head sentinel starts at `head`, the tail sentinel at `tail`.
inline DNode* HeadSentinel(const DList* list) {
    return reinterpret_cast<DNode*>(Words(list));
}
inline DNode* TailSentinel(const DList* list) {
    return reinterpret_cast<DNode*>(Words(list) + 1);
}

// The name word of a node: the third of a NamedNode, the fourth of a TaggedNode.
inline const char* NameWord(const DNode* node, int word) {
    return reinterpret_cast<const char* const*>(node)[word];
}

} // namespace qv::lists
