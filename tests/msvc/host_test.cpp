// A host of the Visual C++ flavour, built in Microsoft's C++ ABI without a compiled C++
// runtime: it links qvcore.lib and uses every family across the boundary through the
// decorated names, with classes of its own derived from the library's. Expectations come
// from the platform (its own messages, rectangles, pixels and files), never from the
// library's arithmetic. Exit code 0 passes.
#include <windows.h>

#include <qvcore/qvcore.h>

#include "support/check.h"
#include "support/module_image.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- one heap: the DLL's own frees, counted at its import of the C runtime's free ------

void(__cdecl* gRuntimeFree)(void*);
// The block is known by its address alone. Once freed, the address may be handed out again and
// freed again, so the count is to be read directly after the free it is meant for.
const void* gWatchedBlock;
int gWatchedFrees;

void __cdecl CountingFree(void* block) {
    if (block != nullptr && block == gWatchedBlock) {
        ++gWatchedFrees;
    }
    // Hands the block on to the function PatchImport returned, so watched and unwatched blocks
    // alike are still released.
    gRuntimeFree(block);
}

// ---- lists -------------------------------------------------------------------------------

// A node of the host's own: members and a virtual destructor of its own.
class Clip : public XPNamedNode {
public:
    // The name is cut to 31 characters by mText, which lives as long as the node that points
    // SetName at it.
    Clip(const char* name, int serial) : mSerial(serial) {
        std::snprintf(mText, sizeof mText, "%s", name);
        SetName(mText);
    }
    ~Clip() override {
        ++sDestroyed;
        sLastDestroyed = mSerial;
    }
    int Serial() const { return mSerial; }

    // Both run on through TestLists without a reset, so its checks expect running totals: 1 after
    // the single delete, 6 after EmptyList, 10 after the deleting walk and 12 after the list's
    // end.
    static int sDestroyed;
    static int sLastDestroyed;

private:
    char mText[32];
    int mSerial;
};
int Clip::sDestroyed = 0;
int Clip::sLastDestroyed = -1;

// The names of the list from the head, joined by spaces.
void Names(const XPList& list, char* out, size_t size) {
    // The empty string comes first because the loop finds its place with strlen. Names that no
    // longer fit are cut by snprintf, which keeps the text terminated.
    out[0] = '\0';
    for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
        size_t used = std::strlen(out);
        std::snprintf(out + used, size - used, "%s%s", used != 0 ? " " : "",
                      static_cast<XPNamedNode*>(node)->GetName());
    }
}

// A positive result puts a behind b: for serials 0 and 5 it is 5 - 0 = 5, so the clip with serial
// 5 comes first.
qv_long BySerialDescending(const XPNode* a, const XPNode* b) {
    return static_cast<const Clip*>(b)->Serial() - static_cast<const Clip*>(a)->Serial();
}

// Returns 0 for a match, as strcmp does, and 1 otherwise; data points to the int serial that is
// looked for.
qv_long SerialIs(const XPNode* node, const void* data) {
    return static_cast<const Clip*>(node)->Serial() == *static_cast<const int*>(data) ? 0 : 1;
}

struct Walk {
    int visited;
    qv_long lastIndex;
};

// Ends the walk at serial 3 with a value other than XPListContinue, which Iterate is expected to
// hand back to its caller unchanged. The index is recorded before the stop, so it is that of the
// stopping node.
XPListIteratorStatus CountUntilSerial3(XPList*, XPNode* node, qv_long index, void* data) {
    auto* walk = static_cast<Walk*>(data);
    ++walk->visited;
    walk->lastIndex = index;
    return static_cast<Clip*>(node)->Serial() == 3 ? static_cast<XPListIteratorStatus>(77)
                                                   : XPListContinue;
}

// The node is gone when this returns, so a walk with it works as long as Iterate reads nothing
// from the node after the call.
XPListIteratorStatus DeleteEach(XPList*, XPNode* node, qv_long, void*) {
    delete node;
    return XPListContinue;
}

// The decorated name of the class an object's vtable describes, read as a host built
// with /GR reads it: from the complete-object locator before the vtable.
const char* ClassOfObject(const void* object, int* bases) {
    // In Microsoft's C++ ABI the object starts with its vtable pointer, and the slot just before
    // the first virtual function holds the locator. The object must therefore have virtual
    // functions and a vtable built with RTTI.
    const void* const* vtable = *static_cast<const void* const* const*>(object);
    const qvmsvc::ObjectLocator* locator = static_cast<const qvmsvc::ObjectLocator*>(vtable[-1]);
    return qvmsvc::ClassOfLocator(locator, bases);
}

