// qvcore: periodical tasks on the shared system timer.
//
// The host derives from XPPeriodical and puts the work into DoPeriodicTask. Repeating
// periodicals wait in one queue, the repeater queue, in the order they started, and
// share one 15 ms system timer of the thread that started it: at each tick the library
// walks the queue once and calls every periodical whose own timer has advanced by more
// than its period since its last call. Ticks run only while that thread dispatches
// messages (a modal dialog's loop included). The queue, the timer holder and all
// periodicals belong to that one thread.
#pragma once

#include "export.h"
#include "lists.h"
#include "time.h"

#include <stdint.h>

// The holder of the shared system timer.
class QV_API XPPeriodicalInitializer {
public:
    // No timer: mTimerID is 0.
    XPPeriodicalInitializer();
    // Kills the timer when mTimerID is not 0; the field keeps its value.
    ~XPPeriodicalInitializer();
    // Starts a 15 ms timer of the calling thread (no window) and stores its identifier;
    // true when there is one (SetTimer gave a non-zero identifier).
    bool StartTimer();
    // Kills the timer named by mTimerID, whatever its value, and sets it to 0.
    void StopTimer();

    uintptr_t mTimerID;
};

// A periodical: idle (in no list) or repeating (in the repeater queue). Each one holds an
// unnamed XPTimer, its time base since construction, and so takes one of the timers'
// nesting levels.
//
// Copies follow the rule of XPNode: a copy is idle, and assignment leaves each
// periodical in the list it is in; period, last-run time and timer are copied (the
// timer as XPTimer copies). Periodicals still repeating when the library unloads are
// deleted through the virtual destructor, so they must have been made with `new`; stop
// any other before then.
class QV_API XPPeriodical : public XPNode {
public:
    // Idle, with that period in seconds (0 by default: due at every tick at which its
    // timer has moved on) and a last-run time of 0; its timer starts now.
    XPPeriodical(double period = 0.0);
    XPPeriodical(const XPPeriodical& other);
    XPPeriodical& operator=(const XPPeriodical& other);
    // Stops repeating, then ends its timer and its node.
    virtual ~XPPeriodical();

    // Joins the tail of the repeater queue, first starting the shared timer when the
    // queue is empty; the last-run time becomes the timer's reading now, so the first
    // call comes at the first tick after more than one full period. True when repeating
    // afterwards; false, with nothing changed, when the timer cannot be started. A
    // periodical already in a list (also a list of the host's) is left as it is: true.
    bool StartRepeating();
    // Sets the period, then as StartRepeating() (so it also changes the period of one
    // that repeats).
    bool StartRepeating(double period);
    // Leaves the list it is in (nothing when idle); stops the shared timer when the
    // repeater queue is then empty.
    void StopRepeating();

    // The periodical's work, called from a tick.
    virtual void DoPeriodicTask() = 0;

protected:
    // Seconds on mTimer at the last call, or when it started repeating.
    double mLastTime;
    double mPeriod;
    XPTimer mTimer;

private:
    // The shared timer's procedure, which runs the pass (defined by the library), and
    // the holder that starts the timer with it.
    struct Tick;
    friend class XPPeriodicalInitializer;

    // Made on first use, guarded by a plain flag (no lock, no allocation), the queue
    // always before the holder, and ended at unload in the reverse order, after the
    // network provider is released: the holder kills a running timer, then the queue
    // deletes the periodicals still in it.
    static XPList& RepeaterQueue();
    static XPPeriodicalInitializer& Helper();

    // The pass of one tick: from the head of the queue, each periodical's successor is
    // noted before anything else; a periodical whose timer reads strictly more than its
    // period plus its last-run time gets a second reading as its new last-run time and
    // then its DoPeriodicTask. Each is called at most once per pass; missed periods are
    // not made up. A reading below the last-run time (the clock was set back, or a failed
    // counter call made one reading come from the wall clock) becomes the last-run time,
    // without a call: the schedule counts from then.
    //
    // A task may stop or delete its own periodical, and start others (they join at the
    // tail and may be reached by the same pass). When, after a task, the periodical noted
    // as the next one is no longer in the queue (the task, or a nested pass, stopped or
    // deleted it, or put it into another list), the pass ends there: it never follows a
    // periodical that is not in the queue, and the rest of the queue waits for the next
    // tick. One that left and joined again is followed from its new place at the tail.
    static void DevoteTimeToPeriodicals();
};
