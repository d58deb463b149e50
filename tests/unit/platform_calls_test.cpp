// The list of the platform's calls (sys/calls.h) and the simulation are the same list:
// the simulation's operations are the rows it may fail, in the list's order, and each
// simulated call fails under a fault exactly when its row says the simulation fails it.
// (The fault sweeper's table is held to each DLL's import table by the sweeps' own import
// check, in both flavours.)
#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <map>
#include <string>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using sim::Op;
using sys::CallFaults;
using sys::CallLibrary;
using sys::CallSeam;

// Both the Probe and the last test decide by this predicate whether a row is armed with its own
// fault or expected to make no fallible call. A row marked for the simulation alone counts just
// like one marked Both; a row with another value does not.
bool Simulated(const sys::PlatformCall& call) {
    return call.faults == CallFaults::Both || call.faults == CallFaults::Sim;
}

TEST(PlatformCalls, TheSimulationsOperationsAreTheRowsItMayFail) {
    // The next operation number expected. It advances only on simulated rows, so rows the
    // simulation does not fail may sit between them without leaving a gap: simulated, not
    // simulated, simulated must map to 0, none, 1.
    int next = 0;
    for (const sys::PlatformCall& call : sys::kPlatformCalls) {
        SCOPED_TRACE(call.name);
        const std::optional<Op> op = sim::OpNamed(call.name);
        if (Simulated(call)) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional. A
            // missing operation therefore ends the whole test at that row, and the trace names it.
            ASSERT_TRUE(op.has_value());
            EXPECT_EQ(static_cast<int>(*op), next++) << "in the list's order";
        } else {
            EXPECT_FALSE(op.has_value());
        }
    }
    // The loop goes only from rows to operations, so it cannot notice an operation that has no
    // row. The count closes that direction: one extra operation after the last matched one would
    // pass every row above and fail here.
    EXPECT_EQ(next, sim::kOpCount);
    // Lookup by enumerator has to land on the row of the same name. These two lines spot-check
    // that CallOf and the list agree.
    EXPECT_STREQ(sys::CallOf(sys::Call::GlobalAlloc).name, "GlobalAlloc");
    EXPECT_EQ(sys::CallOf(sys::Call::CreateWindowExA).library, CallLibrary::None)
        << "made by the dialog manager, never imported";
}

// A call of one row, with the fault armed right before it and what it did read right
// after it.
class Probe {
public:
    // Keeps a reference, not a copy, so the row must outlive the probe. The test passes rows of
    // sys::kPlatformCalls and builds a fresh probe for each, which also starts the readings from
    // their defaults.
    explicit Probe(const sys::PlatformCall& call) : call_(call) {}

    // The simulation's fault for a row it may fail; otherwise a fault on any call, which
    // must not fire.
    void Arm() {
        // Check expects figures for the probed call alone, so an entry does its preparation before
        // Arm. A GlobalAlloc made after this point, for instance, could take a fault meant for
        // GlobalLock or add to the fallible calls counted.
        sim::ClearFaults();
        if (Simulated(call_)) {
            // Dereferences without a check: it relies on the rule the first test asserts, that a
            // simulated row has an operation of its name.
            sim::FailCall(*sim::OpNamed(call_.name));
        } else {
            sim::FailAnyCall(1);
        }
        // Remembered because a forgotten Arm would otherwise be invisible for some rows; see
        // Check.
        armed_ = true;
    }
    void Done() {
        // The three readings come before ClearFaults below, and Done itself comes before the
        // entry's clean-up, so that calls such as FreeLibrary or DeleteDC made afterwards are not
        // counted as part of the probed call.
        fired_ = sim::FaultsFired();
        failed_ = sim::LastFailedCall();
        calls_ = sim::FallibleCalls();
        done_ = true;
        // Disarms before the entry cleans up. A fault still waiting here could strike a call that
        // gives a resource back, and the leftover would then show up in the test's resource
        // comparison.
        sim::ClearFaults();
    }

