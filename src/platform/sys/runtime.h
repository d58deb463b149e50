// Seam: the C runtime the library shares with its host (its heap and its formatter).
#pragma once

#include "base.h"

#include <cstdarg>

// ---- the heap (what malloc, realloc and free serve) ---------------------------------

#if defined(_WIN32)

// The runtime's own import entries, as its import library names them.
extern "C" {
extern void* (*__imp_malloc)(size_t);
extern void* (*__imp_realloc)(void*, size_t);
extern void (*__imp_free)(void*);
}

namespace qv::sys {

// Called in place through the runtime's import entries. AllocMemory and FreeMemory sit on
// the host's hot paths: each jump on the way (a seam function of its own, then the import
// stub, each on another page of the DLL) made them 5-13% slower under Wine than the
// host's own malloc and free in the same loop; reached in one jump, within 2%.
inline void* crt_malloc(size_t size) {
    return __imp_malloc(size);
}
inline void* crt_realloc(void* block, size_t size) {
    return __imp_realloc(block, size);
}
inline void crt_free(void* block) {
    __imp_free(block);
}

} // namespace qv::sys

#else

namespace qv::sys {

void* crt_malloc(size_t size);
void* crt_realloc(void* block, size_t size);
void crt_free(void* block);

} // namespace qv::sys

#endif

namespace qv::sys {

// ---- the formatter --------------------------------------------------------------------

// The runtime's printf-style formatter (_vsnprintf): at most size bytes; the count
// written without the NUL, or -1 when the output did not fit (also on an error). When
// the count equals size no NUL is written.
int _vsnprintf(char* buffer, size_t size, const char* format, va_list args);
// The count the same format and arguments produce, or -1 on an error.
int _vscprintf(const char* format, va_list args);

} // namespace qv::sys
