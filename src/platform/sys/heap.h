// Seam: the runtime's general-purpose heap (what malloc, realloc and free serve).
#pragma once

#include "types.h"

namespace qv::sys {

void* crt_malloc(size_t size);
void* crt_realloc(void* block, size_t size);
void crt_free(void* block);

} // namespace qv::sys
