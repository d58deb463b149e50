// The wrappers of the imports: the three made from the list's rows (a plain failure, one
// that also counts the object its call makes, one that counts the object its call
// releases), and each import's wrapper of its own.
#include "counting.h"

#include <stdarg.h>
#include <string.h>

namespace qvfaults {

namespace {

// The C runtime's functions, by their own types (the headers' declarations carry
// attributes that vary between runtimes).
using MallocFn = void* (*)(size_t);
using ReallocFn = void* (*)(void*, size_t);
using FreeFn = void (*)(void*);
using VsnprintfFn = int (*)(char*, size_t, const char*, va_list);
using VscprintfFn = int (*)(const char*, va_list);
using ProviderFn = DWORD(WINAPI*)(LPCSTR, DWORD, LPVOID, LPDWORD);

// Calls whose failure is only a value and a last error.
template <Id id, typename F>
struct Plain;
template <Id id, typename R, typename... A>
struct Plain<id, R (*)(A...)> {
    static R WINAPI Hook(A... args) {
        if (Fires(id, FirstWord(args...))) {
            return FailureOf<R>(id);
        }
        return RealOf<R (*)(A...)>(id)(args...);
    }
};
template <Id id, typename R, typename... A>
struct Plain<id, R (*)(A...) noexcept> : Plain<id, R (*)(A...)> {};

// Calls that make an object: their result, unless it is the failure value. Its owner is
// the first argument (the window of a window DC or a timer).
template <Id id, Kind kind, typename F>
struct Makes;
template <Id id, Kind kind, typename R, typename... A>
struct Makes<id, kind, R (*)(A...)> {
    static R WINAPI Hook(A... args) {
        if (Fires(id, FirstWord(args...))) {
            return FailureOf<R>(id);
        }
        R made = RealOf<R (*)(A...)>(id)(args...);
        if (Word(made) != kSpecs[id].failure) {
            Made(kind, made, FirstWord(args...));
        }
        return made;
    }
};

// Calls that release the object their argument `index` names, unless they fail.
template <Id id, Kind kind, int index, typename F>
struct Frees;
template <Id id, Kind kind, int index, typename R, typename... A>
struct Frees<id, kind, index, R (*)(A...)> {
    static R WINAPI Hook(A... args) {
        const uintptr_t object = ArgWord<index>(args...);
        if (Fires(id, object)) {
            return FailureOf<R>(id);
        }
        R result = RealOf<R (*)(A...)>(id)(args...);
        if (Word(result) != kSpecs[id].failure) {
            Released(kind, object);
        }
        return result;
    }
};

#define QVF_FORWARD(name, ...) RealOf<decltype(&::name)>(k_##name)(__VA_ARGS__)

// KERNEL32 -------------------------------------------------------------------------------

DWORD WINAPI Hook_FormatMessageA(DWORD flags, LPCVOID source, DWORD id, DWORD language,
                                 LPSTR buffer, DWORD size, va_list* args) {
    if (Fires(k_FormatMessageA, id)) {
        return 0;
    }
    DWORD length = QVF_FORWARD(FormatMessageA, flags, source, id, language, buffer, size, args);
    if (length != 0 && (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        Made(Kind::LocalBlock, *reinterpret_cast<HLOCAL*>(buffer));
    }
    return length;
}

DWORD WINAPI Hook_WNetGetUniversalNameA(LPCSTR path, DWORD level, LPVOID buffer, LPDWORD size) {
    if (Fires(k_WNetGetUniversalNameA, Word(path))) {
        return static_cast<DWORD>(kSpecs[k_WNetGetUniversalNameA].failure);
    }
    return RealOf<ProviderFn>(k_WNetGetUniversalNameA)(path, level, buffer, size);
}

FARPROC WINAPI Hook_GetProcAddress(HMODULE module, LPCSTR name) {
    if (Fires(k_GetProcAddress, Word(name))) {
        return nullptr;
    }
    FARPROC function = QVF_FORWARD(GetProcAddress, module, name);
    bool byName = (reinterpret_cast<uintptr_t>(name) >> 16) != 0;
    if (function != nullptr && byName && Equal(name, "WNetGetUniversalNameA")) {
        RealSlot(k_WNetGetUniversalNameA) = reinterpret_cast<void*>(function);
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&Hook_WNetGetUniversalNameA));
    }
    return function;
}

HGLOBAL WINAPI Hook_GlobalFree(HGLOBAL block) {
    if (Fires(k_GlobalFree, Word(block))) {
        return block;
    }
    HGLOBAL left = QVF_FORWARD(GlobalFree, block);
    if (left == nullptr) {
        Released(Kind::GlobalBlock, block);
    }
    return left;
}

LPVOID WINAPI Hook_GlobalLock(HGLOBAL block) {
    if (Fires(k_GlobalLock, Word(block))) {
        return nullptr;
    }
    LPVOID bytes = QVF_FORWARD(GlobalLock, block);
    if (bytes != nullptr) {
        Made(Kind::Lock, block);
    }
    return bytes;
}

HGLOBAL WINAPI Hook_GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    if (Fires(k_GlobalReAlloc, Word(block))) {
        return nullptr;
    }
    HGLOBAL resized = QVF_FORWARD(GlobalReAlloc, block, bytes, flags);
    if (resized != nullptr) {
        Released(Kind::GlobalBlock, block);
        Made(Kind::GlobalBlock, resized);
    }
    return resized;
}

