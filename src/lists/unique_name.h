// Unique names derived from a base name: the rules of XPList::MakeUniqueName, apart from
// the list that says which names are taken.
#pragma once

#include <cstddef>

namespace qv::lists {

// Whether a node bears exactly this name.
using NameTaken = bool (*)(const char* name, const void* context);

// Writes to out (size bytes) the first candidate made from base that is shorter than
// size and not taken; see XPList::MakeUniqueName for the rules and the decisions. base
// is read in full before out is written, so the two may be one buffer. Uses fixed
// buffers of its own and allocates nothing.
void MakeUniqueName(const char* base, char* out, size_t size, NameTaken taken, const void* context);

// The limits: reading of the base name stops once the stored template (one byte per
// character, two per '%', four for the digit run) holds kTemplateStop bytes; a
// candidate holds at most kCandidateSize - 1 characters.
constexpr size_t kTemplateSize = 1008;
constexpr size_t kTemplateStop = 997;
constexpr size_t kCandidateSize = 1024;

} // namespace qv::lists
