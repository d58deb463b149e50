// The simulated platform's control interface, for tests: build the world that the
// library sees, make any operation fail, and count what is outstanding. Nothing else of
// the simulation is visible outside it, and nothing in the library includes this.
#pragma once

#include "sys/calls.h"
#include "sys/sys.h"

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qv::sim {

// ==== the world: reset, outstanding resources, faults ================================

// Restores every area of the simulation to its defaults and clears all faults.
void Reset();

// ---- outstanding resources -------------------------------------------------------

// The kinds of resource the simulation counts while they are allocated and not released,
// one line each: X(kind) with what it counts.
// clang-format off
#define QVSIM_RESOURCES(X)                                                                \
    X(HeapBlocks)      /* runtime heap blocks (AllocMemory and friends) */                 \
    X(LocalBlocks)     /* texts allocated by FormatMessageA, not yet LocalFree'd */        \
    X(GlobalBlocks)    /* movable global memory blocks */                                  \
    X(GlobalLocks)     /* lock count summed over the global blocks */                      \
    X(DeviceContexts)  /* GetDC, CreateDCA, CreateCompatibleDC */                          \
    X(GdiObjects)      /* bitmaps and palettes (stock objects excluded) */                 \
    X(Timers)          /* thread timers alive */                                           \
    X(Modules)         /* LoadLibraryA loads not yet released */                           \
    X(DisabledWindows) /* windows created enabled that are now disabled */                 \
    X(OpenFiles)       /* file handles not closed */                                       \
    X(FindHandles)     /* file searches not closed */                                      \
    X(Windows)         /* windows alive (dialogs included) */
// clang-format on

#define QVSIM_ENUMERATOR(name) name,
#define QVSIM_ONE(name) +1
enum class Resource : int { QVSIM_RESOURCES(QVSIM_ENUMERATOR) };
inline constexpr int kResourceKinds = 0 QVSIM_RESOURCES(QVSIM_ONE);

// The kind's name as written above; std::invalid_argument for a value that is no kind.
const char* NameOf(Resource kind);

// What is allocated and not released, a count per kind. A test asserts that an operation
// leaves these as it found them.
class Resources {
public:
    // std::out_of_range for a value that is no kind.
    long& operator[](Resource kind) { return counts_.at(static_cast<size_t>(kind)); }
    long operator[](Resource kind) const { return counts_.at(static_cast<size_t>(kind)); }

    Resources& operator+=(const Resources& other) {
        for (size_t i = 0; i < counts_.size(); ++i) {
            counts_[i] += other.counts_[i];
        }
        return *this;
    }
    friend Resources operator+(Resources a, const Resources& b) { return a += b; }
    friend bool operator==(const Resources& a, const Resources& b) {
        return a.counts_ == b.counts_;
    }
    friend bool operator!=(const Resources& a, const Resources& b) { return !(a == b); }

private:
    std::array<long, kResourceKinds> counts_{};
};
Resources Outstanding();
// The counts that are not 0, by name ("GlobalBlocks 1, Windows 2"), or "nothing".
std::string Describe(const Resources& r);
std::ostream& operator<<(std::ostream& out, const Resources& r);

// ---- faults ----------------------------------------------------------------------

// Every operation the simulation can fail, under its Win32 (or C runtime) name: the
// platform's calls (sys/calls.h) whose faults the simulation gives, in the list's order.
// A fault names one of these, so a misspelt target does not compile.
#define QVSIM_OP_ENUMERATOR(name, area, seam, library, faults, ...) QV_CALL_SIM_##faults(name, )
#define QVSIM_OP_ONE(name, area, seam, library, faults, ...) QV_CALL_SIM_##faults(+1)
enum class Op : int { QV_PLATFORM_CALLS(QVSIM_OP_ENUMERATOR) };
inline constexpr int kOpCount = 0 QV_PLATFORM_CALLS(QVSIM_OP_ONE);
#undef QVSIM_OP_ENUMERATOR
#undef QVSIM_OP_ONE
#undef QVSIM_ENUMERATOR
#undef QVSIM_ONE

// The operation's name as written above; std::invalid_argument for a value that is no
// operation.
const char* NameOf(Op op);
// The operation of that exact name, for tools that read names; none for any other text.
std::optional<Op> OpNamed(const std::string& name);
std::ostream& operator<<(std::ostream& out, Op op);

// The nth call of op (1 = the next one), counted from now, fails; with persistent, it
// and every later call of op fail. An n of 0, or a value that is no operation, is an
// error (std::invalid_argument), never a fault that silently does nothing.
void FailCall(Op op, unsigned n = 1, bool persistent = false);
// The nth fallible call of any operation, counted from now, fails (for sweeps).
void FailAnyCall(unsigned n, bool persistent = false);
void ClearFaults();
// Faults that fired since the last Reset or ClearFaults.
unsigned FaultsFired();
// The operation whose call the last of them failed (none when none fired).
std::optional<Op> LastFailedCall();
// A fault armed that has not fired: the operation (none for FailAnyCall) and the calls
// still to come before it does. A test that arms a fault the run never meets finds it
// here, in the order armed.
struct ArmedFault {
    std::optional<Op> op;
    unsigned callsToGo;
};
std::vector<ArmedFault> UnfiredFaults();
// Fallible calls made since the last Reset or ClearFaults, and those of one operation.
unsigned FallibleCalls();
unsigned FallibleCalls(Op op);

// ==== the system: version, message texts, last error, events, trace reports, heap ====

// ---- version, message texts, last error --------------------------------------------

// The record GetVersionExA fills in (identifier 2, 6.1.7601 by default, as Wine).
void SetVersion(uint32_t platformId, uint32_t major, uint32_t minor, uint32_t build = 0);
// The records as the library handed them in, before the simulation filled them.
const std::vector<sys::OsVersionInfo>& VersionRequests();

// The message table that FormatMessageA reads. By default it holds the English
// system texts of 0, 2, 3, 5 and 8, each ending in "\r\n".
void SetMessageText(uint32_t id, const std::string& text);
void RemoveMessageText(uint32_t id);
struct MessageRequest {
    uint32_t flags;
    uint32_t id;
    uint32_t language;
};
const std::vector<MessageRequest>& MessageRequests();

// ---- events ----------------------------------------------------------------------

// Observes what the simulation does where a test cannot look afterwards (a shared
// library being unloaded): every event is a short text such as "FreeLibrary mpr.dll".
// The sink lives outside the library; null turns it off. Reset leaves it as it is.
void SetEventSink(void (*sink)(const char* event));
// Hands an event to the sink (the simulation's own, and a test probe's), if one is set.
void Event(const char* event);

// ---- the trace sink ----------------------------------------------------------------

// Every report the library's timers made since the last Reset: its format, the text it
// formats to, and its arguments (strings for %s, numbers for the numeric conversions).
struct TraceReport {
    std::string format;
    std::string text;
    std::vector<std::string> strings;
    std::vector<double> numbers;
};
const std::vector<TraceReport>& TraceReports();

// ---- heap ------------------------------------------------------------------------

// With a byte of 0 to 255, every new block is filled with it (as debug heaps do), so a
// test can tell a block that was not cleared; -1 (the default) leaves new blocks as the
// C library gives them.
void FillNewHeapBlocks(int byte);

// With recording on, every crt_free is logged (in order), until Reset.
void RecordHeapFrees(bool on);
const std::vector<void*>& HeapFrees();

// ==== windows: the window table, system metrics =====================================

// The identifier of the simulated current process.
inline constexpr uint32_t kCurrentProcessId = 0x1234;

struct WindowSpec {
    uint32_t processId = kCurrentProcessId;
    HWND parent = nullptr; // null: a top-level window
    bool enabled = true;
    sys::Rect rect{0, 0, 0, 0};    // window rectangle, screen coordinates
    sys::Rect client{0, 0, 0, 0};  // client rectangle, client coordinates
    sys::Point clientOrigin{0, 0}; // screen position of the client area's corner
    std::string text;
    uint32_t style = 0;
    int id = 0;
    HWND owner = nullptr; // a top-level window's owner
    std::string className;
    bool visible = true;
    // A right-to-left layout (WS_EX_LAYOUTRTL): client x counts leftward from the client
    // area's right edge, so ClientToScreen of client x gives clientOrigin.x + the client
    // width - x, and the client's top-left corner converts to the screen's right edge.
    bool mirrored = false;
    // The font the window answers WM_GETFONT with (null: none, so the system font).
    sys::HFONT font = nullptr;
};

// A new window, on top of the others (EnumWindows meets it first). SendMessageA to it
// answers WM_GETFONT with its font and takes a new one with WM_SETFONT, without asking a
// dialog procedure (the library's leaves both to the platform); any other message
// answers 0.
HWND CreateWindow(const WindowSpec& spec);
// Ends a window (and its children): IsWindow is then false for it.
void DestroyWindow(HWND window);

// GetSystemMetrics: by default what Wine gives at 96 dots per inch (icons 32 × 32, the
// full-screen client area 1280 × 1035, the smallest captioned window 112 × 27); 0 for
// every other index.
void SetSystemMetric(int index, int value);

// What a window is now, read without a call of the library's (false, "" and an empty
// rectangle for a handle that names no window), and its enabled state changed behind
// the library's back.
bool WindowEnabled(HWND window);
void SetWindowEnabled(HWND window, bool enabled);
std::string WindowText(HWND window);
sys::Rect WindowRect(HWND window);
// The live children of a window, in creation order.
std::vector<HWND> Children(HWND parent);

// ==== the loader: the module table and the system directory =========================

// By default the world holds what the library finds on Windows: "mpr.dll" with
// "WNetGetUniversalNameA" in the system directory "C:\windows\system32".
// Where a module lies. A bare name is found in the application's directory first, then
// in the system directory; a full path only in the directory it names.
enum class ModuleHome { System, Application };
inline constexpr const char* kApplicationDirectory = "C:\\host";

// A module that the loader finds by name (without regard to case), with the symbols
// that GetProcAddress finds (each with a distinct non-null address). A module of the
// same name and home is redefined in place: same handle, same load count.
HMODULE AddModule(const std::string& name, const std::vector<std::string>& symbols,
                  ModuleHome home = ModuleHome::System);
// The loader no longer finds the module; loads already made stay counted.
void RemoveModule(HMODULE module);
// Loads minus releases so far, for that module.
int LoadCount(HMODULE module);
// Every FreeLibrary call, in order, with the handle it was given.
const std::vector<HMODULE>& FreeLibraryCalls();

// Every LoadLibraryA (flags recorded as 0, ex false) and LoadLibraryExA call, in order.
struct LoadRequest {
    std::string fileName;
    uint32_t flags;
    bool ex;
};
const std::vector<LoadRequest>& LoadRequests();

// What GetSystemDirectoryA answers ("C:\windows\system32" by default).
void SetSystemDirectory(const std::string& directory);
std::string SystemDirectory();

// What an address that GetProcAddress gave stands for: the module's name and the
// symbol's, and whether the module is still loaded. Empty names for any other address.
struct SymbolInfo {
    std::string module;
    std::string symbol;
    bool loaded;
};
SymbolInfo SymbolAt(FARPROC address);

// ==== time: processors, counters, the UTC clock, thread timers ======================

// ---- processors and clocks -------------------------------------------------------

// What GetSystemInfo reports: 1 processor by default.
void SetProcessorCount(uint32_t count);
unsigned SystemInfoCalls();

// The high-resolution counter: 10,000,000 ticks per second (as Wine) and the value 0 by
// default. Each call of QueryPerformanceFrequency or QueryPerformanceCounter can be
// failed ("QueryPerformanceFrequency", "QueryPerformanceCounter").
void SetPerformanceFrequency(int64_t ticksPerSecond);
void SetPerformanceCounter(int64_t value);
int64_t PerformanceCounter();
// After each answer, QueryPerformanceCounter moves the counter on by `ticks` (0 by
// default), so that two readings in a row differ.
void SetPerformanceCounterStep(int64_t ticks);

// The UTC clock as a file time (100 ns units since 1601-01-01 00:00 UTC); by default
// 2001-01-01 00:00. GetSystemTime answers it to the millisecond, as the platform's
// SYSTEMTIME does, and SystemTimeToFileTime converts a valid record back (it can be
// failed: "SystemTimeToFileTime").
void SetFileTime(uint64_t fileTime);
uint64_t FileTime();

// Moves both the counter and the UTC clock on by `seconds` (back, when negative).
void AdvanceClocks(double seconds);

// The calendar conversions the simulation's clock uses, for tests that check them.
sys::SystemTime SystemTimeOf(uint64_t fileTime);

// ---- thread timers ---------------------------------------------------------------

struct SimTimer {
    HWND window;
    uintptr_t id;
    uint32_t elapse;
    sys::TimerProc proc;
    uintptr_t requestedId; // what SetTimer was given (ignored without a window)
};

// The live timers, in the order they were made ("SetTimer" can be failed). Identifiers
// of timers without a window are never reused in a process. SetTimer and KillTimer report
// the events "SetTimer <id>" and "KillTimer <id>" (decimal identifiers).
std::vector<SimTimer> LiveTimers();

// Delivers one tick (WM_TIMER) to every timer alive when called, in the order they were
// made; a timer killed before its turn gets none. A timer procedure may call this again
// (a modal loop inside a tick). Returns the number of ticks delivered.
int FireTimers();

// ==== dialogs: the dialog manager, the active window, icons, text metrics, the formatter
//
// The dialog manager reads the template the library wrote, creates the dialog and its
// controls in the window table, sends the dialog procedure its messages and plays the
// test's script of user actions.

// ---- dialog units and frames -------------------------------------------------------

// MapDialogRect: x * baseX / 4 and y * baseY / 8, rounded as MulDiv does (by default
// 6 and 13).
void SetDialogBaseUnits(int baseX, int baseY);
// A dialog's window rectangle is its client area and this frame (by default 6 by 25).
void SetDialogFrame(int frameW, int frameH);

// ---- window enabling ---------------------------------------------------------------

struct EnableWindowCall {
    HWND window;
    bool enable;
};
// Every EnableWindow call of the library, in order.
const std::vector<EnableWindowCall>& EnableWindowCalls();

// ---- the active window -------------------------------------------------------------

// The calling thread's active window (not counted as a fallible call).
HWND ActiveWindow();
// Makes a window active; null: another application is active.
void ActivateWindow(HWND window);
// The windows SetActiveWindow was given, in order.
const std::vector<HWND>& SetActiveWindowCalls();

// ---- icons and the formatter -------------------------------------------------------

// The shared handle LoadIconA(nullptr, id) gives for a system icon (32512 to 32517).
HICON SystemIcon(intptr_t id);
// The ids LoadIconA was asked for, in order.
const std::vector<intptr_t>& LoadIconCalls();
// The size given to every _vsnprintf call, in order.
const std::vector<size_t>& FormatSizes();

// ---- the dialog manager ------------------------------------------------------------

// One user action of a script.
struct DialogAction {
    enum class Kind {
        Press,   // click the control with this identifier (ignored when it or the
                 // dialog is disabled or missing)
        Enter,   // the Enter key: the default push button's identifier, else IDOK
        Escape,  // the Escape key: IDCANCEL
        Close,   // the close box: WM_CLOSE, then IDCANCEL when the procedure leaves it
        Command, // a WM_COMMAND with this identifier and no control
        Call,    // call the test's function with the dialog window
    };
    Kind kind;
    int id;
    std::function<void(HWND dialog)> call;
};
DialogAction Press(int id);
DialogAction Enter();
DialogAction Escape();
DialogAction Close();
DialogAction Command(int id);
DialogAction Call(std::function<void(HWND dialog)> call);

// A template with DS_SETFONT gets a font of its own made from the template's typeface and
// point size (see MakeFont), which the dialog and every control answer WM_GETFONT with
// and the procedure is sent in WM_SETFONT before WM_INITDIALOG; it is deleted with the
// dialog. A template without DS_SETFONT gets neither: the system font serves.
//
// Every DialogBoxIndirectParamA takes the oldest queued script (an empty one when none
// is queued) and plays it after the dialog is shown, until the dialog is ended. A dialog
// whose script runs out before it is ended is ended with kScriptRanOut.
void QueueDialogScript(std::vector<DialogAction> actions);
size_t QueuedDialogScripts();
constexpr intptr_t kScriptRanOut = -77;

// One call of the dialog procedure, with what it returned and the number of windows
// created enabled that were disabled right after it.
struct ProcCall {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    intptr_t result;
    long disabledAfter;
};

// A control of a template, as the dialog manager read it.
struct TemplateItem {
    uint32_t style;
    int x, y, cx, cy;
    int id;
    std::string className; // "Button", "Static", ... for the predefined atoms
    std::string text;
};

// One DialogBoxIndirectParamA call that got as far as reading its template.
struct DialogRun {
    HWND window = nullptr;
    HWND owner = nullptr;
    uint32_t style = 0;
    int itemCount = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    int pointSize = 0;
    std::string font;
    std::vector<TemplateItem> items;
    std::vector<ProcCall> calls;
    HWND focus = nullptr; // the control that got the focus after WM_INITDIALOG
    bool shown = false;
    bool ended = false;
    intptr_t result = 0;
    size_t unplayed = 0;              // actions left when the dialog was ended
    std::vector<std::string> ignored; // actions that found nothing to act on
};
const std::vector<DialogRun>& DialogRuns();

struct WindowPosCall {
    HWND window;
    HWND insertAfter;
    int x, y, cx, cy;
    uint32_t flags;
};
const std::vector<WindowPosCall>& WindowPosCalls();

struct DlgItemMessage {
    HWND dialog;
    int id;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};
const std::vector<DlgItemMessage>& DlgItemMessages();

// A control's rectangle in its parent's client coordinates.
sys::Rect ChildRect(HWND control);
// The first control of a dialog with that identifier, or null (not a fallible call).
HWND DialogItem(HWND dialog, int id);
// The icon a static control shows (STM_SETICON), or null.
HICON ControlIcon(HWND control);

// ==== gdi and memory: the display, GDI objects and their selection, movable blocks ====

// ---- the display -------------------------------------------------------------------

// The display that CreateDCA("DISPLAY") and GetDC(nullptr) draw from. By default
// 1280 × 1024 at 32 bits per pixel with no palette (SIZEPALETTE 0, NUMCOLORS -1), as Wine
// reports under Xvfb.
struct DisplaySpec {
    int width = 1280;
    int height = 1024;
    int bitsPerPixel = 32;
    int sizePalette = 0;
    int numColors = -1;
};
// Sets the display and paints it black.
void SetDisplay(const DisplaySpec& spec);
// Paints a rectangle of the display (clipped to it) with a colour 0x00RRGGBB.
void FillDisplay(const sys::Rect& rect, uint32_t rgb);

// The system palette that GetSystemPaletteEntries reads. By default 256 entries, entry i
// being red i, green 255 - i, blue (i × 37) mod 256.
void SetSystemPalette(const std::vector<sys::PaletteEntry>& entries);
const std::vector<sys::PaletteEntry>& SystemPalette();
// The entries of the stock DEFAULT_PALETTE (the 20 static colours).
const std::vector<sys::PaletteEntry>& DefaultPaletteEntries();

// Whether GetDIBits without a bits buffer fills in biSizeImage, as Windows and Wine do
// (the default); off, it leaves biSizeImage at 0, which the platform may.
void SetDibSizeImageCompleted(bool completed);

// Device contexts that were released or deleted while a palette other than the stock
// default palette was still selected into them.
long DcsLeftWithForeignPalette();

// ---- fonts and text metrics -----------------------------------------------------------
//
// Every device context starts with its own font selected, the stock system font, and
// SelectObject puts any font into any context. GetTextExtentPointA measures in the font
// selected: a text given an extent for that font measures as that, any other text
// charWidth per byte by lineHeight.

// The system font's metrics: by default 7 by 16.
void SetTextMetrics(int charWidth, int lineHeight);
void SetTextExtent(const std::string& text, int cx, int cy);
// Every other font measures by its typeface (without regard to case) and point size: by
// default 6 by 13, as the dialog manager's and a test's fonts of that face and size do.
void SetFontMetrics(const std::string& face, int pointSize, int charWidth, int lineHeight);
void SetFontTextExtent(const std::string& face, int pointSize, const std::string& text, int cx,
                       int cy);
// A new font, a GDI object until DeleteObject.
sys::HFONT MakeFont(const std::string& face, int pointSize);

// Device contexts that were released or deleted while a font other than their own was
// still selected into them.
long DcsLeftWithForeignFont();

// ---- movable memory blocks ----------------------------------------------------------

// The lock count of a live block, or -1 when the handle names none.
int GlobalLockCount(HGLOBAL block);

// ==== files: the disk, the network provider, the computer name =======================
//
// By default the disk is empty, no drive is redirected (the provider answers 2250,
// not connected, for every drive-letter path, as Wine does) and the computer is "HOST".

// ---- the disk ------------------------------------------------------------------------
//
// One file system serves the file search (FindFirstFileA) and file writing (CreateFileA,
// WriteFile, CloseHandle). An entry's path is spelt as the file system stores it, as it
// was first added or written ("C:\Data\Report.TXT"; a path without a backslash lies in
// the current directory), and every lookup of a path ignores case. Writing a file needs
// no directory entry; a directory cannot be opened for writing (access denied).
//
// FindFirstFileA matches the directory part without regard to case and the last
// component, which may hold '*' and '?', against the long and the short name, without
// regard to case; the first entry added that matches is reported, with the size of what
// was written to it (or the size AddFile gave).

// A file of that size (its contents not kept) or a directory; an entry of that path
// takes the new size, short name and attributes.
void AddFile(const std::string& path, uint64_t size = 0, const std::string& shortName = "",
             uint32_t attributes = sys::kFileAttributeArchive);
void AddDirectory(const std::string& path);
// A file with these contents; and the contents of a file (what was written to it, or
// put), none when the path names no file.
void PutDiskFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::optional<std::vector<uint8_t>> DiskFile(const std::string& path);

// Every CreateFileA call, in order, with the name as given.
struct FileOpenRequest {
    std::string name;
    uint32_t desiredAccess;
    uint32_t creationDisposition;
};
const std::vector<FileOpenRequest>& FileOpenRequests();
// The byte count each WriteFile call asked for, in order. A WriteFile fault is a short
// write: half the bytes (rounded down) are written and reported.
const std::vector<uint32_t>& WriteRequests();
// Every name FindFirstFileA was given, in order.
const std::vector<std::string>& SearchRequests();

// ---- network provider --------------------------------------------------------------

// Paths on drive letter (either case) are redirected to remoteRoot ("\\server\share"):
// the universal name of "Z:\a\b" is remoteRoot + "\a\b". Drive-letter paths on other
// drives answer 2250; anything else answers 1200 (bad device).
void MapNetworkDrive(char letter, const std::string& remoteRoot);
// From now on every call answers code (until Reset).
void FailProvider(uint32_t code);
// Every call of WNetGetUniversalNameA. live: the function address was the one that
// GetProcAddress gave for "WNetGetUniversalNameA" in "mpr.dll", which was still loaded
// (a call through any other address answers 1 and does nothing else).
struct ProviderCall {
    std::string path;
    uint32_t level;
    uint32_t bufferSize;
    bool live;
};
const std::vector<ProviderCall>& ProviderCalls();
// On every answer but 0 the provider leaves in the buffer a record that points to this
// name, so that a caller who reads an answer it must not read is caught.
inline constexpr const char* kUnreadAnswer = "\\\\UNREAD\\answer";

// ---- computer name -----------------------------------------------------------------

void SetComputerName(const std::string& name);

} // namespace qv::sim