void TestLists() {
    HMODULE dll = GetModuleHandleA("qvcore.dll");
    {
        // The inner block ends the list's life before the last check of the test, which counts
        // what the list's destructor deleted.
        XPList clips;
        const char* names[] = {"beta", "Alpha", "_gamma", "alpha2", "Beta", "Take 07"};
        for (int i = 0; i < 6; ++i) {
            // The serial is the order of insertion, so it still identifies a clip after sorting
            // and tells "beta" (0) from "Beta" (4).
            clips.AddTail(new Clip(names[i], i));
        }
        QV_CHECK(clips.GetCount() == 6);
        char joined[256];
        clips.Sort(nullptr);
        Names(clips, joined, sizeof joined);
        // By name without case, '_' before letters; on a tie the later half first.
        QV_CHECK(std::strcmp(joined, "_gamma Alpha alpha2 Beta beta Take 07") == 0);
        clips.Sort(BySerialDescending);
        Names(clips, joined, sizeof joined);
        QV_CHECK(std::strcmp(joined, "Take 07 Beta alpha2 _gamma Alpha beta") == 0);

        Clip* alpha2 = static_cast<Clip*>(clips.FindByName("alpha2"));
        QV_CHECK(alpha2 != nullptr && alpha2->Serial() == 3);
        QV_CHECK(clips.Find("Alpha") == clips.FindByIndex(4));
        // Lookup by name minds the case, although the default sort does not.
        QV_CHECK(clips.FindByName("ALPHA") == nullptr);
        int serial = 1;
        // The predicate and the index overload meet at "Alpha": serial 1 stands at index 4 when
        // serials run 5, 4, 3, 2, 1, 0. The cast selects the overload that takes an index.
        QV_CHECK(clips.Find(SerialIs, &serial) == clips.Find(static_cast<qv_long>(4)));
        QV_CHECK(clips.FindByIndex(6) == nullptr && clips.FindByIndex(-1) == nullptr);
        QV_CHECK(clips.GetIndex(alpha2) == 2 && alpha2->GetIndex() == 2);
        QV_CHECK(clips.IsInList(alpha2) && alpha2->GetList() == &clips);

        Walk walk = {0, -1};
        QV_CHECK(clips.Iterate(CountUntilSerial3, &walk) == 77);
        // Serials 5, 4 and 3 are visited at indexes 0, 1 and 2, and the clips behind them are not.
        QV_CHECK(walk.visited == 3 && walk.lastIndex == 2);

        // The target index counts in the finished list: "Take 07" leaves index 0, three clips move
        // up, and it stands at index 3.
        clips.MoveNode(0, 3);
        Names(clips, joined, sizeof joined);
        QV_CHECK(std::strcmp(joined, "Beta alpha2 _gamma Take 07 Alpha beta") == 0);

        char unique[64];
        // A name already taken has its number raised with the leading zero kept, 07 to 08; a taken
        // name without a number gets 2.
        clips.MakeUniqueName("Take 07", unique, sizeof unique);
        QV_CHECK(std::strcmp(unique, "Take 08") == 0);
        clips.MakeUniqueName("Beta", unique, sizeof unique);
        QV_CHECK(std::strcmp(unique, "Beta2") == 0);
        // A size of 5 leaves room for four characters and the NUL, and the expected result gives
        // three of them to the name and the last to the number.
        clips.MakeUniqueName("Background", unique, 5);
        QV_CHECK(std::strcmp(unique, "Bac1") == 0);

        // A host node deleted while in the list leaves it; its own destructor runs.
        delete alpha2;
        QV_CHECK(Clip::sDestroyed == 1 && clips.GetCount() == 5);
        QV_CHECK(clips.FindByName("alpha2") == nullptr);

        // The host's RTTI and the library's agree on the classes' names and bases.
        int bases = 0;
        const char* name = ClassOfObject(clips.GetHead(), &bases);
        // Just the first 9 characters are compared, because the rest of the decorated name holds
        // the unnamed namespace, whose spelling is not fixed. The count of bases includes the
        // class itself: Clip, XPNamedNode and XPNode make 3.
        QV_CHECK(name != nullptr && std::strncmp(name, ".?AVClip@", 9) == 0 && bases == 3);
        XPNamedNode plain;
        const void* libraryVtable = *reinterpret_cast<const void* const*>(&plain);
        // The object was constructed by the host, yet its vtable must be the one the DLL exports
        // and not a copy in the host's own image.
        QV_CHECK(libraryVtable ==
                 reinterpret_cast<const void*>(GetProcAddress(dll, "??_7XPNamedNode@@6B@")));
        name = ClassOfObject(&plain, &bases);
        QV_CHECK(name != nullptr && std::strcmp(name, ".?AVXPNamedNode@@") == 0 && bases == 2);

        // A library node made with the host's new, deleted by the list with the library's
        // delete: the same heap, the block freed through the library's import of free.
        auto* made = new XPNamedNode;
        made->SetName("made by the host");
        // Set after SetName and just before the list takes the node, so that the count covers the
        // node's own block and its release by EmptyList.
        gWatchedBlock = made;
        clips.AddHead(made);
        QV_CHECK(clips.GetCount() == 6 && clips.GetHead() == made);
        clips.EmptyList();
        QV_CHECK(gWatchedFrees == 1);
        QV_CHECK(clips.IsEmpty() && clips.GetHead() == nullptr);
        // The five clips left after the earlier delete bring the total from 1 to 6; the library
        // node at the head is no Clip and does not count here.
        QV_CHECK(Clip::sDestroyed == 6);

        // Nodes deleted by a walk, then the list's own end deletes what is left.
        for (int i = 10; i < 14; ++i) {
            clips.AddTail(new Clip("walk", i));
        }
        QV_CHECK(clips.Iterate(DeleteEach, nullptr) == XPListContinue);
        QV_CHECK(clips.GetCount() == 0 && Clip::sDestroyed == 10);
        clips.AddTail(new Clip("left", 20));
        clips.AddTail(new Clip("over", 21));
    }
    // Serial 21 was added last and is destroyed last, so the list's destructor deletes from head
    // to tail.
    QV_CHECK(Clip::sDestroyed == 12 && Clip::sLastDestroyed == 21);
}

