// The memory functions and the trackers: every allocation failed in turn; the library's
// nodes the host made, deleted by the list on the shared heap.
#include "faults.h"

#include <qvcore/lists.h>
#include <qvcore/memory.h>

#include <string.h>

#include <new>

namespace qvfaults {

namespace {

bool AllBytes(const void* block, size_t size, unsigned char value) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (size_t i = 0; i < size; ++i) {
        if (bytes[i] != value) {
            return false;
        }
    }
    return true;
}

const DNode* HeaderOf(const void* area) {
    return reinterpret_cast<const DNode*>(static_cast<const char*>(area) - 16);
}

// AllocMemory plain and zero-filled, ReallocMemory, AllocString; a tracker with three
// tracked blocks (two zero-filled), the middle one freed, then the tracker; everything
// freed. The heap wrapper fills each new block with 0xCD, so a zero is the library's.
// The mallocs in order: a, b, the string, the tracker, x, y, z.
struct MemorySweep {
    void* a;
    void* b;
    void* c;
    char* s;
    DList* t;
    void* x;
    void* y;
    void* z;
    bool aKept, bZero, sCopied, xZero, zZero, newestFirst, middleFreed;
    unsigned long tracked, afterFree;

    void Prepare() { memset(this, 0, sizeof *this); }

    void Run() {
        a = AllocMemory(100, 0);
        if (a != nullptr) {
            memset(a, 'a', 100);
        }
        b = AllocMemory(100, ALLOC_ZEROFILL);
        bZero = b != nullptr && AllBytes(b, 100, 0);
        if (a != nullptr) {
            c = ReallocMemory(a, 5000);
            if (c != nullptr) {
                aKept = AllBytes(c, 100, 'a');
                a = nullptr;
            }
        }
        s = AllocString("a string");
        sCopied = s != nullptr && Equal(s, "a string");
        t = AllocTracker();
        if (t != nullptr) {
            x = AllocMemoryTracked(t, 64, ALLOC_ZEROFILL);
            y = AllocMemoryTracked(t, 64, 0);
            z = AllocMemoryTracked(t, 64, ALLOC_ZEROFILL);
            xZero = x != nullptr && AllBytes(x, 64, 0);
            zZero = z != nullptr && AllBytes(z, 64, 0);
            tracked = NumNodes(t);
            // The newest first: z, y, x as far as they were made.
            const void* order[3] = {z, y, x};
            unsigned long index = 0;
            newestFirst = true;
            for (const void* area : order) {
                if (area != nullptr) {
                    newestFirst = newestFirst && GetNodePtr(t, index++) == HeaderOf(area);
                }
            }
            FreeMemoryTracked(t, y);
            afterFree = NumNodes(t);
            middleFreed = y == nullptr || NodeNumber(t, HeaderOf(y)) == 0xFFFFFFFFul;
            FreeTracker(t);
        }
        FreeMemory(a);
        FreeMemory(b);
        FreeMemory(c);
        FreeMemory(s);
    }

    void Check(const FaultRun& r, Expect&) {
        const bool heap = r.Failed("malloc");
        const unsigned n = r.n;
        QVF_CHECK((b == nullptr) == (heap && n == 2));
        QVF_CHECK((c == nullptr) == (heap && n == 1) || r.Failed("realloc"));
        QVF_CHECK(!r.Failed("realloc") || c == nullptr);
        QVF_CHECK(c == nullptr || aKept);
        QVF_CHECK(b == nullptr || bZero);
        QVF_CHECK((s == nullptr) == (heap && n == 3));
        QVF_CHECK(s == nullptr || sCopied);
        QVF_CHECK((t == nullptr) == (heap && n == 4));
        if (t != nullptr) {
            QVF_CHECK((x == nullptr) == (heap && n == 5));
            QVF_CHECK((y == nullptr) == (heap && n == 6));
            QVF_CHECK((z == nullptr) == (heap && n == 7));
            QVF_CHECK(x == nullptr || xZero);
            QVF_CHECK(z == nullptr || zZero);
            const unsigned long made = (x != nullptr) + (y != nullptr) + (z != nullptr);
            QVF_CHECK(tracked == made);
            QVF_CHECK(newestFirst);
            QVF_CHECK(afterFree == made - (y != nullptr));
            QVF_CHECK(middleFreed);
        }
        // Nothing here sets the last error.
        QVF_CHECK(r.setErrorCount == 0);
        QVF_CHECK(r.lastError == kSeededLastError);
    }

    void Release() {}
};

// Nodes of the library's classes that the host made with new, deleted by the list:
// through the library's own deleting destructors and operator delete, on the C runtime's
// heap that host and library share (the DLL's free releases the host's block). The host's
// blocks are counted as made when the run begins, so that a node the list does not free,
// or frees elsewhere, is left.
struct ListDeleteSweep {
    XPList emptied;
    alignas(XPList) unsigned char storage[sizeof(XPList)];
    XPList* destroyed;
    XPNode* nodes[5];
    bool emptiedEmpty;

    void Prepare() {
        static const char* const names[] = {"one", "two", "three"};
        destroyed = ::new (static_cast<void*>(storage)) XPList;
        for (int i = 0; i < 3; ++i) {
            auto* named = new XPNamedNode;
            named->SetName(names[i]);
            nodes[i] = named;
            emptied.AddTail(named);
        }
        nodes[3] = new XPNode;
        nodes[4] = new XPNamedNode;
        destroyed->AddTail(nodes[3]);
        destroyed->AddHead(nodes[4]);
    }
    void Run() {
        for (XPNode* node : nodes) {
            CountObject(Kind::HeapBlock, reinterpret_cast<uintptr_t>(node), +1, 0);
        }
        emptied.EmptyList();
        emptiedEmpty = emptied.IsEmpty() && emptied.GetHead() == nullptr;
        destroyed->~XPList();
    }
    void Check(const FaultRun& r, Expect&) {
        QVF_CHECK(!r.faulted);
        QVF_CHECK(emptiedEmpty);
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() {}
};

} // namespace

void SweepMemory() {
    MemorySweep memory;
    Sweep("AllocMemory, ReallocMemory, AllocString and a tracker", memory);
    ListDeleteSweep lists;
    Sweep("XPList::EmptyList and ~XPList of nodes the host made with new", lists);
}

} // namespace qvfaults
