// A host whose global operator new and delete take their blocks from a heap of its own
// (HeapCreate), as every host whose C runtime is not the DLL's has: a Visual C++ Debug
// build (/MDd), one with the static runtime (/MT), an MSYS2 UCRT64 host of the MinGW
// flavour. It makes library nodes and nodes of its own, lets lists empty, destroy and
// sort them, deletes some itself, and runs periodicals made with new. Every block of its
// heap must come back through its delete exactly once, no other block may reach that
// delete, and both heaps (its own and the C runtime's, which the library allocates
// from) must validate.
//
// The global operators are defined here: include this header in one file of one program
// (of either flavour), and call RunPrivateHeapHost from its main.
#pragma once

#include <windows.h>

#include <qvcore/lists.h>
#include <qvcore/periodicals.h>

#include "program_checks.h"

#include <malloc.h> // _get_heap_handle

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace qvtest {

// Every block the host's global new handed out and its delete has not yet taken back.
// Fixed storage: the ledger must not allocate from the heap it keeps.
struct HostHeap {
    static constexpr int kMaxLive = 4096;
    HANDLE heap;
    void* live[kMaxLive];
    int liveCount;
    long allocations;
    long frees;
    long foreign; // blocks handed to the host's delete that its new never made (or twice)
};
inline HostHeap gHostHeap;

inline void* HostAllocate(std::size_t size) {
    HostHeap& h = gHostHeap;
    if (h.heap == nullptr) {
        h.heap = HeapCreate(0, 0, 0);
    }
    if (h.liveCount == HostHeap::kMaxLive) {
        std::fprintf(stderr, "the host heap's ledger is full\n");
        std::abort();
    }
    void* block = HeapAlloc(h.heap, 0, size != 0 ? size : 1);
    if (block != nullptr) {
        h.live[h.liveCount++] = block;
        ++h.allocations;
    }
    return block;
}

inline void HostFree(void* block) {
    HostHeap& h = gHostHeap;
    if (block == nullptr) {
        return;
    }
    for (int i = h.liveCount - 1; i >= 0; --i) {
        if (h.live[i] == block) {
            h.live[i] = h.live[--h.liveCount];
            ++h.frees;
            HeapFree(h.heap, 0, block);
            return;
        }
    }
    // Not ours: freeing it on this heap would corrupt it; it is counted and left.
    ++h.foreign;
    std::fprintf(stderr, "a foreign block %p reached the host's delete\n", block);
}

inline void* HostAllocateOrEnd(std::size_t size) {
    void* block = HostAllocate(size);
    if (block == nullptr) {
        std::abort();
    }
    return block;
}

// Over-aligned forms are not used by this host.
[[noreturn]] inline void NoAlignedForms() {
    std::fprintf(stderr, "an over-aligned new or delete, which this host does not use\n");
    std::abort();
}

} // namespace qvtest