// Adds index + 1 so that the node at index 0 leaves a trace too: three nodes give 1 + 2 + 3 = 6.
// Returning 0 lets the iteration go on.
qv_ulong CountDNodes(DList*, DNode*, qv_ulong index, void* data) {
    *static_cast<qv_ulong*>(data) += index + 1;
    return 0;
}

void TestDListAndMemory() {
    DList list;
    // The nodes live on the stack and the list merely links them, so the test takes all three out
    // again before they go out of scope.
    DNode a{}, b{}, c{};
    list.AddTail(&a);
    list.AddTail(&c);
    // The second argument is the node to insert behind, which gives the order a, b, c and index 1
    // for b.
    list.Insert(&b, &a);
    QV_CHECK(list.FindDNodeCount() == 3 && list.FindDNodeIndex(&b) == 1);
    QV_CHECK(list.FindDNodeByNumber(2) == &c && list.FindDNodeByNumber(3) == nullptr);
    // A node that is not found gives all 32 bits set, since 0 is a valid index.
    QV_CHECK(list.FindDNodeIndex(nullptr) == 0xFFFFFFFFul);
    qv_ulong sum = 0;
    QV_CHECK(list.IterateDList(CountDNodes, &sum) == 0 && sum == 6);
    DList::Remove(&b);
    QV_CHECK(list.RemHead() == &a && list.RemTail() == &c && list.RemHead() == nullptr);

    // The plain names on the same kind of header.
    DList plain;
    NewList(&plain);
    TaggedNode first{}, second{};
    first.name = "first";
    second.name = "second";
    // The second node goes in first, at the tail, and the first is then put before it, so both
    // ends are exercised and NodeNumber must give 1 for second.
    AddTail(&plain, &second);
    AddHead(&plain, &first);
    QV_CHECK(NumNodes(&plain) == 2 && NodeNumber(&plain, &second) == 1);
    QV_CHECK(FindNode(&plain, "second") == &second && FindNode(&plain, "Second") == nullptr);
    QV_CHECK(GetNodePtr(&plain, 0) == &first);
    Remove(&first);
    QV_CHECK(RemHead(&plain) == &second && RemTail(&plain) == nullptr);

    auto* zeroed = static_cast<unsigned char*>(AllocMemory(64, ALLOC_ZEROFILL));
    QV_CHECK(zeroed != nullptr && zeroed[0] == 0 && zeroed[63] == 0);
    // The block may move when it grows, so the old pointer is replaced by the result and the new
    // one is what gets freed.
    zeroed = static_cast<unsigned char*>(ReallocMemory(zeroed, 4096));
    QV_CHECK(zeroed != nullptr);
    FreeMemory(zeroed);
    char* copy = AllocString("a copy");
    QV_CHECK(copy != nullptr && std::strcmp(copy, "a copy") == 0);
    FreeMemory(copy);

    DList* tracker = AllocTracker();
    QV_CHECK(tracker != nullptr);
    void* one = AllocMemoryTracked(tracker, 100, 0);
    void* two = AllocMemoryTracked(tracker, 200, ALLOC_ZEROFILL);
    void* three = AllocMemoryTracked(tracker, 300, 0);
    QV_CHECK(one != nullptr && two != nullptr && three != nullptr);
    QV_CHECK(static_cast<unsigned char*>(two)[199] == 0);
    QV_CHECK(NumNodes(tracker) == 3);
    FreeMemoryTracked(tracker, two);
    QV_CHECK(NumNodes(tracker) == 2);
    // The tracker is ended with one and three still in it; the test does not free them one by one.
    FreeTracker(tracker);
}

