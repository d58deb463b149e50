// The counting of every import's calls and the armed fault: what a sweep arms, and what
// a run saw when it is disarmed.
#include "counting.h"

namespace qvfaults {

namespace {

void* gReal[kImportCount];
unsigned gCalls[kImportCount];
bool gAlways[kImportCount];
int gArmed = -1;
unsigned gArmedN = 0;
Mode gArmedMode = Mode::Fail;
bool gFired = false;
uintptr_t gSubject = 0;
DWORD gSetErrors[8];
int gSetErrorCount = 0;

} // namespace

bool Fires(Id id, uintptr_t subject) {
    ++gCalls[id];
    // An import that always fails is the world of the run, not its fault.
    const bool armed = id == gArmed && gCalls[id] == gArmedN && !gAlways[id];
    if (!armed && !gAlways[id]) {
        return false;
    }
    if (armed) {
        gFired = true;
        gSubject = subject;
    }
    if (kSpecs[id].error != qv::sys::kLastErrorKept) {
        ::SetLastError(kSpecs[id].error);
    }
    return true;
}

bool ArmedShort(Id id) {
    return gArmedMode == Mode::Short && !gAlways[id];
}

void*& RealSlot(Id id) {
    return gReal[id];
}

void RecordSetError(DWORD error) {
    if (gSetErrorCount < static_cast<int>(sizeof gSetErrors / sizeof gSetErrors[0])) {
        gSetErrors[gSetErrorCount] = error;
    }
    ++gSetErrorCount;
}

bool FaultRun::FormatterFailed() const {
    return Failed("_vsnprintf") || Failed("_vscprintf") || Failed("__stdio_common_vsprintf");
}

bool FaultRun::SetOnlyOutOfMemory() const {
    if (setErrorCount == 0) {
        return false;
    }
    for (int i = 0; i < setErrorCount && i < 8; ++i) {
        if (setErrors[i] != ERROR_NOT_ENOUGH_MEMORY) {
            return false;
        }
    }
    return true;
}

void ArmNothing() {
    for (unsigned& calls : gCalls) {
        calls = 0;
    }
    gArmed = -1;
    gArmedN = 0;
    gFired = false;
    gSubject = 0;
    gSetErrorCount = 0;
}

void Arm(const char* import, unsigned n, Mode mode) {
    ArmNothing();
    gArmed = IdOf(import);
    QVF_CHECK(gArmed >= 0 && kSpecs[gArmed].fallible);
    gArmedN = n;
    gArmedMode = mode;
}

FaultRun Disarm() {
    FaultRun r;
    r.lastError = GetLastError();
    r.faulted = gFired;
    r.failedCall = gFired ? kSpecs[gArmed].name : "";
    r.n = gArmedN;
    r.mode = gArmedMode;
    r.subject = gSubject;
    r.setErrorCount = gSetErrorCount;
    for (int i = 0; i < gSetErrorCount && i < 8; ++i) {
        r.setErrors[i] = gSetErrors[i];
    }
    gArmed = -1;
    gFired = false;
    return r;
}

unsigned Calls(const char* import) {
    int id = IdOf(import);
    return id >= 0 ? gCalls[id] : 0;
}

void AlwaysFail(const char* import) {
    int id = IdOf(import);
    QVF_CHECK(id >= 0 && kSpecs[id].fallible);
    if (id >= 0) {
        gAlways[id] = true;
    }
}

void AlwaysFailNothing() {
    for (bool& always : gAlways) {
        always = false;
    }
}

void* Real(const char* import) {
    int id = IdOf(import);
    return id >= 0 ? gReal[id] : nullptr;
}

} // namespace qvfaults