    void Check() const {
        // Without this guard an entry that never armed or read its probe would pass for a row the
        // simulation does not fail, since the untouched defaults of 0 fired and 0 calls are
        // exactly what that branch expects. The ASSERT leaves only Check; the test goes on to its
        // own reset and comparison.
        ASSERT_TRUE(armed_ && done_) << "the call's entry arms and reads its probe";
        if (Simulated(call_)) {
            // Exactly one, so a fault that never fires fails the check as surely as one that fires
            // twice.
            EXPECT_EQ(fired_, 1u);
            // Compares two optionals, so an empty reading does not match a named operation. This
            // tells a call's own failure from that of another call made inside it, which matters
            // for the two dialog entries that make the same outer call.
            EXPECT_EQ(failed_, sim::OpNamed(call_.name));
        } else {
            EXPECT_EQ(fired_, 0u);
            // Stricter than the line above: it asks that no fallible call was made, not merely
            // that none was failed.
            EXPECT_EQ(calls_, 0u) << "a call the simulation does not fail makes no fallible call";
        }
    }

private:
    // Refers to the row in the list; the probe owns nothing.
    const sys::PlatformCall& call_;
    bool armed_ = false;
    bool done_ = false;
    unsigned fired_ = 0;
    // Empty until Done, and still empty afterwards if no call was failed.
    std::optional<Op> failed_;
    unsigned calls_ = 0;
};

// The sys function takes a va_list, which a lambda cannot build from plain arguments, so this
// variadic wrapper does. The result is held in n because va_end has to run before the return.
int Format(char* buffer, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = sys::_vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}
// Same wrapping as Format, but with no buffer: the C runtime function only counts the characters,
// so "%d" with 42 measures 2, without the terminator.
int Measure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = sys::_vscprintf(format, args);
    va_end(args);
    return n;
}
// Like Format and Measure it makes a single sys call, so a probe armed around it sees that call
// and nothing else.
void Trace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    sys::TraceV(format, args);
    va_end(args);
}

// Makes a new window on each call, with a client area (90 by 40) smaller than its outer rectangle
// (100 by 50). Entries do not destroy it themselves, apart from the one that probes DestroyWindow;
// they leave it to the sim::Reset that follows each entry.
HWND AWindow() {
    sim::WindowSpec spec;
    spec.rect = {0, 0, 100, 50};
    spec.client = {0, 0, 90, 40};
    return sim::CreateWindow(spec);
}

// Zero tells a dialog manager that the message was not handled, leaving it to default processing.
// The procedure never calls EndDialog, so it gives a dialog no way to close by itself.
intptr_t QV_CALLBACK IgnoringProc(HWND, uint32_t, uintptr_t, intptr_t) {
    return 0;
}
// A nonzero result asks EnumWindows to carry on, so the enumeration is not cut short by the
// callback.
int QV_CALLBACK EveryWindow(HWND, intptr_t) {
    return 1;
}
// SetTimer needs a callback of this shape; the timer entries never depend on a tick, so it does
// nothing.
void QV_CALLBACK NoTick(HWND, unsigned int, uintptr_t, qv_ulong) {}

// One dialog of one static control.
alignas(4) const uint16_t kDialog[] = {
    0,      0,   0,  0,      1,
    10,     20,  30, 40,     0,
    0,      'T', 0,  0,      0,
    0x5000, 0,   0,  1,      2,
    3,      4,   9,  0xFFFF, sys::kStaticClassAtom,
    0xFFFF, 7,   0,
};

// The logical palette is a header followed directly by its entries, so the struct places one entry
// behind the header and passes the header's address. The 1 in the header is the entry count:
// adding an entry means changing both. The result can be null when CreatePalette is the call being
// failed.
sys::HPALETTE APalette() {
    struct {
        sys::LogPaletteHeader header;
        sys::PaletteEntry entry;
    } record = {{sys::kLogPaletteVersion, 1}, {1, 2, 3, 0}};
    return sys::CreatePalette(&record.header);
}

using Entry = void (*)(Probe& p);

