// Only the simulation: the registry of areas, reset, outstanding resources, faults and
// events.
#include "world.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace qv::sim {

namespace {

Area* gAreas;
void (*gEventSink)(const char*);

#define QVSIM_NAME(name) #name,
constexpr const char* kResourceNames[] = {QVSIM_RESOURCES(QVSIM_NAME)};
#undef QVSIM_NAME
#define QVSIM_OP_NAME(name, area, seam, library, faults, ...) QV_CALL_SIM_##faults(#name, )
constexpr const char* kOpNames[] = {QV_PLATFORM_CALLS(QVSIM_OP_NAME)};
#undef QVSIM_OP_NAME

// The index of a kind or operation in its name table, or an error for a value that is
// none of them (one made by a cast).
template <typename Kind, typename Name, size_t count>
size_t IndexOf(Kind value, const Name (&)[count], const char* what) {
    const auto index = static_cast<int>(value);
    // The sign is tested before the conversion to size_t, which would turn a negative index into a
    // huge one.
    if (index < 0 || static_cast<size_t>(index) >= count) {
        throw std::invalid_argument(std::to_string(index) + " is no " + what);
    }
    return static_cast<size_t>(index);
}

// One armed fault. ShouldFail counts it down and drops it after firing, unless it is persistent.
struct Rule {
    std::optional<Op> op; // none: any operation
    unsigned countdown;   // calls until it fires, this one included
    bool persistent;
    // Set for persistent rules alone, since others are erased on firing; UnfiredFaults relies on
    // it.
    bool fired;
};

// Has no area of its own in the list: Reset clears it through ClearFaults.
struct FaultState {
    std::vector<Rule> rules;
    unsigned fired = 0;
    std::optional<Op> lastFailed;
    std::array<unsigned, kOpCount> calls{};
    unsigned allCalls = 0;
};

FaultState& Faults() {
    return StateOf<FaultState>();
}

} // namespace

// Links itself in at the head, so areas are visited in the reverse of their registration order.
// The list holds the object's address, hence the object must be static.
Area::Area(const char* name_, void (*reset_)(), void (*count_)(Resources&))
    : name(name_), reset(reset_), count(count_), next(gAreas) {
    gAreas = this;
}

// Drops the armed rules and also sets the call counts, the fired count and the last failure back
// to their defaults.
void ClearFaults() {
    Faults() = FaultState{};
}

void Reset() {
    ClearFaults();
    for (Area* a = gAreas; a != nullptr; a = a->next) {
        if (a->reset != nullptr) {
            a->reset();
        }
    }
}

void SetEventSink(void (*sink)(const char* event)) {
    gEventSink = sink;
}

void Event(const char* event) {
    if (gEventSink != nullptr) {
        gEventSink(event);
    }
}

const char* NameOf(Resource kind) {
    return kResourceNames[IndexOf(kind, kResourceNames, "resource kind")];
}

Resources Outstanding() {
    Resources r;
    for (Area* a = gAreas; a != nullptr; a = a->next) {
        if (a->count != nullptr) {
            a->count(r);
        }
    }
    return r;
}

std::string Describe(const Resources& r) {
    std::ostringstream s;
    for (int i = 0; i < kResourceKinds; ++i) {
        const auto kind = static_cast<Resource>(i);
        if (r[kind] != 0) {
            // A stream position above 0 means that something was already written, so a comma is
            // due; the same test below chooses "nothing" for an empty result.
            s << (s.tellp() > 0 ? ", " : "") << NameOf(kind) << ' ' << r[kind];
        }
    }
    return s.tellp() > 0 ? s.str() : "nothing";
}

std::ostream& operator<<(std::ostream& out, const Resources& r) {
    return out << Describe(r);
}

const char* NameOf(Op op) {
    return kOpNames[IndexOf(op, kOpNames, "simulated operation")];
}

// The match is exact, case included; an unknown name gives no value.
std::optional<Op> OpNamed(const std::string& name) {
    for (int i = 0; i < kOpCount; ++i) {
        if (name == kOpNames[i]) {
            return static_cast<Op>(i);
        }
    }
    return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, Op op) {
    return out << NameOf(op);
}

bool SameText(std::string_view a, std::string_view b) {
    // The cast matters: tolower is undefined for negative values other than EOF, which a plain
    // char above 127 may become.
    auto fold = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

// Counts the call, then counts down each rule that matches it. All rules are visited even after
// one has fired, so their countdowns stay in step with the calls. A rule armed with 3 goes 2, 1, 0
// and fails the third matching call.
bool ShouldFail(Op op) {
    FaultState& s = Faults();
    ++s.allCalls;
    ++s.calls[IndexOf(op, kOpNames, "simulated operation")];
    bool fail = false;
    for (auto rule = s.rules.begin(); rule != s.rules.end();) {
        if ((!rule->op || *rule->op == op) && --rule->countdown == 0) {
            fail = true;
            if (!rule->persistent) {
                rule = s.rules.erase(rule);
                continue;
            }
            // Back to 1, so the next matching call brings it to 0 again and fails too.
            rule->countdown = 1;
            rule->fired = true;
        }
        ++rule;
    }
    if (fail) {
        // Counted once per failed call, however many rules fired on it.
        ++s.fired;
        s.lastFailed = op;
    }
    return fail;
}

void FailCall(Op op, unsigned n, bool persistent) {
    // Called for its exception: a value that is no operation is refused before a rule is stored.
    IndexOf(op, kOpNames, "simulated operation");
    // A countdown of 0 would wrap at the first decrement instead of firing.
    if (n == 0) {
        throw std::invalid_argument(std::string("call 0 of ") + NameOf(op) + " is no call");
    }
    Faults().rules.push_back({op, n, persistent, false});
}

void FailAnyCall(unsigned n, bool persistent) {
    if (n == 0) {
        throw std::invalid_argument("call 0 is no call");
    }
    Faults().rules.push_back({std::nullopt, n, persistent, false});
}

unsigned FaultsFired() {
    return Faults().fired;
}
std::optional<Op> LastFailedCall() {
    return Faults().lastFailed;
}
// Gives the faults that have not struck yet, with the calls still left to each; a test can use it
// to notice a fault that was armed but not reached.
std::vector<ArmedFault> UnfiredFaults() {
    std::vector<ArmedFault> unfired;
    for (const Rule& rule : Faults().rules) {
        if (!rule.fired) {
            unfired.push_back({rule.op, rule.countdown});
        }
    }
    return unfired;
}
unsigned FallibleCalls() {
    return Faults().allCalls;
}
unsigned FallibleCalls(Op op) {
    return Faults().calls[IndexOf(op, kOpNames, "simulated operation")];
}

} // namespace qv::sim