BOOL WINAPI Hook_GlobalUnlock(HGLOBAL block) {
    if (Fires(k_GlobalUnlock, Word(block))) {
        return FALSE;
    }
    Released(Kind::Lock, block);
    return QVF_FORWARD(GlobalUnlock, block);
}

HLOCAL WINAPI Hook_LocalFree(HLOCAL block) {
    if (Fires(k_LocalFree, Word(block))) {
        return block;
    }
    HLOCAL left = QVF_FORWARD(LocalFree, block);
    if (left == nullptr && block != nullptr) {
        Released(Kind::LocalBlock, block);
    }
    return left;
}

void WINAPI Hook_SetLastError(DWORD error) {
    RecordSetError(error);
    QVF_FORWARD(SetLastError, error);
}

BOOL WINAPI Hook_WriteFile(HANDLE file, LPCVOID data, DWORD bytes, LPDWORD written,
                           LPOVERLAPPED overlapped) {
    if (Fires(k_WriteFile, Word(file))) {
        if (ArmedShort(k_WriteFile)) {
            return QVF_FORWARD(WriteFile, file, data, bytes / 2, written, overlapped);
        }
        if (written != nullptr) {
            *written = 0;
        }
        return FALSE;
    }
    return QVF_FORWARD(WriteFile, file, data, bytes, written, overlapped);
}

// USER32 ---------------------------------------------------------------------------------

// GDI32 ----------------------------------------------------------------------------------

// The C runtime --------------------------------------------------------------------------

void* Hook_malloc(size_t size) {
    if (Fires(k_malloc, size)) {
        return nullptr;
    }
    void* block = RealOf<MallocFn>(k_malloc)(size);
    if (block != nullptr) {
        Made(Kind::HeapBlock, block);
        // No zero the library did not write itself.
        memset(block, 0xCD, size);
    }
    return block;
}

void* Hook_realloc(void* block, size_t size) {
    if (Fires(k_realloc, Word(block))) {
        return nullptr;
    }
    void* resized = RealOf<ReallocFn>(k_realloc)(block, size);
    if (resized != nullptr || size == 0) {
        if (block != nullptr) {
            Released(Kind::HeapBlock, block);
        }
        if (resized != nullptr) {
            Made(Kind::HeapBlock, resized);
        }
    }
    return resized;
}

void Hook_free(void* block) {
    if (block != nullptr) {
        Released(Kind::HeapBlock, block);
    }
    RealOf<FreeFn>(k_free)(block);
}

#if defined(_MSC_VER) && !defined(__MINGW32__)
using AlignedMallocFn = void* (*)(size_t, size_t);

void* Hook__aligned_malloc(size_t size, size_t alignment) {
    if (Fires(k__aligned_malloc, size)) {
        return nullptr;
    }
    void* block = RealOf<AlignedMallocFn>(k__aligned_malloc)(size, alignment);
    if (block != nullptr) {
        Made(Kind::AlignedBlock, block);
        memset(block, 0xCD, size);
    }
    return block;
}

void Hook__aligned_free(void* block) {
    if (block != nullptr) {
        Released(Kind::AlignedBlock, block);
    }
    RealOf<FreeFn>(k__aligned_free)(block);
}

using CommonVsprintfFn = int (*)(unsigned __int64, char*, size_t, const char*, _locale_t, va_list);

int Hook___stdio_common_vsprintf(unsigned __int64 options, char* buffer, size_t size,
                                 const char* format, _locale_t locale, va_list args) {
    if (Fires(k___stdio_common_vsprintf, Word(buffer))) {
        return -1;
    }
    return RealOf<CommonVsprintfFn>(k___stdio_common_vsprintf)(options, buffer, size, format,
                                                               locale, args);
}
#else
int Hook__vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    if (Fires(k__vsnprintf, Word(buffer))) {
        return -1;
    }
    return RealOf<VsnprintfFn>(k__vsnprintf)(buffer, size, format, args);
}

int Hook__vscprintf(const char* format, va_list args) {
    if (Fires(k__vscprintf, Word(format))) {
        return -1;
    }
    return RealOf<VscprintfFn>(k__vscprintf)(format, args);
}
#endif

} // namespace

#define QVF_WRAPPER_Plain(name, kind)                                                              \
    reinterpret_cast<void*>(&Plain<k_##name, decltype(&::name)>::Hook)
#define QVF_WRAPPER_Makes(name, kind)                                                              \
    reinterpret_cast<void*>(&Makes<k_##name, Kind::kind, decltype(&::name)>::Hook)
#define QVF_WRAPPER_Frees(name, kind)                                                              \
    reinterpret_cast<void*>(&Frees<k_##name, Kind::kind, 0, decltype(&::name)>::Hook)
#define QVF_WRAPPER_FreesSecond(name, kind)                                                        \
    reinterpret_cast<void*>(&Frees<k_##name, Kind::kind, 1, decltype(&::name)>::Hook)
#define QVF_WRAPPER_Own(name, kind) reinterpret_cast<void*>(&Hook_##name)
#define QVF_WRAPPER_OwnFrees(name, kind) QVF_WRAPPER_Own(name, kind)
#define QVF_WRAPPER_Counted(name, kind) QVF_WRAPPER_Own(name, kind)
#define QVF_WRAPPER_Forward(name, kind) nullptr
#define QVF_IMPORT(dll, name, wrapper, kind) QVF_WRAPPER_##wrapper(name, kind),
void* const kWrappers[kImportCount] = {QVF_IMPORTS};
#undef QVF_IMPORT

} // namespace qvfaults
