// Only the runtime layer: operator new and delete, every form, on the Universal C
// runtime's heap, as Microsoft's runtime has them. Nodes, which the library deletes for
// the host, take their blocks through XPNode's own operators (AllocMemory) instead.
//
// There are no exceptions to report a failed allocation by: the forms that would throw
// end the process as an unhandled one would; the nothrow forms return null. The library
// itself never allocates with new.
#include <malloc.h>
#include <stdlib.h>

#include <cstddef>
#include <new>

namespace {

void* Allocate(std::size_t size) {
    void* block = malloc(size != 0 ? size : 1);
    if (block == nullptr) {
        abort();
    }
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    void* block = _aligned_malloc(size != 0 ? size : 1, static_cast<std::size_t>(alignment));
    if (block == nullptr) {
        abort();
    }
    return block;
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return malloc(size != 0 ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return malloc(size != 0 ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return _aligned_malloc(size != 0 ? size : 1, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return _aligned_malloc(size != 0 ? size : 1, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept {
    free(block);
}
void operator delete[](void* block) noexcept {
    free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    free(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}
