// The benchmark programs' main: the rounds of groups registered, then Google Benchmark's
// own main, ending with 1 when a benchmark reported a fault, so that a smoke run fails on
// a wrong result, not only on a crash.
#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include "../tests/support/unhandled_exception.h"
#endif

namespace qvbench {

namespace {

bool gFailed = false;

struct GroupSpec {
    std::vector<Case> cases;
    std::vector<int64_t> args;
    benchmark::TimeUnit unit;
};

std::vector<GroupSpec>& Groups() {
    static std::vector<GroupSpec> groups;
    return groups;
}

void RegisterRounds(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (const GroupSpec& group : Groups()) {
            std::vector<Case> cases = group.cases;
            if (round % 2 == 1) {
                std::reverse(cases.begin(), cases.end());
            }
            for (const Case& c : cases) {
                std::string name = "r" + std::to_string(round) + "/" + c.name;
                auto* b = benchmark::RegisterBenchmark(name.c_str(), c.function);
                if (!group.args.empty()) {
                    b->Args(group.args);
                }
                b->Unit(group.unit)->UseRealTime();
            }
        }
    }
}

// Takes --qv_rounds=N out of the arguments, which Google Benchmark would refuse.
int TakeRounds(int* argc, char** argv) {
    int rounds = 1;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], "--qv_rounds=", 12) == 0) {
            rounds = std::max(1, std::atoi(argv[i] + 12));
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    return rounds;
}

} // namespace

void Group(std::initializer_list<Case> cases, std::vector<int64_t> args, benchmark::TimeUnit unit) {
    Groups().push_back({std::vector<Case>(cases), std::move(args), unit});
}

void Fail(benchmark::State& state, const std::string& why) {
    gFailed = true;
    std::fprintf(stderr, "benchmark fault: %s\n", why.c_str());
    state.SkipWithError(why.c_str());
}

bool AnyFailed() {
    return gFailed;
}

} // namespace qvbench

int main(int argc, char** argv) {
#if defined(_WIN32)
    qvtest::EndOnUnhandledException();
#endif
    qvbench::RegisterRounds(qvbench::TakeRounds(&argc, argv));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return qvbench::AnyFailed() ? 1 : 0;
}
