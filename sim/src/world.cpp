// Only the simulation: the registry of areas, reset, outstanding resources and faults.
#include "world.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace qv::sim {

namespace {

Area* gAreas;

struct Rule {
    char op[48]; // empty: any operation
    unsigned countdown;
    bool persistent;
};

constexpr int kMaxRules = 16;
Rule gRules[kMaxRules];
int gRuleCount;
unsigned gFired;
char gLastFailed[48];

struct CallCount {
    const char* op;
    unsigned calls;
};
constexpr int kMaxOps = 256;
CallCount gCalls[kMaxOps];
int gOpCount;
unsigned gAllCalls;

void Count(const char* op) {
    ++gAllCalls;
    for (int i = 0; i < gOpCount; ++i) {
        if (gCalls[i].op == op) {
            ++gCalls[i].calls;
            return;
        }
    }
    for (int i = 0; i < gOpCount; ++i) {
        if (std::strcmp(gCalls[i].op, op) == 0) {
            ++gCalls[i].calls;
            return;
        }
    }
    if (gOpCount < kMaxOps) {
        gCalls[gOpCount++] = {op, 1};
    }
}

bool Matches(const Rule& rule, const char* op) {
    return rule.op[0] == '\0' || std::strcmp(rule.op, op) == 0;
}

} // namespace

Area::Area(const char* name_, void (*reset_)(), void (*count_)(Resources&))
    : name(name_), reset(reset_), count(count_), next(gAreas) {
    gAreas = this;
}

void ClearFaults() {
    gRuleCount = 0;
    gFired = 0;
    gLastFailed[0] = '\0';
    gOpCount = 0;
    gAllCalls = 0;
}

void Reset() {
    ClearFaults();
    for (Area* a = gAreas; a != nullptr; a = a->next) {
        if (a->reset != nullptr) {
            a->reset();
        }
    }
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

bool operator==(const Resources& a, const Resources& b) {
    return a.heapBlocks == b.heapBlocks && a.localBlocks == b.localBlocks &&
           a.globalBlocks == b.globalBlocks && a.lockedBlocks == b.lockedBlocks &&
           a.deviceContexts == b.deviceContexts && a.gdiObjects == b.gdiObjects &&
           a.timers == b.timers && a.modules == b.modules &&
           a.disabledWindows == b.disabledWindows && a.openFiles == b.openFiles &&
           a.findHandles == b.findHandles && a.windows == b.windows;
}

std::string Describe(const Resources& r) {
    std::ostringstream s;
    s << "heap " << r.heapBlocks << ", local " << r.localBlocks << ", global " << r.globalBlocks
      << " (locks " << r.lockedBlocks << "), DCs " << r.deviceContexts << ", GDI " << r.gdiObjects
      << ", timers " << r.timers << ", modules " << r.modules << ", disabled " << r.disabledWindows
      << ", files " << r.openFiles << ", finds " << r.findHandles << ", windows " << r.windows;
    return s.str();
}

bool ShouldFail(const char* op) {
    Count(op);
    bool fail = false;
    for (int i = 0; i < gRuleCount;) {
        Rule& rule = gRules[i];
        if (Matches(rule, op) && rule.countdown > 0 && --rule.countdown == 0) {
            fail = true;
            if (rule.persistent) {
                rule.countdown = 1;
            } else {
                gRules[i] = gRules[--gRuleCount];
                continue;
            }
        }
        ++i;
    }
    if (fail) {
        ++gFired;
        std::snprintf(gLastFailed, sizeof gLastFailed, "%s", op);
    }
    return fail;
}

void FailCall(const char* op, unsigned n, bool persistent) {
    if (gRuleCount < kMaxRules && n > 0) {
        Rule& rule = gRules[gRuleCount++];
        std::snprintf(rule.op, sizeof rule.op, "%s", op != nullptr ? op : "");
        rule.countdown = n;
        rule.persistent = persistent;
    }
}

void FailAnyCall(unsigned n, bool persistent) {
    FailCall(nullptr, n, persistent);
}

unsigned FaultsFired() {
    return gFired;
}
const char* LastFailedCall() {
    return gLastFailed;
}
unsigned FallibleCalls() {
    return gAllCalls;
}
unsigned FallibleCalls(const char* op) {
    for (int i = 0; i < gOpCount; ++i) {
        if (std::strcmp(gCalls[i].op, op) == 0) {
            return gCalls[i].calls;
        }
    }
    return 0;
}

} // namespace qv::sim
