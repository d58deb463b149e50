// Only Win32 calls: movable global memory blocks and local memory.
#include <windows.h>

#include "sys/kernel/memory.h"

// Forwards movable global blocks and local memory to Win32, where a block's handle becomes an
// address only through GlobalLock.
static_assert(qv::sys::kGmemMoveable == GMEM_MOVEABLE && qv::sys::kGmemZeroInit == GMEM_ZEROINIT &&
                  qv::sys::kGhnd == GHND,
              "global memory flags");

namespace qv::sys {

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes) {
    return ::GlobalAlloc(flags, bytes);
}
void* GlobalLock(HGLOBAL block) {
    return ::GlobalLock(block);
}
// Dropping the last lock also answers false, so that alone is no error.
bool GlobalUnlock(HGLOBAL block) {
    return ::GlobalUnlock(block) != 0;
}
size_t GlobalSize(HGLOBAL block) {
    return ::GlobalSize(block);
}
// Null leaves the old block allocated; overwriting its only handle would leak it.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags) {
    return ::GlobalReAlloc(block, bytes, flags);
}
// Returns null on success.
HGLOBAL GlobalFree(HGLOBAL block) {
    return ::GlobalFree(block);
}

void* LocalFree(void* memory) {
    return ::LocalFree(memory);
}

} // namespace qv::sys
