// qvcore: memory allocation on the runtime's heap, and allocation trackers.
//
// AllocMemory, ReallocMemory and AllocString take from one heap, so a block from any
// of them may be resized by ReallocMemory and is released by FreeMemory. Blocks are the
// caller's until released. Failure is a null result; nothing else is reported and no
// last-error value is set. Any thread may call these four.
//
// A tracker is a DList at the start of a zero-filled 32-byte block; each tracked block
// is a 16-byte DNode header linked into it (newest first), followed by the caller's
// area. Tracked areas belong to their tracker: they are released by FreeMemoryTracked
// on that tracker or by FreeTracker, never by FreeMemory. A tracker is used by one
// thread at a time.
#pragma once

#include "export.h"
#include "lists.h"

// Asks AllocMemory to fill the block with zero bytes. No other flag bit has a meaning.
#define ALLOC_ZEROFILL 0x10000

extern "C" {

// A new block of size bytes, zero-filled when flags has ALLOC_ZEROFILL; null when the
// heap has no room.
QV_API void* AllocMemory(size_t size, unsigned int flags);

// Returns the block to the heap; null is accepted and ignored.
QV_API void FreeMemory(void* block);

// The heap's own resize: contents kept up to the smaller size, new bytes not cleared,
// the block may move. Null block: a fresh allocation. Size 0: releases the block and
// returns null. On failure null, and the old block stays valid and unchanged.
QV_API void* ReallocMemory(void* block, size_t size);

// A copy of the string in a new block (length + 1 bytes), or null.
QV_API char* AllocString(const char* string);

// A new empty tracker, or null. AllocTrackerA is the same function under another name.
QV_API DList* AllocTracker();
QV_API DList* AllocTrackerA();

// A new block of size bytes tracked by `tracker` (not null), linked at the head of its
// list; flags as for AllocMemory (with ALLOC_ZEROFILL the area is all zero). Null when
// the heap has no room, and when size is so large that adding the header would
// overflow; the tracker is then unchanged.
QV_API void* AllocMemoryTracked(DList* tracker, size_t size, unsigned int flags);

// Unlinks and releases the block whose area this is, searching from the newest block.
// A pointer the tracker does not hold (null, a block of another tracker or of
// AllocMemory) is ignored.
QV_API void FreeMemoryTracked(DList* tracker, void* area);

// Releases every block still tracked, newest first, then the tracker itself; null is
// ignored.
QV_API void FreeTracker(DList* tracker);
}
