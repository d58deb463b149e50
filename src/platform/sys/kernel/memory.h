// Seam, kernel: movable global memory blocks and local memory.
#pragma once

#include "../base.h"

namespace qv::sys {

// GMEM_MOVEABLE, GMEM_ZEROINIT and GHND.
enum : uint32_t {
    kGmemMoveable = 0x0002,
    kGmemZeroInit = 0x0040,
    kGhnd = kGmemMoveable | kGmemZeroInit,
};

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes);
// The block's bytes, or null; every successful lock needs its GlobalUnlock.
void* GlobalLock(HGLOBAL block);
bool GlobalUnlock(HGLOBAL block);
// The block's size in bytes; 0 for a handle that names no block.
size_t GlobalSize(HGLOBAL block);
// The block resized (and possibly moved: use the handle returned); null on failure,
// and the old block is then still valid.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags);
// Null on success, the handle itself on failure.
HGLOBAL GlobalFree(HGLOBAL block);

// Null on success, the block itself on failure.
void* LocalFree(void* memory);

} // namespace qv::sys
