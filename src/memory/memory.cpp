#include <qvcore/memory.h>

#include "sys/sys.h"
#include "../lists/dlist_words.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Out of line so that the plain path below needs no frame of its own (cl knows no gnu::
// attribute).
#if defined(_MSC_VER) && !defined(__clang__)
#define QV_NOINLINE __declspec(noinline)
#else
#define QV_NOINLINE [[gnu::noinline]]
#endif
QV_NOINLINE void* AllocZeroFilled(size_t size) {
    void* block = qv::sys::crt_malloc(size);
    if (block != nullptr) {
        std::memset(block, 0, size);
    }
    return block;
}

} // namespace

QV_API void* AllocMemory(size_t size, unsigned int flags) {
    // Both paths are jumps: a frame of its own around the heap's call cost about a tenth
    // of a bare malloc.
    if ((flags & ALLOC_ZEROFILL) != 0) {
        return AllocZeroFilled(size);
    }
    return qv::sys::crt_malloc(size);
}

QV_API void FreeMemory(void* block) {
    if (block != nullptr) {
        qv::sys::crt_free(block);
    }
}

QV_API void* ReallocMemory(void* block, size_t size) {
    if (size == 0) {
        // The runtime's realloc(block, 0) differs between C libraries; the interface
        // promises a release and a null result.
        FreeMemory(block);
        return nullptr;
    }
    return qv::sys::crt_realloc(block, size);
}

QV_API char* AllocString(const char* string) {
    size_t size = std::strlen(string) + 1;
    char* copy = static_cast<char*>(AllocMemory(size, 0));
    if (copy != nullptr) {
        std::memcpy(copy, string, size);
    }
    return copy;
}

namespace {

// A tracker's block holds its DList and one word that stays zero; a tracked block
// begins with its DNode header.
constexpr size_t kTrackerBlock = 32;
constexpr size_t kTrackedHeader = 16;
static_assert(sizeof(DList) + sizeof(void*) == kTrackerBlock, "the 32-byte tracker block");
static_assert(sizeof(DNode) == kTrackedHeader, "the 16-byte tracked header");

} // namespace

QV_API DList* AllocTracker() {
    void* block = AllocMemory(kTrackerBlock, ALLOC_ZEROFILL);
    if (block == nullptr) {
        return nullptr;
    }
    DList* tracker = static_cast<DList*>(block);
    NewList(tracker);
    return tracker;
}

QV_API DList* AllocTrackerA() {
    return AllocTracker();
}

QV_API void* AllocMemoryTracked(DList* tracker, size_t size, unsigned int flags) {
    if (size > SIZE_MAX - kTrackedHeader) {
        return nullptr;
    }
    void* block = AllocMemory(size + kTrackedHeader, flags);
    if (block == nullptr) {
        return nullptr;
    }
    DNode* header = new (block) DNode;
    tracker->AddHead(header);
    return static_cast<char*>(block) + kTrackedHeader;
}

QV_API void FreeMemoryTracked(DList* tracker, void* area) {
    // Compared as addresses: `area` may be any pointer, null included.
    uintptr_t wanted = reinterpret_cast<uintptr_t>(area);
    using namespace qv::lists;
    for (DNode* header = Next(HeadSentinel(tracker)); Next(header) != nullptr;
         header = Next(header)) {
        if (reinterpret_cast<uintptr_t>(header) + kTrackedHeader == wanted) {
            DList::Remove(header);
            FreeMemory(header);
            return;
        }
    }
}

QV_API void FreeTracker(DList* tracker) {
    if (tracker == nullptr) {
        return;
    }
    while (DNode* header = tracker->RemHead()) {
        FreeMemory(header);
    }
    FreeMemory(tracker);
}
