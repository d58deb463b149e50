#include <qvcore/files.h>

#include "sys/sys.h"

namespace {

// After a miss at index end: empties the slots before it that hold what the library
// gives for their names, the ones this call filled among them, since they point into a
// library about to be released.
void ForgetResolved(HMODULE library, const char* const* names, FARPROC* functions, size_t end) {
    for (size_t i = 0; i < end; ++i) {
        if (functions[i] != nullptr && functions[i] == qv::sys::GetProcAddress(library, names[i])) {
            functions[i] = nullptr;
        }
    }
}

} // namespace

QV_API bool LoadDLLFunctions(const char* fileName, HMODULE* module, const char* const* names,
                             FARPROC* functions) {
    if (*module != nullptr) {
        return true;
    }
    HMODULE library = qv::sys::LoadLibraryA(fileName);
    if (library == nullptr) {
        return false;
    }
    for (size_t i = 0; names[i] != nullptr; ++i) {
        if (functions[i] != nullptr) {
            continue;
        }
        functions[i] = qv::sys::GetProcAddress(library, names[i]);
        if (functions[i] == nullptr) {
            ForgetResolved(library, names, functions, i);
            qv::sys::FreeLibrary(library);
            return false;
        }
    }
    *module = library;
    return true;
}