void TestStringsAndVersion() {
    char buffer[16] = "XXXXXXXXXXXXXXX";
    QV_CHECK(strnzcpy(buffer, "truncated text", 6) == buffer && std::strcmp(buffer, "trunc") == 0);
    char text[32] = "one three";
    strins(text + 4, "two ");
    QV_CHECK(std::strcmp(text, "one two three") == 0);
    QV_CHECK(substr(text, "two") == text + 4 && substr(text, "four") == nullptr);
    remstring(text, "two ");
    QV_CHECK(std::strcmp(text, "one three") == 0);

    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma warning(push)
#pragma warning(disable : 4996) // deprecated in Windows' headers; what the library asks
    GetVersionExA(&info);
#pragma warning(pop)
    QV_CHECK(OSEqualNT2() == (info.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0));
    QV_CHECK(OSEqualWin162() + OSEqualChicago2() + OSEqualNT2() == 1);
}

// ---- timers and periodicals -------------------------------------------------------------

// The timers' shared state is protected: a derived class reads it as the exported data.
struct TimerState : XPTimer {
    static int Level() { return mLevel; }
    static const int* LevelAddress() { return &mLevel; }
    static const char* Indent() { return mIndent; }
};

// Counts its calls and its destructions. sDestroyed is shared by all tickers and not reset between
// tests.
class Ticker : public XPPeriodical {
public:
    explicit Ticker(double period) : XPPeriodical(period) {}
    ~Ticker() override { ++sDestroyed; }
    void DoPeriodicTask() override { ++mTicks; }
    int Ticks() const { return mTicks; }
    static int sDestroyed;

private:
    int mTicks = 0;
};
int Ticker::sDestroyed = 0;

