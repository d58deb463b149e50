// qvdemo: a small host of qvcore.dll that uses every family as the application does and
// prints what each answered.
//
// The message dialog is answered by the demo itself (its default button, pressed a
// moment after the dialog is shown) unless QVDEMO_INTERACTIVE=1, when it waits for the
// user. While the dialog is shown, the demo's periodical captures it into
// out\dialog-<flavour>.bmp. The same source builds against either flavour of the DLL.
#include <windows.h>

#include <qvcore/qvcore.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// Which flavour of qvcore.dll this host is built against: the one of its own C++ ABI.
#if defined(_MSC_VER)
const char kFlavour[] = "msvc";
// The short form becomes part of the capture's file name, so hosts of both flavours run from one
// directory write separate bitmaps. The long form is only printed.
const char kFlavourName[] = "the Visual C++ flavour, Microsoft's C++ ABI";
#else
const char kFlavour[] = "mingw";
const char kFlavourName[] = "the MinGW flavour, GCC's C++ ABI";
#endif

void Section(const char* title) {
    std::printf("\n== %s ==\n", title);
}

// ---- lists: the host's own clip class, named nodes deleted by the list ----------------

class Clip : public XPNamedNode {
public:
    // The text is copied into the clip before SetName sees it, so the pointer handed over lives as
    // long as the clip. DemoLists depends on this: it makes a clip from its local name buffer and
    // then overwrites that buffer. Names over 63 characters are cut.
    Clip(const char* name, int frames) : mFrames(frames) {
        std::snprintf(mText, sizeof mText, "%s", name);
        SetName(mText);
    }
    ~Clip() override { ++sDeleted; }
    int Frames() const { return mFrames; }
    static int sDeleted;

private:
    char mText[64];
    int mFrames;
};
int Clip::sDeleted = 0;

void PrintClips(const char* label, const XPList& clips) {
    std::printf("  %-22s", label);
    // The cast is unchecked, so the list may hold nothing but Clip objects.
    for (XPNode* n = clips.GetHead(); n != nullptr; n = n->GetNext()) {
        std::printf(" '%s'", static_cast<Clip*>(n)->GetName());
    }
    std::printf("\n");
}

void DemoLists() {
    Section("XPList of clips");
    {
        // The inner block ends the list before the last printf reads sDeleted. Six clips come from
        // the loop and one more is added under the unique name, so a list that deletes all its
        // nodes brings the count to 7.
        XPList clips;
        for (const char* name : {"beta", "Alpha", "_gamma", "alpha2", "Beta", "Take 07"}) {
            clips.AddTail(new Clip(name, static_cast<int>(std::strlen(name)) * 24));
        }
        PrintClips("as added:", clips);
        clips.Sort(nullptr);
        PrintClips("sorted by name:", clips);
        clips.MoveNode(0, 3);
        PrintClips("first moved to 3:", clips);
        char name[64];
        clips.MakeUniqueName("Take 07", name, sizeof name);
        std::printf("  unique name for 'Take 07': '%s'\n", name);
        clips.AddTail(new Clip(name, 48));
        clips.MakeUniqueName("Clip", name, sizeof name);
        std::printf("  unique name for 'Clip':    '%s'\n", name);
        // The size passed is 8, not the array's 64: the ten letters of 'Background' cannot fit
        // with their terminator, which shows how a name is made for a short buffer.
        clips.MakeUniqueName("Background", name, 8);
        std::printf("  'Background' in 8 bytes:   '%s'\n", name);
        std::printf("  %ld clips; 'alpha2' is at index %ld\n", clips.GetCount(),
                    clips.GetIndex(clips.FindByName("alpha2")));
    }
    std::printf("  the list deleted its %d clips when it ended\n", Clip::sDeleted);
}

// ---- the plain list and a tracker ------------------------------------------------------

