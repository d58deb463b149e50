// Only the simulation: the handles it gives and the tables of records they name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace qv::sim {

// Each kind of handle comes from a range of its own, so that a handle of one kind never
// names an object of another. Every range lies below 2^31, as the platform's handles do.
enum class HandleKind : uintptr_t {
    Window = 1,
    DeviceContext,
    GdiObject,
    GlobalBlock,
    File,
    Search,
    Module,
    Icon,
    Font,
};
inline constexpr uintptr_t kHandleRange = uintptr_t{1} << 27;

constexpr uintptr_t BaseOf(HandleKind kind) {
    return static_cast<uintptr_t>(kind) * kHandleRange;
}

// The nth handle of a kind (n from 1): base + step * n.
template <typename Handle>
Handle NthHandle(HandleKind kind, size_t n, uintptr_t step = 0x10) {
    return reinterpret_cast<Handle>(BaseOf(kind) + step * n);
}

// The records that the handles of one kind name. The nth record made has the nth handle
// of the kind, never reused until the table is cleared: once released, it names nothing.
template <typename Record, HandleKind kind, uintptr_t step = 0x10>
class HandleTable {
public:
    // A new live record, and its handle.
    template <typename Handle>
    Handle Add(Record record) {
        if (step * (slots_.size() + 2) > kHandleRange) {
            // Past the kind's range the handles would name another kind's records.
            std::fprintf(stderr, "simulation: handles of kind %u exhausted\n",
                         static_cast<unsigned>(kind));
            std::abort();
        }
        slots_.emplace_back(std::move(record));
        return NthHandle<Handle>(kind, slots_.size(), step);
    }

    // The live record a handle names, or null: for a handle released, never given, or
    // of another kind.
    template <typename Handle>
    Record* Find(Handle handle) {
        const size_t n = Number(handle);
        return n != 0 && slots_[n - 1] ? &*slots_[n - 1] : nullptr;
    }

    // Ends the record that a handle names; false when it names no live record.
    template <typename Handle>
    bool Release(Handle handle) {
        if (Find(handle) == nullptr) {
            return false;
        }
        slots_[Number(handle) - 1].reset();
        return true;
    }

    // Visits every live record, with its handle, in the order they were made.
    template <typename Handle, typename Visit>
    void ForEach(Visit visit) {
        for (size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i]) {
                visit(NthHandle<Handle>(kind, i + 1, step), *slots_[i]);
            }
        }
    }

    long Live() const {
        long live = 0;
        for (const auto& slot : slots_) {
            live += slot ? 1 : 0;
        }
        return live;
    }

    void Clear() { slots_.clear(); }

private:
    // n for the nth handle of this table, or 0.
    template <typename Handle>
    size_t Number(Handle handle) const {
        const auto value = reinterpret_cast<uintptr_t>(handle);
        const uintptr_t base = BaseOf(kind);
        if (value <= base || (value - base) % step != 0) {
            return 0;
        }
        const uintptr_t n = (value - base) / step;
        return n <= slots_.size() ? static_cast<size_t>(n) : 0;
    }

    std::vector<std::optional<Record>> slots_;
};

} // namespace qv::sim
