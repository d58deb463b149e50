// Shared pieces of the benchmark programs: rounds of side-by-side runs, failure reporting
// that ends the program with a non-zero code (the smoke run relies on it), names, and a
// fixed shuffle.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace qvbench {

// A figure is a ratio to a baseline measured in the same run. Benchmarks are therefore
// registered in groups, a library benchmark followed by its baselines, all with the same
// arguments; the program runs every group once per round (--qv_rounds=N, default 1), its
// members right after one another and in reverse order every other round, so that each
// round yields one ratio taken under the same conditions on both sides. A benchmark named
// F is reported as "r<round>/F/<arguments>/real_time", timed by the wall clock (under
// Wine the threads' processor times are too coarse to decide iteration counts by).
using Function = void (*)(benchmark::State&);
struct Case {
    const char* name;
    Function function;
};
#define QVBENCH_CASE(function)                                                                     \
    qvbench::Case {                                                                                \
#function, &function                                                                       \
    }

void Group(std::initializer_list<Case> cases, std::vector<int64_t> args = {},
           benchmark::TimeUnit unit = benchmark::kNanosecond);

// Marks the benchmark as failed: it is skipped, and the program exits with 1.
void Fail(benchmark::State& state, const std::string& why);
bool AnyFailed();

// A permutation of 0 .. n-1, the same in every run.
inline std::vector<size_t> Shuffled(size_t n, uint32_t seed = 12345) {
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    std::mt19937 random(seed);
    std::shuffle(order.begin(), order.end(), random);
    return order;
}

// n distinct names of 10 letters of either case, the same in every run.
inline std::vector<std::string> RandomNames(size_t n, uint32_t seed = 777) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 51);
    std::vector<std::string> names(n);
    for (size_t i = 0; i < n; ++i) {
        std::string name(10, ' ');
        for (char& c : name) {
            c = kLetters[pick(random)];
        }
        // A serial suffix keeps the names distinct without changing their order much.
        names[i] = name + std::to_string(i);
    }
    return names;
}

// ceil(log2 n) for n >= 1.
inline uint64_t CeilLog2(uint64_t n) {
    uint64_t bits = 0;
    while ((uint64_t{1} << bits) < n) {
        ++bits;
    }
    return bits;
}

} // namespace qvbench
