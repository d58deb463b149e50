// The table of the imports, made from the list, and what it tells of each import: whether
// the sweeps may fail it, its modes, the object a release of it frees.
#include "imports.h"

namespace qvfaults {

#define QVF_IMPORT(dll, name, wrapper, kind) SpecOf(dll, qv::sys::Call::name),
const Spec kSpecs[kImportCount] = {QVF_IMPORTS};
#undef QVF_IMPORT

// A wrapper that can fail its call for a call the sweeps may fail, and one that cannot
// for every other: the list's two columns agree.
#define QVF_CAN_FAIL_Plain true
#define QVF_CAN_FAIL_Makes true
#define QVF_CAN_FAIL_Frees true
#define QVF_CAN_FAIL_FreesSecond true
#define QVF_CAN_FAIL_OwnFrees true
#define QVF_CAN_FAIL_Own true
#define QVF_CAN_FAIL_Counted false
#define QVF_CAN_FAIL_Forward false
#define QVF_IMPORT(dll, name, wrapper, kind)                                                       \
    static_assert(SpecOf(dll, qv::sys::Call::name).fallible == QVF_CAN_FAIL_##wrapper,             \
                  #name ": its wrapper and the faults the list gives it disagree");
QVF_IMPORTS
#undef QVF_IMPORT

int IdOf(const char* name) {
    for (int i = 0; i < kImportCount; ++i) {
        if (Equal(kSpecs[i].name, name)) {
            return i;
        }
    }
    return -1;
}

int FallibleImports(const char** names, int capacity) {
    int n = 0;
    for (int id = 0; id < kImportCount; ++id) {
        if (kSpecs[id].fallible && n < capacity) {
            names[n++] = kSpecs[id].name;
        }
    }
    return n;
}

bool HasShortMode(const char* import) {
    return Equal(import, "WriteFile");
}

namespace {

struct Release {
    Id id;
    Kind kind;
};
#define QVF_RELEASE_Frees(name, kind) {k_##name, Kind::kind},
#define QVF_RELEASE_FreesSecond(name, kind) {k_##name, Kind::kind},
#define QVF_RELEASE_OwnFrees(name, kind) {k_##name, Kind::kind},
#define QVF_RELEASE_Plain(name, kind)
#define QVF_RELEASE_Makes(name, kind)
#define QVF_RELEASE_Own(name, kind)
#define QVF_RELEASE_Counted(name, kind)
#define QVF_RELEASE_Forward(name, kind)
#define QVF_IMPORT(dll, name, wrapper, kind) QVF_RELEASE_##wrapper(name, kind)
const Release kReleases[] = {QVF_IMPORTS};
#undef QVF_IMPORT

} // namespace

bool Releases(const char* import, Kind* kind) {
    for (const Release& release : kReleases) {
        if (Equal(kSpecs[release.id].name, import)) {
            *kind = release.kind;
            return true;
        }
    }
    return false;
}

} // namespace qvfaults
