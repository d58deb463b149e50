// qvcore: memory allocation on the runtime's heap.
//
// AllocMemory, ReallocMemory and AllocString take from one heap, so a block from any
// of them may be resized by ReallocMemory and is released by FreeMemory. Blocks are the
// caller's until released. Failure is a null result; nothing else is reported and no
// last-error value is set. Any thread may call these.
#pragma once

#include "export.h"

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
}