// Every call the simulation makes of the list: the seam's operations, and what its
// dialog manager makes inside one. Each prepares what the call needs, arms the probe,
// makes the call, reads the probe and gives back what it made.
const std::map<std::string, Entry>& Entries() {
    // Built once, on first use. The lambdas capture nothing, which is what lets them convert to
    // the plain function pointer Entry, so whatever an entry needs it must make itself. Keys must
    // match the row's name exactly, and std::map silently keeps the first of two equal keys, so a
    // name entered twice would lose its second lambda.
    static const std::map<std::string, Entry> entries = {
        // kernel: system
        {"GetVersionExA",
         [](Probe& p) {
             sys::OsVersionInfo info{};
             // The Windows call reads this size to learn which form of the structure it was given,
             // so it is set before the call.
             info.dwOSVersionInfoSize = sizeof info;
             p.Arm();
             sys::GetVersionExA(&info);
             p.Done();
         }},
        {"GetSystemInfo",
         [](Probe& p) {
             sys::SystemInfo info{};
             p.Arm();
             sys::GetSystemInfo(&info);
             p.Done();
         }},
        {"FormatMessageA",
         [](Probe& p) {
             // Starts null so that LocalFree below receives a defined value even if a failed call
             // stores no pointer.
             char* text = nullptr;
             p.Arm();
             // With the allocate flag the call makes the buffer itself and stores its address,
             // hence the address of the pointer as the last argument and the LocalFree afterwards.
             sys::FormatMessageA(sys::kFormatMessageAllocateBuffer | sys::kFormatMessageFromSystem,
                                 sys::kErrorFileNotFound, sys::kLangNeutralDefault, &text);
             p.Done();
             sys::LocalFree(text);
         }},
        {"GetComputerNameA",
         [](Probe& p) {
             char name[sys::kComputerNameBufferSize];
             // Goes in as the buffer's capacity; the Windows call writes the length back through
             // the same variable, so it cannot be a constant.
             uint32_t size = sizeof name;
             p.Arm();
             sys::GetComputerNameA(name, &size);
             p.Done();
         }},
        {"GetCurrentProcessId",
         [](Probe& p) {
             p.Arm();
             sys::GetCurrentProcessId();
             p.Done();
         }},
        {"GetLastError",
         [](Probe& p) {
             p.Arm();
             sys::GetLastError();
             p.Done();
         }},
        {"SetLastError",
         [](Probe& p) {
             p.Arm();
             sys::SetLastError(5);
             p.Done();
         }},
        {"GetACP",
         [](Probe& p) {
             p.Arm();
             sys::GetACP();
             p.Done();
         }},
        {"GetCPInfo",
         [](Probe& p) {
             sys::CpInfo info{};
             p.Arm();
             sys::GetCPInfo(sys::kCpAcp, &info);
             p.Done();
         }},
        {"MultiByteToWideChar",
         [](Probe& p) {
             char16_t wide[4];
             p.Arm();
             // The explicit length 2 converts just the two letters, without a terminator, and the
             // four places in wide leave room to spare.
             sys::MultiByteToWideChar(sys::kCpAcp, 0, "ab", 2, wide, 4);
             p.Done();
         }},
        // kernel: memory
        {"GlobalAlloc",
         [](Probe& p) {
             p.Arm();
             HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, 16);
             p.Done();
             sys::GlobalFree(block);
         }},
        {"GlobalLock",
         [](Probe& p) {
             HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, 16);
             p.Arm();
             sys::GlobalLock(block);
             p.Done();
             sys::GlobalFree(block);
         }},
        {"GlobalUnlock",
         [](Probe& p) {
             HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, 16);
             // Locked before arming, so the probed unlock has a lock to release.
             sys::GlobalLock(block);
             p.Arm();
             sys::GlobalUnlock(block);
             p.Done();
             sys::GlobalFree(block);
         }},
        {"GlobalSize",
         [](Probe& p) {
             HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, 16);
             p.Arm();
             sys::GlobalSize(block);
             p.Done();
             sys::GlobalFree(block);
         }},
        {"GlobalReAlloc",
         [](Probe& p) {
             HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, 16);
             p.Arm();
             HGLOBAL moved = sys::GlobalReAlloc(block, 32, 0);
             p.Done();
             // A failed reallocation leaves the old block alive, while a successful one replaces
             // it. Freeing moved when there is one and block otherwise gives back exactly one
             // block on either path.
             sys::GlobalFree(moved != nullptr ? moved : block);
         }},
        {"GlobalFree",
         [](Probe& p) {
             HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, 16);
             p.Arm();
             // The probed call is itself the clean-up, so nothing follows Done. The entries for
             // FindClose, FreeLibrary, KillTimer, DeleteDC and free work the same way.
             sys::GlobalFree(block);
             p.Done();
         }},
        {"LocalFree",
         [](Probe& p) {
             char* text = nullptr;
             // Gets its text from FormatMessageA before arming, since that is a buffer LocalFree
             // is meant to release.
             sys::FormatMessageA(sys::kFormatMessageAllocateBuffer | sys::kFormatMessageFromSystem,
                                 sys::kErrorFileNotFound, sys::kLangNeutralDefault, &text);
             p.Arm();
             sys::LocalFree(text);
             p.Done();
         }},
        // kernel: files
        {"CreateFileA",
         [](Probe& p) {
             p.Arm();
             sys::FileHandle file =
                 sys::CreateFileA("C:\\out.bin", sys::kGenericWrite, sys::kCreateAlways);
             p.Done();
             sys::CloseHandle(file);
         }},
        {"WriteFile",
         [](Probe& p) {
             // The file is opened before the probe is armed, so a fault for WriteFile cannot be
             // mistaken for one in CreateFileA.
             sys::FileHandle file =
                 sys::CreateFileA("C:\\out.bin", sys::kGenericWrite, sys::kCreateAlways);
             uint32_t written = 0;
             p.Arm();
             sys::WriteFile(file, "abcd", 4, &written);
             p.Done();
             sys::CloseHandle(file);
         }},
        {"CloseHandle",
         [](Probe& p) {
             sys::FileHandle file =
                 sys::CreateFileA("C:\\out.bin", sys::kGenericWrite, sys::kCreateAlways);
             p.Arm();
             sys::CloseHandle(file);
             p.Done();
         }},
        {"FindFirstFileA",
         [](Probe& p) {
             sim::AddFile("C:\\a.txt");
             sys::FindData data;
             p.Arm();
             sys::SearchHandle search = sys::FindFirstFileA("C:\\*", &data);
             p.Done();
             // A failed search is reported by a special handle value, not by null, so this guard
             // differs from the null checks on modules and device contexts.
             if (search != sys::InvalidSearchHandle()) {
                 sys::FindClose(search);
             }
         }},
        {"FindClose",
         [](Probe& p) {
             sim::AddFile("C:\\a.txt");
             sys::FindData data;
             sys::SearchHandle search = sys::FindFirstFileA("C:\\*", &data);
             p.Arm();
             sys::FindClose(search);
             p.Done();
         }},
        // kernel: loader
        {"LoadLibraryA",
         [](Probe& p) {
             p.Arm();
             HMODULE module = sys::LoadLibraryA("mpr.dll");
             p.Done();
             // Null when the load was the call that failed; only a module that was loaded is given
             // back.
             if (module != nullptr) {
                 sys::FreeLibrary(module);
             }
         }},
        {"GetProcAddress",
         [](Probe& p) {
             // Loaded before arming, because GetProcAddress needs a module. It is the same library
             // and function name that the WNetGetUniversalNameA entry uses.
             HMODULE module = sys::LoadLibraryA("mpr.dll");
             p.Arm();
             sys::GetProcAddress(module, "WNetGetUniversalNameA");
             p.Done();
             sys::FreeLibrary(module);
         }},
        {"FreeLibrary",
         [](Probe& p) {
             HMODULE module = sys::LoadLibraryA("mpr.dll");
             p.Arm();
             sys::FreeLibrary(module);
             p.Done();
         }},
        {"LoadLibraryExA",
         [](Probe& p) {
             p.Arm();
             // The altered search path flag is meant for a full path, which is why this entry
             // spells out the directory while LoadLibraryA takes the bare name.
             HMODULE module = sys::LoadLibraryExA("C:\\windows\\system32\\mpr.dll",
                                                  sys::kLoadWithAlteredSearchPath);
             p.Done();
             if (module != nullptr) {
                 sys::FreeLibrary(module);
             }
         }},
        {"GetSystemDirectoryA",
         [](Probe& p) {
             char directory[sys::kMaxPath];
             p.Arm();
             sys::GetSystemDirectoryA(directory, sizeof directory);
             p.Done();
         }},
        // kernel: time
        {"QueryPerformanceFrequency",
         [](Probe& p) {
             int64_t frequency = 0;
             p.Arm();
             sys::QueryPerformanceFrequency(&frequency);
             p.Done();
         }},
        {"QueryPerformanceCounter",
         [](Probe& p) {
             int64_t count = 0;
             p.Arm();
             sys::QueryPerformanceCounter(&count);
             p.Done();
         }},
        {"GetSystemTime",
         [](Probe& p) {
             sys::SystemTime time{};
             p.Arm();
             sys::GetSystemTime(&time);
             p.Done();
         }},
        {"SystemTimeToFileTime",
         [](Probe& p) {
             // Built from a file time instead of being zeroed like the record in the GetSystemTime
             // entry: a zeroed one would have month 0, which the Windows conversion rejects on its
             // own account.
             const sys::SystemTime time = sim::SystemTimeOf(sim::FileTime());
             uint64_t fileTime = 0;
             p.Arm();
             sys::SystemTimeToFileTime(&time, &fileTime);
             p.Done();
         }},
        // user: windows
        {"EnumWindows",
         [](Probe& p) {
             // Ensures there is at least one window of the simulation's own for the callback to
             // visit.
             AWindow();
             p.Arm();
             sys::EnumWindows(&EveryWindow, 0);
             p.Done();
         }},
        {"GetWindowThreadProcessId",
         [](Probe& p) {
             HWND window = AWindow();
             uint32_t process = 0;
             p.Arm();
             sys::GetWindowThreadProcessId(window, &process);
             p.Done();
         }},
        {"IsWindow",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::IsWindow(window);
             p.Done();
         }},
        {"IsWindowEnabled",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::IsWindowEnabled(window);
             p.Done();
         }},
        {"EnableWindow",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::EnableWindow(window, true);
             p.Done();
         }},
        {"GetActiveWindow",
         [](Probe& p) {
             // Activated during preparation so that there is an active window to report.
             sim::ActivateWindow(AWindow());
             p.Arm();
             sys::GetActiveWindow();
             p.Done();
         }},
        {"SetActiveWindow",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::SetActiveWindow(window);
             p.Done();
         }},
        {"DestroyWindow",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::DestroyWindow(window);
             p.Done();
         }},
        {"GetWindowRect",
         [](Probe& p) {
             HWND window = AWindow();
             sys::Rect rect{};
             p.Arm();
             sys::GetWindowRect(window, &rect);
             p.Done();
         }},
        {"GetClientRect",
         [](Probe& p) {
             HWND window = AWindow();
             sys::Rect rect{};
             p.Arm();
             sys::GetClientRect(window, &rect);
             p.Done();
         }},
        {"ClientToScreen",
         [](Probe& p) {
             HWND window = AWindow();
             // Converted in place: the call reads client coordinates from the point and writes
             // screen coordinates back into it.
             sys::Point point{1, 2};
             p.Arm();
             sys::ClientToScreen(window, &point);
             p.Done();
         }},
        {"GetSystemMetrics",
         [](Probe& p) {
             p.Arm();
             sys::GetSystemMetrics(sys::kSmCxIcon);
             p.Done();
         }},
        {"GetWindowLongPtrA",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::GetWindowLongPtrA(window, sys::kGwlpUserData);
             p.Done();
         }},
        {"SetWindowLongPtrA",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::SetWindowLongPtrA(window, sys::kGwlpUserData, 7);
             p.Done();
         }},
        {"SetWindowTextA",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::SetWindowTextA(window, "text");
             p.Done();
         }},
        {"SetWindowPos",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             // The no-Z-order flag makes the null second argument, the window to insert after,
             // irrelevant; the call only moves and resizes.
             sys::SetWindowPos(window, nullptr, 1, 2, 30, 40, sys::kSwpNoZOrder);
             p.Done();
         }},
        {"SendMessageA",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::SendMessageA(window, sys::kWmGetFont, 0, 0);
             p.Done();
         }},
        {"GetDC",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::HDC dc = sys::GetDC(window);
             p.Done();
             // A context from GetDC goes back through ReleaseDC with the same window, unlike the
             // created ones further down, which take DeleteDC. Under a fault there is none to
             // release.
             if (dc != nullptr) {
                 sys::ReleaseDC(window, dc);
             }
         }},
        {"ReleaseDC",
         [](Probe& p) {
             HWND window = AWindow();
             sys::HDC dc = sys::GetDC(window);
             p.Arm();
             sys::ReleaseDC(window, dc);
             p.Done();
         }},
        {"SetTimer",
         [](Probe& p) {
             p.Arm();
             // With no window, Windows ignores the id passed in and returns one of its own, so the
             // returned value is what KillTimer must be given. Zero means no timer was set.
             uintptr_t timer = sys::SetTimer(nullptr, 0, 10, &NoTick);
             p.Done();
             if (timer != 0) {
                 sys::KillTimer(nullptr, timer);
             }
         }},
        {"KillTimer",
         [](Probe& p) {
             uintptr_t timer = sys::SetTimer(nullptr, 0, 10, &NoTick);
             p.Arm();
             sys::KillTimer(nullptr, timer);
             p.Done();
         }},
        // user: dialogs
        {"LoadIconA",
         [](Probe& p) {
             p.Arm();
             sys::LoadIconA(nullptr, sys::kIdiHand);
             p.Done();
         }},
        {"DialogBoxIndirectParamA",
         [](Probe& p) {
             p.Arm();
             // Here the fault is aimed at the dialog call itself. The entry below makes the very
             // same call for another row.
             sys::DialogBoxIndirectParamA(nullptr, kDialog, nullptr, &IgnoringProc, 0);
             p.Done();
         }},
        {"CreateWindowExA",
         [](Probe& p) {
             p.Arm();
             // No entry can make this call directly, so it runs a dialog and lets the dialog
             // manager create the windows. Only the row differs from the entry above: the probe
             // arms the CreateWindowExA operation, and Check demands that this one failed, not the
             // outer call.
             sys::DialogBoxIndirectParamA(nullptr, kDialog, nullptr, &IgnoringProc, 0);
             p.Done();
         }},
        {"EndDialog",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::EndDialog(window, 1);
             p.Done();
         }},
        {"SetDlgItemTextA",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             // AWindow asks for no controls, so the id 9 is not backed by one set up here. The
             // result is not looked at; this entry, like the next two, is judged only by its
             // probe.
             sys::SetDlgItemTextA(window, 9, "text");
             p.Done();
         }},
        {"GetDlgItem",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::GetDlgItem(window, 9);
             p.Done();
         }},
        {"SendDlgItemMessageA",
         [](Probe& p) {
             HWND window = AWindow();
             p.Arm();
             sys::SendDlgItemMessageA(window, 9, sys::kStmSetIcon, 0, 0);
             p.Done();
         }},
        {"MapDialogRect",
         [](Probe& p) {
             HWND window = AWindow();
             // Dialog units: 4 across and 8 down span one average character cell of the dialog's
             // font, and the call overwrites the rectangle with pixels.
             sys::Rect rect{0, 0, 4, 8};
             p.Arm();
             sys::MapDialogRect(window, &rect);
             p.Done();
         }},
        // gdi
        {"CreateDCA",
         [](Probe& p) {
             p.Arm();
             // A context made by CreateDCA or CreateCompatibleDC belongs to its maker and is
             // deleted, not released.
             sys::HDC dc = sys::CreateDCA("DISPLAY");
             p.Done();
             if (dc != nullptr) {
                 sys::DeleteDC(dc);
             }
         }},
        {"CreateCompatibleDC",
         [](Probe& p) {
             p.Arm();
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             p.Done();
             if (dc != nullptr) {
                 sys::DeleteDC(dc);
             }
         }},
        {"DeleteDC",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             p.Arm();
             sys::DeleteDC(dc);
             p.Done();
         }},
        {"GetDeviceCaps",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             p.Arm();
             sys::GetDeviceCaps(dc, sys::kBitsPixel);
             p.Done();
             sys::DeleteDC(dc);
         }},
        {"CreateCompatibleBitmap",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             p.Arm();
             // The bitmap is never selected into the context, so the context may go first; the
             // bitmap is still deleted on its own.
             sys::HBITMAP bitmap = sys::CreateCompatibleBitmap(dc, 4, 4);
             p.Done();
             sys::DeleteDC(dc);
             if (bitmap != nullptr) {
                 sys::DeleteObject(bitmap);
             }
         }},
        {"SelectObject",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::HBITMAP bitmap = sys::CreateCompatibleBitmap(dc, 4, 4);
             p.Arm();
             sys::HGDIOBJ old = sys::SelectObject(dc, bitmap);
             p.Done();
             // Puts the previous bitmap back before the clean-up, because GDI does not delete a
             // bitmap properly while it is selected into a context. If the selection failed, old
             // is null and there is nothing to undo.
             if (old != nullptr) {
                 sys::SelectObject(dc, old);
             }
             sys::DeleteDC(dc);
             sys::DeleteObject(bitmap);
         }},
        {"BitBlt",
         [](Probe& p) {
             // Two contexts with two ways back: the screen's comes from GetDC and is released, the
             // memory one is created and is deleted. Both exist before arming, so only the copy is
             // measured.
             sys::HDC screen = sys::GetDC(nullptr);
             sys::HDC dc = sys::CreateCompatibleDC(screen);
             p.Arm();
             sys::BitBlt(dc, 0, 0, 1, 1, screen, 0, 0, sys::kSrcCopy);
             p.Done();
             sys::DeleteDC(dc);
             sys::ReleaseDC(nullptr, screen);
         }},
        {"DeleteObject",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::HBITMAP bitmap = sys::CreateCompatibleBitmap(dc, 4, 4);
             // Deleted ahead of Arm, leaving DeleteObject as the only call between Arm and Done.
             sys::DeleteDC(dc);
             p.Arm();
             sys::DeleteObject(bitmap);
             p.Done();
         }},
        {"GetStockObject",
         [](Probe& p) {
             p.Arm();
             // Stock objects belong to the system, so the result is not deleted.
             sys::GetStockObject(sys::kDefaultPalette);
             p.Done();
         }},
        {"GetObjectA",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::HBITMAP bitmap = sys::CreateCompatibleBitmap(dc, 4, 4);
             sys::BitmapRecord record{};
             p.Arm();
             sys::GetObjectA(bitmap, &record);
             p.Done();
             sys::DeleteDC(dc);
             sys::DeleteObject(bitmap);
         }},
        {"GetDIBits",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::HBITMAP bitmap = sys::CreateCompatibleBitmap(dc, 4, 4);
             sys::BitmapInfoHeader header{sizeof header, 4, 4, 1, 24, sys::kBiRgb, 0, 0, 0, 0, 0};
             p.Arm();
             // With a null pixel pointer the Windows call only fills in the header, so no buffer
             // is needed. At 24 bits a row of 4 pixels would take 12 bytes and the whole image 48.
             sys::GetDIBits(dc, bitmap, 0, 4, nullptr, &header, sys::kDibRgbColors);
             p.Done();
             sys::DeleteDC(dc);
             sys::DeleteObject(bitmap);
         }},
        {"GetSystemPaletteEntries",
         [](Probe& p) {
             sys::HDC dc = sys::CreateDCA("DISPLAY");
             sys::PaletteEntry entries[4];
             p.Arm();
             // The count 4 has to match the size of the array the call writes into.
             sys::GetSystemPaletteEntries(dc, 0, 4, entries);
             p.Done();
             sys::DeleteDC(dc);
         }},
        {"CreatePalette",
         [](Probe& p) {
             p.Arm();
             // The probe brackets the helper rather than a direct call. That holds only as long as
             // APalette makes a single sys call; a second one inside it would be measured too.
             sys::HPALETTE palette = APalette();
             p.Done();
             if (palette != nullptr) {
                 sys::DeleteObject(palette);
             }
         }},
        {"SelectPalette",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::HPALETTE palette = APalette();
             p.Arm();
             sys::HPALETTE old = sys::SelectPalette(dc, palette, false);
             p.Done();
             // Same order as for SelectObject: the old palette goes back in before the context and
             // the new palette are deleted.
             if (old != nullptr) {
                 sys::SelectPalette(dc, old, false);
             }
             sys::DeleteDC(dc);
             sys::DeleteObject(palette);
         }},
        {"RealizePalette",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             p.Arm();
             sys::RealizePalette(dc);
             p.Done();
             sys::DeleteDC(dc);
         }},
        {"GetTextExtentPointA",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::TextExtent extent{};
             p.Arm();
             // The length is passed separately and must match the text, here 2 for "ab".
             sys::GetTextExtentPointA(dc, "ab", 2, &extent);
             p.Done();
             sys::DeleteDC(dc);
         }},
        {"GetTextExtentPoint32W",
         [](Probe& p) {
             sys::HDC dc = sys::CreateCompatibleDC(nullptr);
             sys::TextExtent extent{};
             p.Arm();
             sys::GetTextExtentPoint32W(dc, u"ab", 2, &extent);
             p.Done();
             sys::DeleteDC(dc);
         }},
        // network
        {"WNetGetUniversalNameA",
         [](Probe& p) {
             HMODULE module = sys::LoadLibraryA("mpr.dll");
             FARPROC function = sys::GetProcAddress(module, "WNetGetUniversalNameA");
             char buffer[256];
             uint32_t size = sizeof buffer;
             p.Arm();
             // The function is called through the address looked up above, so the module has to
             // stay loaded until after the call; FreeLibrary therefore comes last.
             sys::WNetGetUniversalNameA(function, "Z:\\a", sys::kUniversalNameInfoLevel, buffer,
                                        &size);
             p.Done();
             sys::FreeLibrary(module);
         }},
        // the C runtime
        {"malloc",
         [](Probe& p) {
             p.Arm();
             void* block = sys::crt_malloc(8);
             p.Done();
             sys::crt_free(block);
         }},
        {"realloc",
         [](Probe& p) {
             void* block = sys::crt_malloc(8);
             p.Arm();
             void* moved = sys::crt_realloc(block, 16);
             p.Done();
             // As with GlobalReAlloc, a failed realloc leaves the original block valid and still
             // owned here, while success makes the old pointer unusable.
             sys::crt_free(moved != nullptr ? moved : block);
         }},
        {"free",
         [](Probe& p) {
             void* block = sys::crt_malloc(8);
             p.Arm();
             sys::crt_free(block);
             p.Done();
         }},
        {"_vsnprintf",
         [](Probe& p) {
             char text[16];
             p.Arm();
             // "42" and its terminator take 3 of the 16 bytes, so the output is not truncated.
             Format(text, sizeof text, "%d", 42);
             p.Done();
         }},
        {"_vscprintf",
         [](Probe& p) {
             p.Arm();
             Measure("%d", 42);
             p.Done();
         }},
        // trace
        {"TraceV",
         [](Probe& p) {
             p.Arm();
             Trace("%s", "report");
             p.Done();
         }},
    };
    return entries;
}

