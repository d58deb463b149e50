#include <qvcore/periodicals.h>

#include "sys/sys.h"

#include <cstddef>

namespace qv::time {
namespace {

constexpr uint32_t kTickMs = 15;

} // namespace
} // namespace qv::time

struct XPPeriodical::Tick {
    // The shared timer's procedure: every tick is one pass over the queue.
    static void QV_CALLBACK Proc(HWND /*window*/, unsigned int /*message*/, uintptr_t /*id*/,
                                 qv_ulong /*time*/) {
        DevoteTimeToPeriodicals();
    }
};

// ---- XPPeriodicalInitializer -----------------------------------------------------

XPPeriodicalInitializer::XPPeriodicalInitializer() : mTimerID(0) {
    static_assert(sizeof(XPPeriodicalInitializer) == sizeof(void*), "one pointer-wide field");
}

XPPeriodicalInitializer::~XPPeriodicalInitializer() {
    if (mTimerID != 0) {
        qv::sys::KillTimer(nullptr, mTimerID);
    }
}

bool XPPeriodicalInitializer::StartTimer() {
    mTimerID = qv::sys::SetTimer(nullptr, 0, qv::time::kTickMs, &XPPeriodical::Tick::Proc);
    return mTimerID != 0;
}

void XPPeriodicalInitializer::StopTimer() {
    qv::sys::KillTimer(nullptr, mTimerID);
    mTimerID = 0;
}

// ---- XPPeriodical ----------------------------------------------------------------

XPPeriodical::XPPeriodical(double period) : mLastTime(0.0), mPeriod(period) {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
    static_assert(offsetof(XPPeriodical, mLastTime) == 32 &&
                      offsetof(XPPeriodical, mPeriod) == 40 &&
                      offsetof(XPPeriodical, mTimer) == 48 && sizeof(XPPeriodical) == 64,
                  "XPPeriodical is the XPNode part, mLastTime, mPeriod, mTimer");
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

XPPeriodical::XPPeriodical(const XPPeriodical& other)
    : XPNode(other), mLastTime(other.mLastTime), mPeriod(other.mPeriod), mTimer(other.mTimer) {}

XPPeriodical& XPPeriodical::operator=(const XPPeriodical& other) {
    XPNode::operator=(other);
    mLastTime = other.mLastTime;
    mPeriod = other.mPeriod;
    mTimer = other.mTimer;
    return *this;
}

XPPeriodical::~XPPeriodical() {
    StopRepeating();
}

bool XPPeriodical::StartRepeating() {
    if (IsInList()) {
        return true;
    }
    XPList& queue = RepeaterQueue();
    if (queue.IsEmpty() && !Helper().StartTimer()) {
        return false;
    }
    mLastTime = mTimer.GetTime();
    queue.AddTail(this);
    return true;
}

bool XPPeriodical::StartRepeating(double period) {
    mPeriod = period;
    return StartRepeating();
}

void XPPeriodical::StopRepeating() {
    if (!IsInList()) {
        return;
    }
    Remove();
    if (RepeaterQueue().IsEmpty()) {
        Helper().StopTimer();
    }
}

XPList& XPPeriodical::RepeaterQueue() {
    static XPList queue;
    return queue;
}

XPPeriodicalInitializer& XPPeriodical::Helper() {
    // The queue must be made first so that it is destroyed last: the holder's end kills
    // the timer before the queue deletes what it holds.
    RepeaterQueue();
    static XPPeriodicalInitializer helper;
    return helper;
}

void XPPeriodical::DevoteTimeToPeriodicals() {
    XPList& queue = RepeaterQueue();
    XPNode* current = queue.GetHead();
    while (current != nullptr) {
        XPNode* next = current->GetNext();
        auto* periodical = static_cast<XPPeriodical*>(current);
        if (periodical->mTimer.GetTime() > periodical->mPeriod + periodical->mLastTime) {
            periodical->mLastTime = periodical->mTimer.GetTime();
            periodical->DoPeriodicTask();
            // The task may have stopped, moved or deleted the next periodical. Its address
            // is compared, never followed, until the queue shows it is still there.
            if (next != nullptr && !queue.IsInList(next)) {
                return;
            }
        }
        current = next;
    }
}
