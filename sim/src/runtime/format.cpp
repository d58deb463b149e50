// Only the simulation: the C runtime's formatter.
#include "../world.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace qv::sim {

namespace {

struct FormatState {
    std::vector<size_t> formatSizes;
};

FormatState& State() {
    return StateOf<FormatState>();
}

const StateArea<FormatState> gArea("formatter");

} // namespace

const std::vector<size_t>& FormatSizes() {
    return State().formatSizes;
}

} // namespace qv::sim

namespace qv::sys {

// The Windows runtime's _vsnprintf: -1 when the output does not fit, and no NUL when it
// fills the buffer exactly.
int _vsnprintf(char* buffer, size_t size, const char* format, va_list args) {
    sim::State().formatSizes.push_back(size);
    if (sim::ShouldFail(sim::Op::_vsnprintf)) {
        return -1;
    }
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        return -1;
    }
    std::vector<char> all(static_cast<size_t>(n) + 1);
    std::vsnprintf(all.data(), all.size(), format, args);
    if (static_cast<size_t>(n) < size) {
        std::memcpy(buffer, all.data(), static_cast<size_t>(n) + 1);
        return n;
    }
    std::memcpy(buffer, all.data(), size);
    return static_cast<size_t>(n) == size ? n : -1;
}

int _vscprintf(const char* format, va_list args) {
    if (sim::ShouldFail(sim::Op::_vscprintf)) {
        return -1;
    }
    return std::vsnprintf(nullptr, 0, format, args);
}

} // namespace qv::sys