void DemoDListAndTracker() {
    Section("DList and tracker");
    // The nodes are locals that AddTail links in place, so nothing here is allocated or freed, and
    // the list must not be used once they are gone.
    TaggedNode nodes[3] = {};
    const char* names[3] = {"first", "second", "third"};
    DList list;
    NewList(&list);
    for (int i = 0; i < 3; ++i) {
        nodes[i].name = names[i];
        AddTail(&list, &nodes[i]);
    }
    // The search goes by the name field set in the loop. 'Second' below differs from a stored name
    // only in case, so it shows whether case counts.
    TaggedNode* found = FindNode(&list, "second");
    std::printf("  %lu nodes; FindNode('second') is node #%lu; 'Second' %s\n", NumNodes(&list),
                NodeNumber(&list, found), FindNode(&list, "Second") ? "found" : "not found");

    DList* tracker = AllocTracker();
    void* a = AllocMemoryTracked(tracker, 100, ALLOC_ZEROFILL);
    void* b = AllocMemoryTracked(tracker, 200, 0);
    void* c = AllocMemoryTracked(tracker, 300, 0);
    // A tracked block's list node lies 16 bytes before the address handed out. Stepping back 16
    // from c, the last block allocated, gives its node; finding that node at index 0 shows that
    // new blocks go to the head.
    std::printf("  tracker holds %lu blocks (newest first: %s)\n", NumNodes(tracker),
                GetNodePtr(tracker, 0) ==
                        static_cast<DNode*>(static_cast<void*>(static_cast<char*>(c) - 16))
                    ? "yes"
                    : "no");
    FreeMemoryTracked(tracker, b);
    std::printf("  after freeing one: %lu blocks\n", NumNodes(tracker));
    (void)a;
    // Blocks a and c are still held at this point. After the call neither they nor the tracker
    // itself may be used.
    FreeTracker(tracker);
    std::printf("  FreeTracker released the rest and the tracker\n");
}

// ---- error codes, version ------------------------------------------------------------

void DemoErrors() {
    Section("error codes and texts");
    for (long code : {0L, 2L, 5L, 8L, 183L, 2250L, 0x20001234L}) {
        const char* text = XPGetErrorString(code);
        // Counts the characters before the first line break, or the whole text if it has none, so
        // that each code prints on one line. The precision in the format must be an int, hence the
        // cast.
        size_t n = std::strcspn(text, "\r\n");
        std::printf("  %-10ld -> XPError %-4d \"%.*s\"\n", code, static_cast<int>(XPGetError(code)),
                    static_cast<int>(n), text);
    }
    std::printf("  XPErrNoAccess maps back to system error %ld\n", XPGetSysError(XPErrNoAccess));
}

void DemoVersion() {
    Section("platform version");
    std::printf("  OSEqualWin162 %d, OSEqualChicago2 %d, OSEqualNT2 %d\n", OSEqualWin162(),
                OSEqualChicago2(), OSEqualNT2());
    std::printf("  OSSupportsAVI %d, IsWin95Shell %s\n", OSSupportsAVI(),
                IsWin95Shell() ? "true" : "false");
}

// ---- the periodical, the dialog and its capture -----------------------------------------

const char kDialogTitle[] = "qvdemo";

bool Interactive() {
    // The platform's own reading (the C runtime's getenv is deprecated in Visual C++).
    char v[2] = {};
    // On success the call returns the length without the terminator, so only a one-character value
    // gives 1. An unset variable gives 0, and a longer one the size it needs: "10" gives 3 and
    // does not count as interactive.
    return GetEnvironmentVariableA("QVDEMO_INTERACTIVE", v, sizeof v) == 1 && v[0] == '1';
}

const char* CaptureFile() {
    // Static, because the pointer is returned to the caller. Each call writes the same text again,
    // such as out\dialog-mingw.bmp, so earlier pointers stay good.
    static char name[64];
    std::snprintf(name, sizeof name, "out\\dialog-%s.bmp", kFlavour);
    return name;
}

