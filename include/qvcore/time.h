// qvcore: the clock, XPTimer and DBTimer.
//
// Time is a double count of seconds. A reading has no fixed origin: only the difference
// of two readings from the same source means anything.
#pragma once

#include "export.h"

// The current time in seconds, read afresh on every call (any thread may call it).
// With exactly one processor, or with more when IsWin95Shell() is true, it is the
// high-resolution counter divided by its frequency; when that source is excluded, or
// either counter call fails, it is the UTC wall clock: the file time (100 ns units since
// 1601) shifted right by 10 bits and divided by 9765.625, so it counts seconds in steps
// of 102.4 us. A wall-clock reading whose conversion fails counts from 0.
QV_API double XPGetCurrentTime();

// An elapsed-time timer, started when it is made. All live timers together keep a
// nesting level and an indent of one tab per live timer, which prefixes each line a
// timer reports; reports go to the library's trace sink, which discards them, so they
// have no visible effect. Timers are made and ended by one thread at a time.
class QV_API XPTimer {
public:
    // An unnamed timer; one more level; started now.
    XPTimer();
    // A timer with that name (null: unnamed). The string stays the caller's and must
    // outlive the timer.
    XPTimer(const char* name);
    // The source's start and name; one more level, as for every timer made.
    XPTimer(const XPTimer& other);
    // One level less; a named timer then reports its elapsed time under its name,
    // indented by one tab per timer still alive.
    ~XPTimer();
    // Copies the start and the name pointer; the level is unchanged.
    XPTimer& operator=(const XPTimer& other);

    // Restarts the timer: the start becomes the current reading.
    void Reset();
    // Seconds since the start (negative when the wall clock was set back).
    double GetTime() const;
    // Reports the seconds since the start under `label`, or under the timer's name when
    // `label` is null; the timer keeps running.
    void PrintElapsedTime(const char* label);

    double mStart;
    const char* mName;

protected:
    // Positions 0 to mLevel - 1 hold tabs, every later position NUL, whatever the order
    // in which timers end. The indent holds at most 63 tabs: beyond 63 live timers
    // mLevel goes on counting and the indent stays at 63 tabs and its closing NUL.
    static char mIndent[64];
    // The number of live XPTimer objects, copies included.
    static int mLevel;
};

// The interface of a timer that does nothing: it keeps nothing, reports nothing and
// leaves the nesting level and indent of XPTimer alone.
class QV_API DBTimer {
public:
    DBTimer();
    DBTimer(const char* name);
    DBTimer(const DBTimer& other) = default;
    DBTimer& operator=(const DBTimer& other);
    void PrintElapsedTime();
    void PrintElapsedTime(const char* label);
};
