// The periodicals: the first StartRepeating of a process (the repeater queue and the
// timer holder made on their first use) in child processes, and later starts and stops.
#include "faults.h"

#include <qvcore/periodicals.h>

#include <new>

namespace qvfaults {

namespace {

class Ticker : public XPPeriodical {
public:
    Ticker() : XPPeriodical(0.0) {}
    void DoPeriodicTask() override { ++ticks; }
    int ticks = 0;
};

// Pumps until the periodical has been called twice, or two seconds have passed.
bool TicksArrive(const Ticker& ticker) {
    const DWORD start = GetTickCount();
    while (ticker.ticks < 2 && GetTickCount() - start < 2000) {
        PumpFor(15);
    }
    return ticker.ticks >= 2;
}

// ---- the first of a process ----------------------------------------------------------------

alignas(Ticker) unsigned char gTickerStorage[sizeof(Ticker)];
Ticker* gTicker;
bool gStarted;

void RunFirstStart() {
    gTicker = ::new (static_cast<void*>(gTickerStorage)) Ticker;
    gStarted = gTicker->StartRepeating(0.0);
}

// A failed SetTimer: false, idle, no timer. Any other failure (the clock's readings) does
// not matter: repeating, and the ticks arrive. Stopping kills the one timer.
void CheckFirstStart(const FaultRun& r, Expect&) {
    QVF_CHECK(gStarted == !r.Failed("SetTimer"));
    QVF_CHECK(gTicker->IsInList() == gStarted);
    QVF_CHECK(r.setErrorCount == 0);
    if (gStarted) {
        QVF_CHECK(TicksArrive(*gTicker));
    }
    gTicker->StopRepeating();
    QVF_CHECK(!gTicker->IsInList());
    // Started again afterwards, it repeats (a new timer), whatever the first start met.
    QVF_CHECK(gTicker->StartRepeating());
    gTicker->ticks = 0;
    QVF_CHECK(TicksArrive(*gTicker));
    gTicker->~Ticker();
}

const FirstUse kFirstStart = {"periodical-first-use",
                              "XPPeriodical::StartRepeating, the first of a process", RunFirstStart,
                              CheckFirstStart};

// ---- later --------------------------------------------------------------------------------------

// Two periodicals: the first starts the shared timer, the second joins the running queue;
// both stop, the last stop kills the timer. A failed SetTimer leaves the first idle and
// the second then starts the timer; a failed KillTimer leaves that timer alone.
struct RepeatSweep {
    Ticker* a;
    Ticker* b;
    alignas(Ticker) unsigned char storage[2][sizeof(Ticker)];
    bool aStarted, bStarted, aTicked, bothStopped;

    void Prepare() {
        a = ::new (static_cast<void*>(storage[0])) Ticker;
        b = ::new (static_cast<void*>(storage[1])) Ticker;
    }
    void Run() {
        aStarted = a->StartRepeating(0.0);
        bStarted = b->StartRepeating(0.0);
        const DWORD start = GetTickCount();
        while ((a->ticks < 1 || b->ticks < 1) && GetTickCount() - start < 2000) {
            PumpFor(15);
        }
        aTicked = a->ticks > 0;
        a->StopRepeating();
        b->StopRepeating();
        bothStopped = !a->IsInList() && !b->IsInList();
    }
    void Check(const FaultRun& r, Expect&) {
        const bool firstRefused = r.Failed("SetTimer") && r.n == 1;
        QVF_CHECK(aStarted == !firstRefused);
        QVF_CHECK(bStarted);
        QVF_CHECK(aTicked == aStarted);
        QVF_CHECK(b->ticks > 0);
        QVF_CHECK(bothStopped);
        QVF_CHECK(r.setErrorCount == 0);
    }
    void Release() {
        a->~Ticker();
        b->~Ticker();
    }
};

} // namespace

void SweepTime() {
    SweepInChildren(kFirstStart);
    RepeatSweep repeat;
    Sweep("XPPeriodical::StartRepeating and StopRepeating, later", repeat);
}

const FirstUse& FirstStart() {
    return kFirstStart;
}

} // namespace qvfaults