// clang-format off
void* operator new(std::size_t size) { return qvtest::HostAllocateOrEnd(size); }
void* operator new[](std::size_t size) { return qvtest::HostAllocateOrEnd(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return qvtest::HostAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return qvtest::HostAllocate(size); }
void operator delete(void* block) noexcept { qvtest::HostFree(block); }
void operator delete[](void* block) noexcept { qvtest::HostFree(block); }
void operator delete(void* block, std::size_t) noexcept { qvtest::HostFree(block); }
void operator delete[](void* block, std::size_t) noexcept { qvtest::HostFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { qvtest::HostFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { qvtest::HostFree(block); }
void* operator new(std::size_t, std::align_val_t) { qvtest::NoAlignedForms(); }
void* operator new[](std::size_t, std::align_val_t) { qvtest::NoAlignedForms(); }
void* operator new(std::size_t, std::align_val_t, const std::nothrow_t&) noexcept { qvtest::NoAlignedForms(); }
void* operator new[](std::size_t, std::align_val_t, const std::nothrow_t&) noexcept { qvtest::NoAlignedForms(); }
void operator delete(void*, std::align_val_t) noexcept { qvtest::NoAlignedForms(); }
void operator delete[](void*, std::align_val_t) noexcept { qvtest::NoAlignedForms(); }
void operator delete(void*, std::size_t, std::align_val_t) noexcept { qvtest::NoAlignedForms(); }
void operator delete[](void*, std::size_t, std::align_val_t) noexcept { qvtest::NoAlignedForms(); }
void operator delete(void*, std::align_val_t, const std::nothrow_t&) noexcept { qvtest::NoAlignedForms(); }
void operator delete[](void*, std::align_val_t, const std::nothrow_t&) noexcept { qvtest::NoAlignedForms(); }
// clang-format on

namespace qvtest {
namespace host_heap {

inline int gDestroyed; // host nodes and periodicals destroyed, of either kind

// A node of the host's own that takes the node classes' allocation.
class Clip : public XPNamedNode {
public:
    explicit Clip(const char* name) { SetName(name); }
    ~Clip() override { ++gDestroyed; }
};

// A node of the host's own with allocation of its own: its blocks are the host's, made
// by the host's new wherever it is deleted, the list included.
class HostClip : public XPNamedNode {
public:
    explicit HostClip(const char* name) { SetName(name); }
    ~HostClip() override { ++gDestroyed; }
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
};

class Saver : public XPPeriodical {
public:
    explicit Saver(bool deleteItself = false) : XPPeriodical(0.0), mDeleteItself(deleteItself) {}
    ~Saver() override { ++gDestroyed; }
    void DoPeriodicTask() override {
        ++mTicks;
        if (mDeleteItself) {
            delete this; // a task may delete its own periodical
        }
    }
    int mTicks = 0;

private:
    bool mDeleteItself;
};

class HostSaver : public Saver {
public:
    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* block) { ::operator delete(block); }
};

// Whether the C runtime's heap holds the block: the one the library's AllocMemory takes
// from (msvcrt.dll's for the MinGW flavour, ucrtbase.dll's for the Visual C++ flavour;
// each host here links the same runtime as its DLL).
inline bool OnLibraryHeap(const void* block) {
    return HeapValidate(reinterpret_cast<HANDLE>(_get_heap_handle()), 0, block) != 0;
}

inline void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (GetTickCount() - start < ms);
}

// Fills a list with 8 of each kind of node, named "n00" to "n31" in a shuffled order.
inline void Fill(XPList& list, char (&names)[32][4]) {
    for (int i = 0; i < 32; ++i) {
        int shuffled = (i * 13) % 32;
        std::snprintf(names[i], sizeof names[i], "n%02d", shuffled);
        switch (i % 4) {
        case 0: {
            auto* node = new XPNamedNode;
            node->SetName(names[i]);
            list.AddTail(node);
            break;
        }
        case 1:
            list.AddTail(new Clip(names[i]));
            break;
        case 2:
            list.AddTail(new HostClip(names[i]));
            break;
        default: {
            // Named nodes of the library made without throwing.
            auto* node = new (std::nothrow) XPNamedNode;
            Check(node != nullptr, "new (std::nothrow) XPNamedNode gives a node");
            if (node != nullptr) {
                node->SetName(names[i]);
                list.AddTail(node);
            }
            break;
        }
        }
    }
}

inline XPListIteratorStatus DeleteEveryOther(XPList*, XPNode* node, qv_long index, void*) {
    if (index % 2 == 0) {
        delete node;
    }
    return XPListContinue;
}

inline qv_long ByNameDescending(const XPNode* a, const XPNode* b) {
    return std::strcmp(static_cast<const XPNamedNode*>(b)->GetName(),
                       static_cast<const XPNamedNode*>(a)->GetName());
}

inline void Lists() {
    char names[32][4];
    {
        // Nodes of the library itself, a hundred of them, and one of each kind of the
        // host's, emptied out of a list.
        XPList list;
        const long before = gHostHeap.allocations;
        bool onLibraryHeap = true;
        for (int i = 0; i < 50; ++i) {
            XPNode* plain = new XPNode;
            XPNamedNode* named = new XPNamedNode;
            onLibraryHeap = onLibraryHeap && OnLibraryHeap(plain) && OnLibraryHeap(named);
            list.AddTail(plain);
            list.AddTail(named);
        }
        Check(gHostHeap.allocations == before, "library nodes are not made on the host's heap");
        Check(onLibraryHeap, "library nodes are on the library's heap");
        Clip* clip = new Clip("clip");
        Check(OnLibraryHeap(clip), "a host node without allocation of its own is on it too");
        list.AddTail(clip);
        list.AddTail(new HostClip("host clip"));
        Check(gHostHeap.allocations == before + 1, "a host node with its own new is the host's");
        list.EmptyList();
        Check(list.GetCount() == 0 && gDestroyed == 2, "EmptyList deleted them all");

        // Emptied and filled again, sorted both ways, some deleted by the host itself and
        // by a walk, the rest by the list's destruction.
        Fill(list, names);
        list.EmptyList();
        Fill(list, names);
        list.Sort(nullptr);
        Check(std::strcmp(static_cast<XPNamedNode*>(list.GetHead())->GetName(), "n00") == 0 &&
                  std::strcmp(static_cast<XPNamedNode*>(list.GetTail())->GetName(), "n31") == 0,
              "sorted by name");
        list.Sort(ByNameDescending);
        Check(std::strcmp(static_cast<XPNamedNode*>(list.GetHead())->GetName(), "n31") == 0,
              "sorted by the host's comparator");
        for (int i = 0; i < 4; ++i) {
            delete list.FindByIndex(i * 3);
        }
        Check(list.GetCount() == 28, "the host deleted four of them");
        list.Iterate(&DeleteEveryOther, nullptr);
        Check(list.GetCount() == 14, "a walk deleted every other one");
    }

    // Arrays and placement: the forms a host may still use with these classes.
    XPNamedNode* row = new XPNamedNode[3];
    row[1].SetName("middle");
    Check(!row[1].IsInList(), "an array of nodes");
    delete[] row;
    alignas(XPNamedNode) unsigned char storage[sizeof(XPNamedNode)];
    XPNamedNode* placed = new (storage) XPNamedNode;
    Check(static_cast<void*>(placed) == storage, "placement new builds in the storage given");
    placed->~XPNamedNode();
}

inline void Periodicals() {
    Saver* saver = new Saver;
    HostSaver* hostSaver = new HostSaver;
    Saver* selfDeleting = new Saver(true);
    const int destroyedBefore = gDestroyed;
    Check(saver->StartRepeating() && hostSaver->StartRepeating() && selfDeleting->StartRepeating(),
          "three periodicals repeat");
    PumpMessages(300);
    Check(saver->mTicks > 0 && hostSaver->mTicks > 0, "the periodicals ran");
    Check(gDestroyed == destroyedBefore + 1, "the one that deletes itself did");
    delete hostSaver; // leaves the queue first
    saver->StopRepeating();
    delete saver;
    Check(gDestroyed == destroyedBefore + 3, "the host deleted the other two");
}

// Runs the host; the checks count into Failures().
inline void RunPrivateHeapHost() {
    const int liveBefore = gHostHeap.liveCount;
    const long allocationsBefore = gHostHeap.allocations;
    const long freesBefore = gHostHeap.frees;
    Lists();
    Periodicals();
    const long made = gHostHeap.allocations - allocationsBefore;
    Check(made > 0, "the host's heap was used");
    Check(gHostHeap.frees - freesBefore == made && gHostHeap.liveCount == liveBefore,
          "every block of the host's heap came back through its delete");
    Check(gHostHeap.foreign == 0, "no foreign block reached the host's delete");
    Check(gHostHeap.heap != nullptr && HeapValidate(gHostHeap.heap, 0, nullptr) != 0,
          "the host's heap validates");
    Check(HeapValidate(reinterpret_cast<HANDLE>(_get_heap_handle()), 0, nullptr) != 0,
          "the library's heap validates");
    std::printf("host heap: %ld blocks made, %ld returned, %ld foreign\n", made,
                gHostHeap.frees - freesBefore, gHostHeap.foreign);
}

} // namespace host_heap
} // namespace qvtest
