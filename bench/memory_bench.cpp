// AllocMemory and FreeMemory against malloc and free, and trackers against the same
// blocks from malloc. On Windows both sides take from the one runtime heap (msvcrt), the
// DLL's and the program's alike. Natively the library sits on the simulated heap, so the
// seam's own cost is measured apart: the library over the seam, and the seam over malloc.
#include <qvcore/memory.h>

#include "bench_support.h"

#include <cstdlib>
#include <vector>

#if !defined(_WIN32)
#include "sys/runtime.h"
#endif

namespace {

void AllocMemory_FreeMemory(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* block = AllocMemory(size, 0);
        benchmark::DoNotOptimize(block);
        FreeMemory(block);
    }
}

void Malloc_Free(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* block = std::malloc(size);
        benchmark::DoNotOptimize(block);
        std::free(block);
    }
}

#if !defined(_WIN32)
// The simulated runtime heap alone, without the library above it.
void SimHeap_MallocFree(benchmark::State& state) {
    auto size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* block = qv::sys::crt_malloc(size);
        benchmark::DoNotOptimize(block);
        qv::sys::crt_free(block);
    }
}
#endif

constexpr size_t kTrackedBlocks = 100000;
constexpr size_t kTrackedSize = 64;

// One pass before the timed ones: the heap's first growth to 10^5 blocks (fresh pages,
// new regions) is not what is being compared, and it lands on whichever side runs first.
template <typename Pass>
void RunWarm(benchmark::State& state, Pass pass) {
    pass();
    for (auto _ : state) {
        pass();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kTrackedBlocks));
}

void Tracker_AllocFree(benchmark::State& state) {
    RunWarm(state, [&state] {
        DList* tracker = AllocTracker();
        if (tracker == nullptr) {
            qvbench::Fail(state, "AllocTracker failed");
            return;
        }
        for (size_t i = 0; i < kTrackedBlocks; ++i) {
            void* area = AllocMemoryTracked(tracker, kTrackedSize, 0);
            benchmark::DoNotOptimize(area);
        }
        FreeTracker(tracker);
    });
}

// The same blocks from malloc, kept in an array (the tracker keeps them in its list) and
// freed newest first, as FreeTracker frees them. With `header` each block is 16 bytes
// larger, as a tracked block is: that splits the header's cost from the bookkeeping's.
template <typename Alloc, typename Free>
void Blocks(benchmark::State& state, size_t header, Alloc alloc, Free release) {
    std::vector<void*> blocks(kTrackedBlocks);
    RunWarm(state, [&] {
        void* tracker = alloc(32);
        benchmark::DoNotOptimize(tracker);
        for (size_t i = 0; i < kTrackedBlocks; ++i) {
            blocks[i] = alloc(kTrackedSize + header);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (size_t i = kTrackedBlocks; i-- > 0;) {
            release(blocks[i]);
        }
        release(tracker);
    });
}

void Tracker_MallocBaseline(benchmark::State& state) {
    Blocks(state, 0, &std::malloc, &std::free);
}
void Tracker_MallocWithHeader(benchmark::State& state) {
    Blocks(state, 16, &std::malloc, &std::free);
}
#if !defined(_WIN32)
void Tracker_SimHeapWithHeader(benchmark::State& state) {
    Blocks(state, 16, &qv::sys::crt_malloc, &qv::sys::crt_free);
}
#endif

const bool kRegistered = [] {
    using qvbench::Group;
    for (int64_t size : {16, 256, 4096, 65536}) {
#if defined(_WIN32)
        Group({QVBENCH_CASE(AllocMemory_FreeMemory), QVBENCH_CASE(Malloc_Free)}, {size});
#else
        Group({QVBENCH_CASE(AllocMemory_FreeMemory), QVBENCH_CASE(Malloc_Free),
               QVBENCH_CASE(SimHeap_MallocFree)},
              {size});
#endif
    }
#if defined(_WIN32)
    Group({QVBENCH_CASE(Tracker_AllocFree), QVBENCH_CASE(Tracker_MallocBaseline),
           QVBENCH_CASE(Tracker_MallocWithHeader)},
          {}, benchmark::kMillisecond);
#else
    Group({QVBENCH_CASE(Tracker_AllocFree), QVBENCH_CASE(Tracker_MallocBaseline),
           QVBENCH_CASE(Tracker_MallocWithHeader), QVBENCH_CASE(Tracker_SimHeapWithHeader)},
          {}, benchmark::kMillisecond);
#endif
    return true;
}();

} // namespace
