// What a host meets when its exceptions pass through the library, and when a message
// dialog meets a thread that does not process messages: the DLL's behaviour as the README
// describes it, on the real platform.
#include <windows.h>

#include <qvcore/dialogs.h>
#include <qvcore/lists.h>
#include <qvcore/periodicals.h>

#include "support/dialog_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

struct Named : XPNamedNode {
    explicit Named(int serial) {
        std::snprintf(text, sizeof text, "n%02d", (serial * 7) % 13);
        SetName(text);
    }
    char text[8];
};

int gCompares;
int gThrowAt;
qv_long ThrowsAtSomeCompare(const XPNode* a, const XPNode* b) {
    if (++gCompares == gThrowAt) {
        throw std::runtime_error("the host's comparator");
    }
    return std::strcmp(static_cast<const Named*>(a)->GetName(),
                       static_cast<const Named*>(b)->GetName());
}

TEST(ExceptionsWin32, NodesASortLeftOutNameAListThatIsGone) {
    constexpr int kCount = 13;
    // The comparisons a whole sort of these nodes makes.
    {
        XPList list;
        for (int i = 0; i < kCount; ++i) {
            list.AddTail(new Named(i));
        }
        gCompares = 0;
        gThrowAt = 0;
        list.Sort(&ThrowsAtSomeCompare);
    }
    const int all = gCompares;
    // The first comparison; one in the middle; the last, when the sort is merging the
    // whole list again and has put some of the nodes back.
    const int throwAt[] = {1, all / 2, all};
    for (int at : throwAt) {
        SCOPED_TRACE("thrown at comparison " + std::to_string(at) + " of " + std::to_string(all));
        XPList list;
        Named* nodes[kCount];
        for (int i = 0; i < kCount; ++i) {
            list.AddTail(nodes[i] = new Named(i));
        }
        gCompares = 0;
        gThrowAt = at;
        EXPECT_THROW(list.Sort(&ThrowsAtSomeCompare), std::runtime_error);
        ASSERT_EQ(gCompares, at);

        // The list holds what the sort had put back; every other node is not free but
        // names one of the sort's lists, which are gone: such a node can be neither
        // deleted nor relinked, so the test leaves it behind.
        int inList = 0;
        for (Named* node : nodes) {
            if (node->GetList() == &list) {
                ++inList;
            } else {
                EXPECT_NE(node->GetList(), nullptr) << node->GetName() << ": not free";
            }
        }
        EXPECT_EQ(list.GetCount(), inList);
        if (at == 1) {
            EXPECT_EQ(inList, 0) << "nothing was put back before the first comparison";
        } else if (at == all) {
            EXPECT_GT(inList, 0) << "the last merge had put some back";
        }
        EXPECT_LT(inList, kCount) << "some nodes were out of the list";
        int walked = 0;
        for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
            EXPECT_EQ(node->GetList(), &list);
            ++walked;
        }
        EXPECT_EQ(walked, inList);
        // The list deletes the nodes it holds.
    }
}

struct Task : XPPeriodical {
    void DoPeriodicTask() override {
        ++calls;
        if (throws) {
            throw std::runtime_error("the host's task");
        }
    }
    int calls = 0;
    bool throws = false;
};

// Dispatches this thread's messages for `ms` milliseconds; the exceptions that come out of
// DispatchMessage are counted.
int PumpCatching(DWORD ms) {
    int caught = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            try {
                DispatchMessageA(&message);
            } catch (...) {
                ++caught;
            }
        }
        Sleep(1);
    }
    return caught;
}

TEST(ExceptionsWin32, ATaskThatThrowsEndsThePass) {
    Task before, throwing, after;
    throwing.throws = true;
    ASSERT_TRUE(before.StartRepeating());
    ASSERT_TRUE(throwing.StartRepeating());
    ASSERT_TRUE(after.StartRepeating());
    EXPECT_EQ(PumpCatching(200), 0) << "the dispatching does not let it out";
    EXPECT_GT(before.calls, 0);
    EXPECT_GT(throwing.calls, 0);
    EXPECT_EQ(after.calls, 0) << "queued after the one that throws at every tick";
    throwing.StopRepeating();
    PumpCatching(100);
    EXPECT_GT(after.calls, 0) << "called again once that one is gone";
}

// A top-level window of another thread, which processes no message for its first half
// second (or until `go` is set).
struct SleepingThread {
    HWND window = nullptr;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> processing{false};
    DWORD id = 0;
    HANDLE thread = nullptr;

    SleepingThread() {
        thread = CreateThread(nullptr, 0, &SleepingThread::Run, this, 0, &id);
        WaitForSingleObject(ready, INFINITE);
    }
    ~SleepingThread() {
        SetEvent(go);
        PostThreadMessageA(id, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
        CloseHandle(go);
        CloseHandle(ready);
    }
    static DWORD WINAPI Run(void* p) {
        auto* t = static_cast<SleepingThread*>(p);
        t->window = CreateWindowExA(0, "STATIC", "qvtest sleeping", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                    100, nullptr, nullptr, nullptr, nullptr);
        SetEvent(t->ready);
        WaitForSingleObject(t->go, 500);
        t->processing = true;
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            DispatchMessageA(&message);
        }
        DestroyWindow(t->window);
        return 0;
    }
};

TEST(ReentrancyWin32, AThreadThatDoesNotProcessMessagesHoldsTheDialogBack) {
    SleepingThread sleeping;
    ASSERT_NE(sleeping.window, nullptr);
    bool processingWhenShown = false;
    bool disabledWhileUp = false;
    qvtest::DialogDriver driver;
    driver.Then("Held", [&](HWND d) {
        processingWhenShown = sleeping.processing;
        disabledWhileUp = !IsWindowEnabled(sleeping.window);
        qvtest::DialogDriver::Click(d, 13);
    });
    EXPECT_EQ(SimpleDialog(nullptr, 0, "Held\bShown once the other thread answers\bOK"), 1);
    EXPECT_TRUE(processingWhenShown) << "shown before the other thread processed messages";
    EXPECT_TRUE(disabledWhileUp);
    EXPECT_TRUE(IsWindowEnabled(sleeping.window));
    EXPECT_EQ(driver.FallbackEnds(), 0);
}

} // namespace
