#include <qvcore/periodicals.h>

#include "periodical_statics.h"

#include "sys/sys.h"

#include <cstddef>
#include <new>

namespace qv::time {
namespace {

constexpr uint32_t kTickMs = 15;

// An object made on its first use and ended by the library's unload step. A plain flag
// guards it: the first use takes no lock and registers nothing with the runtime, so no
// allocation and no call of the platform or the runtime stands in its way. The host
// calls from one thread. Constant-initialised: no constructor runs at load.
template <typename T>
class MadeOnFirstUse {
public:
    T& Get() {
        if (!mMade) {
            ::new (static_cast<void*>(mStorage)) T;
            mMade = true;
        }
        return *std::launder(reinterpret_cast<T*>(mStorage));
    }
    void End() {
        if (mMade) {
            Get().~T();
            mMade = false;
        }
    }

private:
    alignas(T) unsigned char mStorage[sizeof(T)];
    bool mMade;
};

MadeOnFirstUse<XPList> gRepeaterQueue;
MadeOnFirstUse<XPPeriodicalInitializer> gHelper;

} // namespace

void EndPeriodicalStatics() {
    // The reverse of their making, the queue always being made first: the holder kills a
    // running timer, then the queue deletes the periodicals still in it.
    gHelper.End();
    gRepeaterQueue.End();
}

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
    return qv::time::gRepeaterQueue.Get();
}

XPPeriodicalInitializer& XPPeriodical::Helper() {
    // The queue must be made first so that it is ended last: the holder's end kills the
    // timer before the queue deletes what it holds.
    RepeaterQueue();
    return qv::time::gHelper.Get();
}

void XPPeriodical::DevoteTimeToPeriodicals() {
    XPList& queue = RepeaterQueue();
    XPNode* current = queue.GetHead();
    while (current != nullptr) {
        XPNode* next = current->GetNext();
        auto* periodical = static_cast<XPPeriodical*>(current);
        const double reading = periodical->mTimer.GetTime();
        if (reading < periodical->mLastTime) {
            // The clock went back: set back, or one reading came from the other source
            // after a failed counter call. A schedule counted from the later time would
            // wait for it, for centuries at worst; it counts from now instead.
            periodical->mLastTime = reading;
        } else if (reading > periodical->mPeriod + periodical->mLastTime) {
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
