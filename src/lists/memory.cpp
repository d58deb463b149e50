#include <qvcore/memory.h>

#include "../platform/sys.h"

#include <cstring>

QV_API void* AllocMemory(size_t size, unsigned int flags) {
    void* block = qv::sys::crt_malloc(size);
    if (block != nullptr && (flags & ALLOC_ZEROFILL) != 0) {
        std::memset(block, 0, size);
    }
    return block;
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
