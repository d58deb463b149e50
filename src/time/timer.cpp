/*
 * Measures elapsed seconds from a stored start time and reports them as trace lines indented by
 * nesting. Live XPTimer objects share mLevel and mIndent: construction, copying included, takes a
 * level, destruction gives it back, and assignment touches neither. The destructor lowers the
 * level before it reports, so a closing line stands at the indent of the surrounding timers. The
 * DBTimer bodies report nothing.
 */
#include <qvcore/time.h>

#include "sys/trace.h"

#include <cstdarg>

char XPTimer::mIndent[64];
int XPTimer::mLevel;

namespace {

// The indent holds tabs at 0 .. 62 and its closing NUL at 63 at most.
constexpr int kMaxTabs = 63;

// Reports go to the platform's trace sink.
void Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qv::sys::TraceV(format, args);
    va_end(args);
}

} // namespace

XPTimer::XPTimer() : XPTimer(static_cast<const char*>(nullptr)) {}

XPTimer::XPTimer(const char* name) : mName(name) {
    static_assert(sizeof(XPTimer) == 16, "XPTimer is mStart, mName");
    // Levels from 63 on are still counted but write no tab, so the destructor's decrement always
    // matches and mIndent keeps its closing NUL.
    if (mLevel >= 0 && mLevel < kMaxTabs) {
        mIndent[mLevel] = '\t';
    }
    ++mLevel;
    mStart = XPGetCurrentTime();
}

XPTimer::XPTimer(const XPTimer& other) : mStart(other.mStart), mName(other.mName) {
    if (mLevel >= 0 && mLevel < kMaxTabs) {
        mIndent[mLevel] = '\t';
    }
    ++mLevel;
}

XPTimer::~XPTimer() {
    --mLevel;
    if (mLevel >= 0 && mLevel < kMaxTabs) {
        mIndent[mLevel] = '\0';
    }
    if (mName != nullptr) {
        PrintElapsedTime(nullptr);
    }
}

XPTimer& XPTimer::operator=(const XPTimer& other) {
    mStart = other.mStart;
    mName = other.mName;
    return *this;
}

void XPTimer::Reset() {
    mStart = XPGetCurrentTime();
}

double XPTimer::GetTime() const {
    return XPGetCurrentTime() - mStart;
}

void XPTimer::PrintElapsedTime(const char* label) {
    const char* text = label != nullptr ? label : mName;
    double elapsed = XPGetCurrentTime() - mStart;
    if (text == nullptr) {
        Trace("%sElapsed time is %g sec\n", mIndent, elapsed);
    } else {
        Trace("%sElapsed time for '%s' is %g sec\n", mIndent, text, elapsed);
    }
}

DBTimer::DBTimer() = default;

DBTimer::DBTimer(const char* /*name*/) {}

DBTimer& DBTimer::operator=(const DBTimer& /*other*/) {
    return *this;
}

void DBTimer::PrintElapsedTime() {}

void DBTimer::PrintElapsedTime(const char* /*label*/) {}
