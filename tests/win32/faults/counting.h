// The counting of every import's calls and the armed fault, which every wrapper goes
// through, and the helpers the wrappers share. Private to the sweeper.
#pragma once

#include "imports.h"

#include <type_traits>

namespace qvfaults {

// Counts the call; true when it is to fail (the armed one, or one of an import that
// always fails now), with the failure's last error set. subject: the call's first
// argument, or the object it releases.
bool Fires(Id id, uintptr_t subject);
// The armed fault of this import, when it fires, is a short write.
bool ArmedShort(Id id);
// Where the real function behind an import is kept.
void*& RealSlot(Id id);
// Records one of the library's own SetLastError calls.
void RecordSetError(DWORD error);

template <typename F>
F RealOf(Id id) {
    return reinterpret_cast<F>(RealSlot(id));
}

template <typename R>
R FailureOf(Id id) {
    if constexpr (std::is_pointer<R>::value) {
        return reinterpret_cast<R>(kSpecs[id].failure);
    } else {
        return static_cast<R>(kSpecs[id].failure);
    }
}

template <typename T>
uintptr_t Word(T value) {
    if constexpr (std::is_pointer<T>::value) {
        return reinterpret_cast<uintptr_t>(value);
    } else if constexpr (std::is_integral<T>::value || std::is_enum<T>::value) {
        return static_cast<uintptr_t>(value);
    } else {
        return 0;
    }
}
inline uintptr_t FirstWord() {
    return 0;
}
template <typename T, typename... Rest>
uintptr_t FirstWord(T first, Rest...) {
    return Word(first);
}
template <int index, typename T, typename... Rest>
uintptr_t ArgWord(T first, Rest... rest) {
    if constexpr (index == 0) {
        return Word(first);
    } else {
        return ArgWord<index - 1>(rest...);
    }
}

template <typename H>
void Made(Kind kind, H handle, uintptr_t owner = 0) {
    CountObject(kind, Word(handle), +1, owner);
}
template <typename H>
void Released(Kind kind, H handle) {
    CountObject(kind, Word(handle), -1, 0);
}

} // namespace qvfaults
