// Only the simulation: movable global memory blocks with their sizes and lock counts.
#include "world.h"

#include <cstring>
#include <memory>

namespace qv::sim {

namespace {

// Freed blocks keep their entry with alive cleared, which is how a stale handle is recognised. The
// size is held separately because the array pointer does not know its length.
struct GlobalBlock {
    bool alive;
    std::unique_ptr<uint8_t[]> bytes; // exactly the block's size, so overruns show
    size_t size;
    int locks;
};

struct GlobalState {
    std::vector<GlobalBlock> blocks; // handles never reused
};

constexpr uintptr_t kBlockBase = 0x7100000;
// 2 GiB. The checks use greater than, so a request of exactly this size still passes.
constexpr size_t kMaxBlockBytes = size_t{1} << 31;
constexpr uint8_t kUnsetByte = 0xCD; // what a block not asked to be zero-filled holds

GlobalState& State() {
    return AreaState<GlobalState>();
}

void ResetGlobal() {
    State().blocks.clear();
}

void CountGlobal(Resources& r) {
    // Leaks are counted two ways: each living block once, and every lock still held on it. A block
    // locked twice adds 1 and 2.
    for (const GlobalBlock& b : State().blocks) {
        if (b.alive) {
            ++r.globalBlocks;
            r.lockedBlocks += b.locks;
        }
    }
}

Area gArea("global memory", &ResetGlobal, &CountGlobal);

// Turns a handle back into an index: 0x7100030 gives 0x30 / 0x10 - 1 = 2. The result points into
// the vector, so a later NewBlock may leave it dangling.
GlobalBlock* FindBlock(HGLOBAL handle) {
    auto value = reinterpret_cast<uintptr_t>(handle);
    if (value <= kBlockBase || (value - kBlockBase) % 0x10 != 0) {
        return nullptr;
    }
    size_t index = (value - kBlockBase) / 0x10 - 1;
    auto& blocks = State().blocks;
    return index < blocks.size() && blocks[index].alive ? &blocks[index] : nullptr;
}

HGLOBAL NewBlock(size_t size, bool zero) {
    // A block of size 0 still owns one byte of storage, while its recorded size stays 0.
    GlobalBlock block{true, std::make_unique<uint8_t[]>(size != 0 ? size : 1), size, 0};
    // make_unique has already zeroed the bytes, so this fill is what makes reads of unset memory
    // visible.
    std::memset(block.bytes.get(), zero ? 0 : kUnsetByte, size);
    auto& blocks = State().blocks;
    blocks.push_back(std::move(block));
    return reinterpret_cast<HGLOBAL>(kBlockBase + 0x10 * blocks.size());
}

} // namespace

// -1 tells a freed or unknown handle from a living block that is simply not locked, which gives 0.
int GlobalLockCount(HGLOBAL block) {
    GlobalBlock* b = FindBlock(block);
    return b != nullptr ? b->locks : -1;
}

} // namespace qv::sim

namespace qv::sys {

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes) {
    if (sim::ShouldFail("GlobalAlloc") || bytes > sim::kMaxBlockBytes) {
        return nullptr;
    }
    return sim::NewBlock(bytes, (flags & kGmemZeroInit) != 0);
}

void* GlobalLock(HGLOBAL block) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    // An empty block cannot be locked, although its handle is valid and GlobalSize accepts it.
    if (sim::ShouldFail("GlobalLock") || b == nullptr || b->size == 0) {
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
    // Tells whether the block is still locked: after two locks the first unlock gives true and the
    // second false. False therefore also stands for a successful last unlock, not just for an
    // error.
    return --b->locks > 0;
}

// 0 is ambiguous: it means a failure or a block that really is empty.
size_t GlobalSize(HGLOBAL block) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    if (sim::ShouldFail("GlobalSize") || b == nullptr) {
        return 0;
    }
    return b->size;
}

HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, uint32_t flags) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    // A locked block is not moved here; the library resizes unlocked blocks only.
    if (sim::ShouldFail("GlobalReAlloc") || b == nullptr || b->locks != 0 ||
        bytes > sim::kMaxBlockBytes) {
        return nullptr;
    }
    // Always moved, under a new handle, so that stale pointers and handles show.
    size_t keep = b->size < bytes ? b->size : bytes;
    // The bytes are taken out and the entry retired before NewBlock runs, because its push_back
    // may reallocate the vector and invalidate b.
    auto bytesKept = std::move(b->bytes);
    b->alive = false;
    // The flag decides the fill of the whole new block, and the copy below then covers the kept
    // part. Growing 40 bytes to 100 leaves the last 60 zero or 0xCD; shrinking 100 to 40 copies
    // just 40.
    HGLOBAL moved = sim::NewBlock(bytes, (flags & kGmemZeroInit) != 0);
    std::memcpy(sim::FindBlock(moved)->bytes.get(), bytesKept.get(), keep);
    return moved;
}

// Success is null and failure hands the same handle back. Outstanding locks do not prevent the
// release; they are cleared with it.
HGLOBAL GlobalFree(HGLOBAL block) {
    sim::GlobalBlock* b = sim::FindBlock(block);
    if (b == nullptr) {
        return block;
    }
    b->alive = false;
    b->bytes.reset();
    b->locks = 0;
    return nullptr;
}

} // namespace qv::sys