// Counts its ticks; while the message dialog is shown it captures it once and, unless the
// demo is interactive, presses its default button a moment later.
class DialogWatcher : public XPPeriodical {
public:
    DialogWatcher() : XPPeriodical(0.05) {}
    // Works by counting the ticks on which the dialog is visible: the capture comes on the 4th,
    // the button press on the 20th, and from the 400th a cancel is posted on each tick until the
    // dialog is gone. Ticks before the dialog appears add to mTicks alone.
    void DoPeriodicTask() override {
        ++mTicks;
        // A null class name matches any window class, so the title alone picks out the dialog. It
        // must be the same title that DemoDialog passes to SimpleDialog.
        HWND dialog = FindWindowA(nullptr, kDialogTitle);
        if (dialog == nullptr || !IsWindowVisible(dialog)) {
            return;
        }
        ++mShownTicks;
        if (!mCaptured && mShownTicks >= 4) {
            Capture(dialog);
        }
        if (mCaptured && !Interactive() && mShownTicks >= 20 && !mPressed) {
            // The flag keeps later ticks from clicking again while the dialog is closing. The
            // click is posted, not sent, so this tick returns without waiting for the dialog to
            // handle it.
            mPressed = true;
            PostMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        }
        if (!Interactive() && mShownTicks >= 400) { // a safety net: never hang unattended
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
    int Ticks() const { return mTicks; }
    bool Captured() const { return mCaptured; }
    unsigned short SaveResult() const { return mSaveResult; }
    long Width() const { return mWidth; }
    long Height() const { return mHeight; }

private:
    void Capture(HWND dialog) {
        // Set before the attempt, so a capture that fails is not tried again on the next tick, and
        // the button press, which waits for this flag, still happens.
        mCaptured = true;
        HGLOBAL dib = CopyWindowToDIB(dialog, 1);
        if (dib == nullptr) {
            mSaveResult = 0xFFFF;
            return;
        }
        // The handle must be locked before the header can be read. If the lock fails, the width
        // and height stay 0 but the save is still tried.
        auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
        if (header != nullptr) {
            mWidth = header->biWidth;
            mHeight = header->biHeight;
            GlobalUnlock(dib);
        }
        // The result is ignored because the call also fails when the directory is already there,
        // as on a second run.
        CreateDirectoryA("out", nullptr);
        mSaveResult = SaveDIB(dib, CaptureFile());
        // The bitmap belongs to this method, so it is released whether or not the save succeeded.
        DestroyDIB(dib);
    }

    int mTicks = 0;
    int mShownTicks = 0;
    bool mCaptured = false;
    bool mPressed = false;
    // Starts as a value other than 0, because DemoDialog takes 0 as a successful save; without a
    // capture it prints 65535.
    unsigned short mSaveResult = 0xFFFF;
    long mWidth = 0;
    long mHeight = 0;
};

void DemoDialog() {
    Section("message dialog, periodical and capture");
    auto* watcher = new DialogWatcher; // still repeating at unload is fine: made with new
    bool started = watcher->StartRepeating();
    std::printf("  periodical started: %s\n", started ? "yes" : "no");
    std::printf("  showing the dialog (%s)\n",
                Interactive() ? "press a button" : "its default button is pressed for you");
    // The two %s take the title and the file name, so the question reads "Save changes to
    // clips.txt?". With any title but kDialogTitle the watcher would not find the dialog, and an
    // unattended run would wait for a user.
    int result = SimpleDialog(nullptr, 0x20, "%s\bSave changes to %s?\b*Yes\bNo\b~Cancel",
                              kDialogTitle, "clips.txt");
    const char* pressed = result == 1 ? "Yes" : result == 2 ? "No" : result == -1 ? "Cancel" : "?";
    std::printf("  SimpleDialog returned %d (%s)\n", result, pressed);
    std::printf("  the periodical ticked %d times\n", watcher->Ticks());
    // Captured() only says that an attempt was made, so the save result has to be checked as well.
    if (watcher->Captured() && watcher->SaveResult() == 0) {
        char full[MAX_PATH];
        GetFullPathNameA(CaptureFile(), sizeof full, full, nullptr);
        std::printf("  captured the dialog (%ld x %ld) and saved it: %s\n", watcher->Width(),
                    watcher->Height(), full);
    } else {
        std::printf("  capture %s, SaveDIB result %u\n", watcher->Captured() ? "made" : "not made",
                    watcher->SaveResult());
    }
    // Repeating ends before the delete, so the object is not still due for a tick when it goes.
    // The watcher's counts and results are read above, while it exists.
    watcher->StopRepeating();
    delete watcher;
}

// ---- files -------------------------------------------------------------------------

void DemoFiles() {
    Section("files");
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    char unc[MAX_PATH];
    bool ok = ConvertDOSFilenameToUNCFilename(self, unc, sizeof unc);
    std::printf("  this program:      %s\n", self);
    std::printf("  its UNC form:      %s (%s)\n", ok ? unc : "-", ok ? "converted" : "failed");

    // The last component given in the wrong case comes back as the file system spells it.
    char path[MAX_PATH];
    std::snprintf(path, sizeof path, "%s", self);
    char* last = std::strrchr(path, '\\');
    // Starts just after the last backslash, or at the beginning if there is none:
    // C:\demo\qvdemo.exe becomes C:\demo\QVDEMO.EXE. The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF.
    for (char* p = last != nullptr ? last + 1 : path; *p != '\0'; ++p) {
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    }
    std::printf("  asked for:         %s\n", path);
    RealityCheckFileName(path, sizeof path);
    std::printf("  corrected to:      %s\n", path);
    std::printf("  FileExists:        %s\n", FileExists(path) ? "yes" : "no");

    HMODULE kernel = nullptr;
    // The null entry ends the list of names and has no slot of its own, so two names need two
    // slots. Slots follow the order of the names: functions[1] is GetCurrentProcessId.
    const char* const names[] = {"GetTickCount", "GetCurrentProcessId", nullptr};
    FARPROC functions[2] = {};
    bool loaded = LoadDLLFunctions("kernel32.dll", &kernel, names, functions);
    std::printf("  LoadDLLFunctions(kernel32.dll, GetTickCount, GetCurrentProcessId): %s\n",
                loaded ? "all found" : "failed");
    if (loaded) {
        // Going through void* avoids the warning some compilers give for a direct cast between
        // function types. WINAPI must stay in the type: on 32-bit x86 a wrong calling convention
        // can upset the stack.
        auto pid = reinterpret_cast<DWORD(WINAPI*)()>(reinterpret_cast<void*>(functions[1]));
        std::printf("  GetCurrentProcessId through the table: %lu (direct %lu)\n", pid(),
                    GetCurrentProcessId());
        // Gives back the module reference after the last call through the table; the pointers in
        // functions should not be used beyond this line.
        FreeLibrary(kernel);
    }
    // The first name exists and the second does not, so the output shows what a failed load leaves
    // in the module handle and in the slot of a name that could be found.
    const char* const missing[] = {"GetTickCount", "NoSuchFunction", nullptr};
    FARPROC slots[2] = {};
    HMODULE none = nullptr;
    bool all = LoadDLLFunctions("kernel32.dll", &none, missing, slots);
    std::printf("  with a missing name: %s, module slot %s, first slot %s\n",
                all ? "loaded" : "failed", none ? "set" : "empty", slots[0] ? "set" : "emptied");
}

void DemoStrings() {
    Section("strings");
    char text[64] = "FooBARfoo";
    remstring(text, "foo");
    // strins edits in place and is given no size, so the array must have room for the result: 6 +
    // 5 characters and the terminator take 12 of the 32 bytes.
    char greeting[32] = "world";
    strins(greeting, "hello ");
    // Six bytes hold five characters and the terminator, so "truncated" is cut to "trunc".
    char copy[6];
    strnzcpy(copy, "truncated", sizeof copy);
    std::printf("  remstring('FooBARfoo', 'foo') = '%s'; strins = '%s'; strnzcpy(6) = '%s'\n", text,
                greeting, copy);
    const char hello[] = "Hello World";
    std::printf("  substr('Hello World', 'WORLD') at offset %d\n",
                static_cast<int>(substr(hello, "WORLD") - hello));
}

} // namespace

int main() {
    std::printf("qvdemo: a host of qvcore.dll (%s), version %s\n", kFlavourName, QVCORE_VERSION);
    // Created before the first demo and read after the last, so the figure includes the time the
    // dialog was open, and in interactive mode the user's own delay.
    XPTimer timer("qvdemo");

    DemoLists();
    DemoDListAndTracker();
    DemoErrors();
    DemoVersion();
    DemoStrings();
    DemoFiles();
    DemoDialog();

    Section("timer");
    std::printf("  the named timer around the work reads %.3f s\n", timer.GetTime());
    std::printf("\nqvdemo: done\n");
    return 0;
}
