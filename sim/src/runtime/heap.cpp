// Only the simulation: the runtime heap, counted and able to fail.
#include "../world.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace qv::sim {

namespace {

std::atomic<long> gBlocks;
bool gRecordFrees;
int gFillByte = -1;
std::vector<void*>* gFrees;

std::vector<void*>& Frees() {
    if (gFrees == nullptr) {
        gFrees = new std::vector<void*>; // lives as long as the process
    }
    return *gFrees;
}

void ResetHeap() {
    // Blocks still held by objects that outlive a test (a leak is the test's finding)
    // are not forgotten: the count carries on, and tests compare before and after.
    gRecordFrees = false;
    gFillByte = -1;
    Frees().clear();
}

void CountHeap(Resources& r) {
    r[Resource::HeapBlocks] += gBlocks.load(std::memory_order_relaxed);
}

Area gArea("heap", &ResetHeap, &CountHeap);

} // namespace

void FillNewHeapBlocks(int byte) {
    gFillByte = byte;
}

void RecordHeapFrees(bool on) {
    gRecordFrees = on;
}
const std::vector<void*>& HeapFrees() {
    return Frees();
}

} // namespace qv::sim

namespace qv::sys {

void* crt_malloc(size_t size) {
    if (sim::ShouldFail(sim::Op::malloc)) {
        return nullptr;
    }
    // Every block is distinct, also for size 0, as the Windows runtime gives them.
    void* block = std::malloc(size != 0 ? size : 1);
    if (block != nullptr) {
        sim::gBlocks.fetch_add(1, std::memory_order_relaxed);
        if (sim::gFillByte >= 0) {
            std::memset(block, sim::gFillByte, size);
        }
    }
    return block;
}

void* crt_realloc(void* block, size_t size) {
    if (block == nullptr) {
        return crt_malloc(size);
    }
    if (sim::ShouldFail(sim::Op::realloc)) {
        return nullptr;
    }
    return std::realloc(block, size != 0 ? size : 1);
}

void crt_free(void* block) {
    if (block == nullptr) {
        return;
    }
    if (sim::gRecordFrees) {
        sim::Frees().push_back(block);
    }
    sim::gBlocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(block);
}

} // namespace qv::sys
