// Only the Windows runtime: the general-purpose heap.
#include "../sys.h"

#include <cstdlib>

namespace qv::sys {

void* crt_malloc(size_t size) {
    return std::malloc(size);
}
void* crt_realloc(void* block, size_t size) {
    return std::realloc(block, size);
}
void crt_free(void* block) {
    std::free(block);
}

} // namespace qv::sys
