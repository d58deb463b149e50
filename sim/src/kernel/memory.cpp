// Only the simulation: movable global memory blocks with their sizes and lock counts,
// and the local blocks of the system's message texts.
#include "../handle_table.h"
#include "../world.h"
#include "local_blocks.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

namespace qv::sim {

namespace {

struct GlobalBlock {
    std::unique_ptr<uint8_t[]> bytes; // exactly the block's size, so overruns show
    size_t size;
    int locks;
};

struct GlobalState {
    HandleTable<GlobalBlock, HandleKind::GlobalBlock> blocks;
};

constexpr size_t kMaxBlockBytes = size_t{1} << 31;
constexpr uint8_t kUnsetByte = 0xCD; // what a block not asked to be zero-filled holds

GlobalState& State() {
    return StateOf<GlobalState>();
}

const StateArea<GlobalState> gArea("global memory", [](Resources& r) {
    State().blocks.ForEach<HGLOBAL>([&](HGLOBAL, const GlobalBlock& b) {
        ++r[Resource::GlobalBlocks];
        r[Resource::GlobalLocks] += b.locks;
    });
});

// Texts not yet released are the finding of the test that left them: kept across
// resets, and counted on.
std::set<void*>& LocalBlocks() {
    return StateOf<std::set<void*>>();
}

void CountLocalBlocks(Resources& r) {
    r[Resource::LocalBlocks] += static_cast<long>(LocalBlocks().size());
}

Area gLocalArea("local memory", nullptr, &CountLocalBlocks);

GlobalBlock* FindBlock(HGLOBAL handle) {
    return State().blocks.Find(handle);
}

HGLOBAL NewBlock(size_t size, bool zero) {
    GlobalBlock block{std::make_unique<uint8_t[]>(size != 0 ? size : 1), size, 0};
    std::memset(block.bytes.get(), zero ? 0 : kUnsetByte, size);
    return State().blocks.Add<HGLOBAL>(std::move(block));
}

} // namespace

char* NewLocalBlock(const std::string& text) {
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(block, text.c_str(), text.size() + 1);
    LocalBlocks().insert(block);
    return block;
}

int GlobalLockCount(HGLOBAL block) {
    GlobalBlock* b = FindBlock(block);
    return b != nullptr ? b->locks : -1;
}

} // namespace qv::sim

namespace qv::sys {

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes) {
    if (sim::ShouldFail(sim::Op::GlobalAlloc) || bytes > sim::kMaxBlockBytes) {
        return nullptr;
    }
    return sim::NewBlock(bytes, (flags & kGmemZeroInit) != 0);
}

void* GlobalLock(HGLOBAL block) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    if (sim::ShouldFail(sim::Op::GlobalLock) || b == nullptr || b->size == 0) {
        return nullptr;
    }
    ++b->locks;
    return b->bytes.get();
}

bool GlobalUnlock(HGLOBAL block) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    if (b == nullptr || b->locks == 0) {
        return false;
    }
    return --b->locks > 0;
}

size_t GlobalSize(HGLOBAL block) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    if (sim::ShouldFail(sim::Op::GlobalSize) || b == nullptr) {
        return 0;
    }
    return b->size;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    // A locked block is not moved here; the library resizes unlocked blocks only.
    if (sim::ShouldFail(sim::Op::GlobalReAlloc) || b == nullptr || b->locks != 0 ||
        bytes > sim::kMaxBlockBytes) {
        return nullptr;
    }
    // Always moved, under a new handle, so that stale pointers and handles show.
    size_t keep = b->size < bytes ? b->size : bytes;
    auto bytesKept = std::move(b->bytes);
    sim::State().blocks.Release(block);
    HGLOBAL moved = sim::NewBlock(bytes, (flags & kGmemZeroInit) != 0);
    std::memcpy(sim::FindBlock(moved)->bytes.get(), bytesKept.get(), keep);
    return moved;
}

HGLOBAL GlobalFree(HGLOBAL block) {
    return sim::State().blocks.Release(block) ? nullptr : block;
}

void* LocalFree(void* memory) {
    if (memory == nullptr) {
        return nullptr;
    }
    if (sim::LocalBlocks().erase(memory) == 0) {
        return memory; // not a block of ours: the platform reports failure this way
    }
    std::free(memory);
    return nullptr;
}

} // namespace qv::sys