// Each call the simulation makes, made under the probe: a row it may fail fails by its
// own operation, any other makes no fallible call at all, so FailAnyCall never fails it.
// Every such row has its entry, and no entry names a call the simulation never makes.
TEST(PlatformCalls, EachSimulatedCallFailsExactlyWhenItsRowSaysTheSimulationFailsIt) {
    size_t made = 0;
    for (const sys::PlatformCall& call : sys::kPlatformCalls) {
        SCOPED_TRACE(call.name);
        // The seam alone is not enough: a call made inside another one, as window creation is
        // inside a dialog, still needs an entry when the simulation may fail it.
        const bool simulatedHere = call.seam != CallSeam::No || Simulated(call);
        auto entry = Entries().find(call.name);
        if (!simulatedHere) {
            EXPECT_EQ(entry, Entries().end()) << "below the seam: the simulation never makes it";
            // Skips the count as well, so an entry wrongly added for such a row also upsets the
            // final comparison.
            continue;
        }
        // ASSERT, because entry is dereferenced below and must not be the end iterator. A missing
        // entry stops the test, leaving the later rows unexamined.
        ASSERT_NE(entry, Entries().end()) << "no entry makes this call";
        // Clears what earlier tests or rows left in the simulation before the baseline is taken,
        // so that each row is judged on its own.
        sim::Reset();
        const sim::Resources before = sim::Outstanding();
        Probe probe(call);
        entry->second(probe);
        probe.Check();
        // Resets again before comparing, which disposes of state the entries leave behind on
        // purpose, such as windows and added files. What still differs from the baseline is
        // something the entry itself had to give back.
        sim::Reset();
        EXPECT_EQ(sim::Outstanding(), before) << "the entry gave back what outlives a reset";
        ++made;
    }
    // The loop looks up only names from the list, so an entry under a name that is not there would
    // never run or be noticed. It would still raise the map's size above made, and this comparison
    // reports it.
    EXPECT_EQ(made, Entries().size());
}

} // namespace
