// The ledger of what the library created and has not released, as the wrappers count
// it, and the release of what is left through the real platform.
#include "faults.h"

namespace qvfaults {

namespace {

// An entry is identified by kind and handle together, so one handle value can stand under two
// kinds, as a global block and as the lock on it. An entry whose count falls to zero keeps its
// slot and is used again when the same pair returns. The 2048 slots therefore bound the distinct
// pairs seen since ClearLedger, not the objects alive at one time.
Outstanding gLedger[2048];
int gLedgerSize = 0;

// Nothing checks F against the import's name, so a caller must spell the function's exact
// signature, calling convention included.
template <typename F>
F RealFunction(const char* import) {
    return reinterpret_cast<F>(Real(import));
}

} // namespace

// The enumerator's value is the index, so a new kind needs its name at the same position.
const char* KindName(Kind kind) {
    static const char* const names[] = {
        "heap block", "aligned block", "global block", "lock", "local block", "file",
        "search",     "module",        "window DC",    "DC",   "GDI object",  "timer"};
    return names[static_cast<int>(kind)];
}

// A release of a pair not yet in the ledger makes an entry too, with a negative count: a delta of
// -1 on an unknown handle is kept as -1 and LedgerEntries reports it.
void CountObject(Kind kind, uintptr_t handle, int delta, uintptr_t owner) {
    for (int i = 0; i < gLedgerSize; ++i) {
        if (gLedger[i].kind == kind && gLedger[i].handle == handle) {
            gLedger[i].count += delta;
            // A release may pass no owner, as ReleaseRefused does; the window recorded earlier
            // must survive that.
            if (owner != 0) {
                gLedger[i].owner = owner;
            }
            return;
        }
    }
    if (gLedgerSize < static_cast<int>(sizeof gLedger / sizeof gLedger[0])) {
        gLedger[gLedgerSize++] = {kind, handle, owner, delta};
    } else {
        QVF_CHECK(!"the ledger holds no more objects");
    }
}

void ClearLedger() {
    gLedgerSize = 0;
}

// Returns how many entries are unbalanced, even beyond the capacity: with 5 of them and room for
// 3, it writes 3 and returns 5, so a caller must bound its reading by both numbers.
int LedgerEntries(Outstanding* entries, int capacity) {
    int n = 0;
    for (int i = 0; i < gLedgerSize; ++i) {
        if (gLedger[i].count != 0) {
            if (n < capacity) {
                entries[n] = gLedger[i];
            }
            ++n;
        }
    }
    return n;
}

// Zero means either a balanced pair or one never counted.
int LedgerCount(Kind kind, uintptr_t handle) {
    for (int i = 0; i < gLedgerSize; ++i) {
        if (gLedger[i].kind == kind && gLedger[i].handle == handle) {
            return gLedger[i].count;
        }
    }
    return 0;
}

// Releases as many times as the count says, so a block locked twice is unlocked twice; a zero or
// negative count releases nothing. The ledger is left as it was.
void ReleaseForReal(const Outstanding& object) {
    const uintptr_t h = object.handle;
    for (int i = 0; i < object.count; ++i) {
        switch (object.kind) {
        case Kind::HeapBlock:
            RealFunction<void (*)(void*)>("free")(reinterpret_cast<void*>(h));
            break;
        case Kind::AlignedBlock:
            RealFunction<void (*)(void*)>("_aligned_free")(reinterpret_cast<void*>(h));
            break;
        case Kind::GlobalBlock:
            RealFunction<decltype(&::GlobalFree)>("GlobalFree")(reinterpret_cast<HGLOBAL>(h));
            break;
        case Kind::Lock:
            RealFunction<decltype(&::GlobalUnlock)>("GlobalUnlock")(reinterpret_cast<HGLOBAL>(h));
            break;
        case Kind::LocalBlock:
            RealFunction<decltype(&::LocalFree)>("LocalFree")(reinterpret_cast<HLOCAL>(h));
            break;
        case Kind::File:
            RealFunction<decltype(&::CloseHandle)>("CloseHandle")(reinterpret_cast<HANDLE>(h));
            break;
        case Kind::Search:
            RealFunction<decltype(&::FindClose)>("FindClose")(reinterpret_cast<HANDLE>(h));
            break;
        case Kind::Module:
            RealFunction<decltype(&::FreeLibrary)>("FreeLibrary")(reinterpret_cast<HMODULE>(h));
            break;
        // A window's DC goes back together with its window, which is why the ledger keeps an
        // owner; a timer needs its window in the same way.
        case Kind::WindowDC:
            RealFunction<decltype(&::ReleaseDC)>("ReleaseDC")(reinterpret_cast<HWND>(object.owner),
                                                              reinterpret_cast<HDC>(h));
            break;
        case Kind::DC:
            RealFunction<decltype(&::DeleteDC)>("DeleteDC")(reinterpret_cast<HDC>(h));
            break;
        case Kind::GdiObject:
            RealFunction<decltype(&::DeleteObject)>("DeleteObject")(reinterpret_cast<HGDIOBJ>(h));
            break;
        case Kind::Timer:
            RealFunction<decltype(&::KillTimer)>("KillTimer")(reinterpret_cast<HWND>(object.owner),
                                                              h);
            break;
        case Kind::Count:
            break;
        }
    }
}

// Carries out a single release whatever count the object carries, then takes one off the ledger:
// an entry at 3 goes to 2. The owner comes from the ledger when the pair is there, since the
// caller's record may lack it.
void ReleaseRefused(const Outstanding& object) {
    Outstanding once = object;
    once.count = 1;
    for (int i = 0; i < gLedgerSize; ++i) {
        if (gLedger[i].kind == object.kind && gLedger[i].handle == object.handle) {
            once.owner = gLedger[i].owner;
        }
    }
    ReleaseForReal(once);
    CountObject(object.kind, object.handle, -1, 0);
}

// Each call adds a record of its own with count 1 and no owner, even for a pair already given.
void Expect::Own(Kind kind, uintptr_t handle) {
    if (mCount < static_cast<int>(sizeof mOwned / sizeof mOwned[0])) {
        mOwned[mCount++] = {kind, handle, 0, 1};
    }
}

} // namespace qvfaults