void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    while (GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Sleeps until new input arrives or 5 ms pass, so the loop neither spins nor overruns the
        // time by much. The queue is emptied first because the wait wakes for new messages, not
        // for ones already seen.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

void TestTime() {
    HMODULE dll = GetModuleHandleA("qvcore.dll");
    // The decorated name is that of the exported variable. Equal addresses show that the host
    // reads the DLL's own counter and not a second one of its own.
    QV_CHECK(reinterpret_cast<const void*>(GetProcAddress(dll, "?mLevel@XPTimer@@1HA")) ==
             TimerState::LevelAddress());
    // The checks below are relative to this level, so they hold whatever number of timers is
    // already alive.
    int level = TimerState::Level();
    double before = XPGetCurrentTime();
    {
        XPTimer outer("outer");
        XPTimer inner;
        QV_CHECK(TimerState::Level() == level + 2);
        QV_CHECK(std::strlen(TimerState::Indent()) == static_cast<size_t>(level + 2));
        QV_CHECK(TimerState::Indent()[0] == '\t');
        Sleep(30);
        // The lower bound is below the 30 ms slept, to allow for a coarse clock. The upper one
        // catches a wrong unit: in milliseconds the value would be about 30.
        QV_CHECK(outer.GetTime() >= 0.02 && outer.GetTime() < 5.0);
        QV_CHECK(outer.mName != nullptr && std::strcmp(outer.mName, "outer") == 0);
        inner.Reset();
        QV_CHECK(inner.GetTime() < outer.GetTime());
        outer.PrintElapsedTime(nullptr);
        DBTimer quiet("quiet");
        quiet.PrintElapsedTime();
        // The DBTimer is alive here but takes no level, so the two XPTimer objects alone account
        // for the difference.
        QV_CHECK(TimerState::Level() == level + 2);
    }
    QV_CHECK(TimerState::Level() == level && std::strlen(TimerState::Indent()) == 0u + level);
    QV_CHECK(XPGetCurrentTime() - before >= 0.02);

    // A periodical of the host's, called by the shared timer while the host pumps.
    auto* ticker = new Ticker(0.02);
    QV_CHECK(ticker->StartRepeating());
    PumpFor(400);
    int ticks = ticker->Ticks();
    // A period of 0.02 s would allow some 20 calls in 400 ms; asking for 3 leaves room for a slow
    // machine.
    QV_CHECK(ticks >= 3);
    ticker->StopRepeating();
    PumpFor(100);
    QV_CHECK(ticker->Ticks() == ticks);
    QV_CHECK(ticker->StartRepeating(0.01));
    PumpFor(200);
    QV_CHECK(ticker->Ticks() > ticks);
    // Deleted while repeating: it leaves the queue first and is never called again.
    delete ticker;
    QV_CHECK(Ticker::sDestroyed == 1);
    // Pumping on after the delete gives a call still under way the chance to arrive and show
    // itself by a crash.
    PumpFor(60);
}

// ---- windows and dialogs ----------------------------------------------------------------

LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // TestCapture looks for this colour in the copied pixels, so the two must be changed
        // together.
        HBRUSH brush = CreateSolidBrush(RGB(10, 200, 90));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        // BeginPaint and EndPaint mark the area as drawn; without them the system would go on
        // sending WM_PAINT.
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

HWND MakeWindow(const char* title, int x, int y, int cx, int cy) {
    static bool registered = false;
    // A class name can be registered once per process, so later calls reuse the first
    // registration.
    if (!registered) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PaintProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "QvMsvcHostWindow";
        RegisterClassA(&windowClass);
        registered = true;
    }
    HWND window =
        CreateWindowExA(WS_EX_TOPMOST, "QvMsvcHostWindow", title, WS_POPUP | WS_VISIBLE, x, y, cx,
                        cy, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    // Has the window painted at once instead of when the queue runs empty; the pump after it lets
    // the remaining start-up messages through.
    UpdateWindow(window);
    PumpFor(50);
    return window;
}

void TestDisableAllWindows() {
    HWND first = MakeWindow("first", 900, 40, 60, 40);
    HWND second = MakeWindow("second", 980, 40, 60, 40);
    QV_CHECK(first != nullptr && second != nullptr);
    {
        DisableAllWindows disabler;
        disabler.Disable(first, nullptr);
        // The window passed to Disable is the one that stays enabled; with two nulls, further
        // down, both are disabled.
        QV_CHECK(IsWindowEnabled(first) && !IsWindowEnabled(second));
        disabler.Enable();
        QV_CHECK(IsWindowEnabled(second));
        // Leaves the windows disabled at the end of the block on purpose, so that the destructor
        // has something to undo.
        disabler.Disable(nullptr, nullptr);
        QV_CHECK(!IsWindowEnabled(first) && !IsWindowEnabled(second));
    }
    // Its destructor enabled them again.
    QV_CHECK(IsWindowEnabled(first) && IsWindowEnabled(second));
    DestroyWindow(first);
    DestroyWindow(second);
}

// Answers the message dialog from a thread timer that its modal loop dispatches: reads
// its message and presses one button by a posted click; ends it after 5 s in any case.
struct DialogAnswer {
    const char* title;
    int buttonId;
    char message[1024];
    bool seen;
    bool disabledOthers;
    HWND other;
    // Counts timer calls of about 20 ms each, for the wait for the dialog and the wait for the
    // periodical together.
    int waits;
    const Ticker* waitFor; // pressed once this periodical has been called twice
};
// A timer procedure gets no pointer of the caller's, so the current answer is passed here. It is
// null while no dialog is being answered, which allows one dialog at a time.
DialogAnswer* gAnswer;

HWND FindDialog(const char* title) {
    struct Search {
        const char* title;
        HWND found;
    } search = {title, nullptr};
    // The lambda captures nothing, as a Windows callback must, and gets the title and the place
    // for the result through the LPARAM. Returning FALSE stops the enumeration at the first match.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char cls[32] = {};
            char text[256] = {};
            GetClassNameA(window, cls, sizeof cls);
            GetWindowTextA(window, text, sizeof text);
            // Class #32770 is the system's dialog class. Requiring a visible and enabled window
            // keeps the answer from going to a dialog that is not ready for input.
            if (std::strcmp(cls, "#32770") == 0 && std::strcmp(text, s->title) == 0 &&
                IsWindowVisible(window) && IsWindowEnabled(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void CALLBACK AnswerDialog(HWND, UINT, UINT_PTR, DWORD) {
    DialogAnswer* answer = gAnswer;
    // The timer goes on firing until the dialog has returned, so this keeps the button from being
    // pressed twice.
    if (answer == nullptr || answer->seen) {
        return;
    }
    HWND dialog = FindDialog(answer->title);
    if (dialog == nullptr) {
        // After 250 calls at 20 ms, about 5 s, the thread's dialogs are ended so that the modal
        // loop returns and the checks fail instead of the test hanging.
        if (++answer->waits > 250) {
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND window, LPARAM) -> BOOL {
                    char cls[32] = {};
                    GetClassNameA(window, cls, sizeof cls);
                    if (std::strcmp(cls, "#32770") == 0) {
                        EndDialog(window, 0x7EEE);
                    }
                    return TRUE;
                },
                0);
        }
        return;
    }
    // The wait counter rises just while the periodical has fewer than two calls. When the time is
    // up the button is pressed all the same, and the check on the ticks decides.
    if (answer->waitFor != nullptr && answer->waitFor->Ticks() < 2 && answer->waits++ < 250) {
        return;
    }
    answer->seen = true;
    GetDlgItemTextA(dialog, 12, answer->message, sizeof answer->message);
    // Read while the dialog is still up, as the other window is enabled again afterwards. With no
    // other window to look at, the answer counts as true.
    answer->disabledOthers = answer->other == nullptr || !IsWindowEnabled(answer->other);
    // Posted and not sent, so that this procedure returns to the modal loop before the click
    // closes the dialog.
    PostMessageA(GetDlgItem(dialog, answer->buttonId), BM_CLICK, 0, 0);
}

template <typename... Args>
int AnswerSimpleDialog(DialogAnswer& answer, const char* format, Args... args) {
    gAnswer = &answer;
    // Without a window the system ignores the identifier passed in and returns one of its own,
    // which KillTimer needs.
    UINT_PTR timer = SetTimer(nullptr, 0, 20, AnswerDialog);
    int result = SimpleDialog(nullptr, 0x20, format, args...);
    KillTimer(nullptr, timer);
    // The answer belongs to the caller's stack frame, so the pointer must not outlive this call.
    gAnswer = nullptr;
    return result;
}

void TestSimpleDialog() {
    HWND other = MakeWindow("other", 900, 120, 60, 40);
    auto* ticker = new Ticker(0.02);
    ticker->StartRepeating();

    // Arguments of several types; the second button (identifier 14) is pressed.
    DialogAnswer answer = {"Types", 14, {}, false, false, other, 0, ticker};
    // This is 2^53 + 1, which a double cannot hold: an argument that passed through one would come
    // out ending in 992.
    long long big = 9007199254740993LL;
    int result = AnswerSimpleDialog(
        answer, "Types\bint %d, double %.3f, long long %lld, %s\b*OK\bSecond\b~Cancel", -42, 2.5,
        big, "text");
    char expected[256];
    std::snprintf(expected, sizeof expected, "int %d, double %.3f, long long %lld, %s", -42, 2.5,
                  big, "text");
    // The result is the button's position, counted from 1: "Second" is the second button, while
    // its control identifier is 14.
    QV_CHECK(result == 2);
    QV_CHECK(answer.seen && std::strcmp(answer.message, expected) == 0);
    QV_CHECK(answer.disabledOthers && IsWindowEnabled(other));
    // The periodical went on in the dialog's modal loop.
    QV_CHECK(ticker->Ticks() > 0);

    // The cancel button (identifier 2) gives -1.
    answer = {"Cancel", 2, {}, false, false, nullptr, 0, nullptr};
    QV_CHECK(AnswerSimpleDialog(answer, "Cancel\bmessage\b*Yes\bNo\b~Cancel") == -1);

    // Texts around the formatter's first buffer of 128 bytes: the text one short, exactly
    // as long, and more than twice as long; each arrives whole.
    const int lengths[] = {127, 128, 129, 300};
    for (int total : lengths) {
        // "Long\b" + message + "\b*OK" is the whole text.
        int messageLength = total - 5 - 4;
        char fill[400];
        std::memset(fill, 'm', sizeof fill);
        fill[messageLength] = '\0';
        // Different first and last letters show a loss at either end, which a run of equal letters
        // could hide.
        fill[0] = 'A';
        fill[messageLength - 1] = 'Z';
        answer = {"Long", 1, {}, false, false, nullptr, 0, nullptr};
        QV_CHECK(AnswerSimpleDialog(answer, "Long\b%s\b*OK", fill) == 1);
        QV_CHECK(answer.seen && std::strcmp(answer.message, fill) == 0);
    }

    // Fewer than three fields fails with 0, last error untouched.
    SetLastError(0xdeadbeef);
    QV_CHECK(SimpleDialog(nullptr, 0, "only\ba message") == 0);
    QV_CHECK(GetLastError() == 0xdeadbeef);

    delete ticker;
    DestroyWindow(other);
}

void TestCapture() {
    const int width = 120;
    const int height = 80;
    HWND window = MakeWindow("capture", 700, 300, width, height);
    QV_CHECK(window != nullptr);
    // Gives the window time to be drawn on the screen before its pixels are copied.
    PumpFor(200);
    RECT client;
    GetClientRect(window, &client);

    HGLOBAL dib = CopyWindowToDIB(window, CaptureClientArea);
    QV_CHECK(dib != nullptr);
    if (dib == nullptr) {
        DestroyWindow(window);
        return;
    }
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    QV_CHECK(header != nullptr && header->biSize == sizeof(BITMAPINFOHEADER));
    // A DIB stored from the top row down has a negative height, so the absolute value is compared
    // and either row order passes.
    QV_CHECK(header->biWidth == client.right && std::abs(header->biHeight) == client.bottom);
    // Pixels of 3 or 4 bytes (blue, green, red), rows padded to 4 bytes, no colour table.
    QV_CHECK((header->biBitCount == 24 || header->biBitCount == 32) &&
             header->biCompression == BI_RGB && header->biClrUsed == 0);
    // Without a colour table the pixels start right behind the header. The pointer is good until
    // GlobalUnlock, so the comparison with the saved file comes before that.
    const auto* bits = reinterpret_cast<const BYTE*>(header + 1);
    const int pixelBytes = header->biBitCount / 8;
    // Rounds a row up to a multiple of 4 bytes: 120 pixels of 3 bytes make 360 and stay so, while
    // 121 would make 363 and be padded to 364.
    const int stride = (header->biWidth * pixelBytes + 3) / 4 * 4;
    const BYTE* centre =
        bits + std::abs(header->biHeight) / 2 * stride + header->biWidth / 2 * pixelBytes;
    // The bytes run blue, green, red, so the brush's RGB(10, 200, 90) is read back as 90, 200, 10.
    QV_CHECK(centre[0] == 90 && centre[1] == 200 && centre[2] == 10);
    DWORD bitsSize = static_cast<DWORD>(stride * std::abs(header->biHeight));

    char path[MAX_PATH];
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    // GetTempPathA ends its path with a backslash, so none is added; the process id keeps runs at
    // the same time from sharing a file.
    std::snprintf(path, sizeof path, "%sqvmsvc-%lu.bmp", folder, GetCurrentProcessId());
    QV_CHECK(SaveDIB(dib, path) == SaveDIBDone);
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    QV_CHECK(file != INVALID_HANDLE_VALUE);
    // Large enough for either pixel size: 120 by 80 pixels of 4 bytes are 38400 bytes, plus the
    // headers.
    static BYTE saved[200000];
    DWORD read = 0;
    ReadFile(file, saved, sizeof saved, &read, nullptr);
    CloseHandle(file);
    DeleteFileA(path);
    const auto* fileHeader = reinterpret_cast<const BITMAPFILEHEADER*>(saved);
    QV_CHECK(read > sizeof(BITMAPFILEHEADER) && fileHeader->bfType == 0x4D42);
    QV_CHECK(fileHeader->bfSize == read);
    // The pixels must be the last thing in the file: where they start plus their size is exactly
    // the number of bytes read.
    QV_CHECK(fileHeader->bfOffBits + bitsSize == read);
    QV_CHECK(read >= bitsSize && std::memcmp(saved + fileHeader->bfOffBits, bits, bitsSize) == 0);
    GlobalUnlock(dib);
    QV_CHECK(DestroyDIB(dib) == 0);
    QV_CHECK(SaveDIB(nullptr, path) == SaveDIBNoDIB);
    DestroyWindow(window);
}

// ---- files, loading, errors -------------------------------------------------------------

void TestFilesAndErrors() {
    QV_CHECK(IsPathUNC("\\\\server\\share\\file") && !IsPathUNC("C:\\file") && !IsPathUNC(""));
    char computer[MAX_COMPUTERNAME_LENGTH + 1];
    // Passes the buffer's size in and gets the name's length back.
    DWORD length = sizeof computer;
    GetComputerNameA(computer, &length);
    char expected[MAX_PATH];
    // A path on a local drive is expected to become the drive's administrative share on this
    // computer, C: turning into C$.
    std::snprintf(expected, sizeof expected, "\\\\%s\\C$\\windows\\win.ini", computer);
    char unc[MAX_PATH];
    QV_CHECK(ConvertDOSFilenameToUNCFilename("C:\\windows\\win.ini", unc, sizeof unc));
    QV_CHECK(std::strcmp(unc, expected) == 0);
    // Cut to size - 1 characters and terminated.
    std::memset(unc, 'x', sizeof unc);
    QV_CHECK(ConvertDOSFilenameToUNCFilename("C:\\windows\\win.ini", unc, 8));
    QV_CHECK(std::strncmp(unc, expected, 7) == 0 && unc[7] == '\0' && unc[8] == 'x');
    // A path without a drive is refused, and the output is emptied, so no text of the earlier call
    // stays behind.
    QV_CHECK(!ConvertDOSFilenameToUNCFilename("relative", unc, sizeof unc) && unc[0] == '\0');

    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s\\WIN.INI", windows);
    QV_CHECK(FileExists(name) && !FileExists("C:\\no such file.none"));
    WIN32_FIND_DATAA data;
    QV_CHECK(FindFileInfo(name, &data) && lstrcmpiA(data.cFileName, "win.ini") == 0);
    // The name was built with WIN.INI in capitals and is corrected in place to the spelling on the
    // disk, hence the comparison that minds the case.
    RealityCheckFileName(name, sizeof name);
    QV_CHECK(std::strcmp(std::strrchr(name, '\\') + 1, data.cFileName) == 0);

    HMODULE module = nullptr;
    // The null ends the list of names; the array of functions has a slot for each name and none
    // for the null.
    const char* names[] = {"GetTickCount", "GetCurrentProcessId", nullptr};
    FARPROC functions[2] = {nullptr, nullptr};
    QV_CHECK(LoadDLLFunctions("kernel32.dll", &module, names, functions));
    QV_CHECK(module != nullptr && functions[1] != nullptr);
    // Calling the second function and comparing its answer shows that the slots are filled in the
    // order of the names.
    QV_CHECK(reinterpret_cast<DWORD(WINAPI*)()>(reinterpret_cast<void*>(functions[1]))() ==
             GetCurrentProcessId());
    // A successful load leaves the module to the caller to free.
    FreeLibrary(module);
    HMODULE missingModule = nullptr;
    const char* missing[] = {"GetTickCount", "NoSuchFunction", nullptr};
    FARPROC slots[2] = {nullptr, nullptr};
    QV_CHECK(!LoadDLLFunctions("kernel32.dll", &missingModule, missing, slots));
    // The load is all or nothing: GetTickCount exists, but its slot is null too because the second
    // name was not found.
    QV_CHECK(missingModule == nullptr && slots[0] == nullptr && slots[1] == nullptr);

    QV_CHECK(XPGetError(2) == XPErrFileNotFound && XPGetError(5) == XPErrAccessDenied);
    QV_CHECK(XPGetError(123456) == XPErrUnmapped);
    QV_CHECK(XPGetSysError(XPErrFileNotFound) == 2 && XPGetSysError(XPErrUnmapped) == 0);
    char system[256] = {};
    // Inserts are ignored because no arguments are passed for them. The text is compared whole,
    // with any line end the system puts on it.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 2, 0,
                   system, sizeof system, nullptr);
    QV_CHECK(system[0] != '\0' && std::strcmp(XPGetErrorString(2), system) == 0);
    // The numbered text for a number without a message, through the library's snprintf.
    QV_CHECK(std::strcmp(XPGetErrorString(-123456789), "Windows Error #-123456789") == 0);
}

// The version resource carries the version the headers name.
void TestVersionResource() {
    char path[MAX_PATH];
    GetModuleFileNameA(GetModuleHandleA("qvcore.dll"), path, MAX_PATH);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    static char info[8192];
    // The size is checked against the buffer before the resource is read into it.
    QV_CHECK(size > 0 && size <= sizeof info && GetFileVersionInfoA(path, 0, size, info));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The returned pointer points into info, so it needs no free and stays good as long as that
    // buffer is not overwritten.
    QV_CHECK(VerQueryValueA(info, "\\", reinterpret_cast<void**>(&fixed), &length));
    QV_CHECK(fixed != nullptr && fixed->dwSignature == 0xFEEF04BD);
    // The high and low halves hold one part each: version 1.2.3 would be 0x00010002 and
    // 0x00030000.
    QV_CHECK(fixed != nullptr &&
             fixed->dwFileVersionMS == ((QVCORE_VERSION_MAJOR << 16) | QVCORE_VERSION_MINOR) &&
             fixed->dwFileVersionLS == (static_cast<DWORD>(QVCORE_VERSION_PATCH) << 16));
    char* text = nullptr;
    QV_CHECK(VerQueryValueA(info, "\\StringFileInfo\\040904B0\\FileVersion",
                            reinterpret_cast<void**>(&text), &length));
    QV_CHECK(text != nullptr && std::strcmp(text, QVCORE_VERSION) == 0);
}

} // namespace

int main() {
    qvmsvc::StartTest();
    HMODULE dll = GetModuleHandleA("qvcore.dll");
    QV_CHECK(dll != nullptr);
    // Comes before the tests so that the library's frees already go through CountingFree when
    // TestLists watches one. The value returned is the original function, which CountingFree needs
    // for passing blocks on.
    gRuntimeFree = reinterpret_cast<void(__cdecl*)(void*)>(
        qvmsvc::PatchImport(dll, "ucrtbase.dll", "free", reinterpret_cast<void*>(CountingFree)));
    QV_CHECK(gRuntimeFree != nullptr);
    // CountingFree would call through a null pointer without the original function, so the run
    // ends here with the failure recorded.
    if (dll == nullptr || gRuntimeFree == nullptr) {
        return qvmsvc::EndTest("host");
    }
    TestLists();
    TestDListAndMemory();
    TestStringsAndVersion();
    // Must run before TestSimpleDialog, which deletes a Ticker of its own: the check here expects
    // the shared count to be exactly 1.
    TestTime();
    TestDisableAllWindows();
    TestSimpleDialog();
    TestCapture();
    TestFilesAndErrors();
    TestVersionResource();
    return qvmsvc::EndTest("host");
}
