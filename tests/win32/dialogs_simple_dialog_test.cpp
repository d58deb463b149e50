// SimpleDialog on the real dialog manager: pressed by posted messages from thread timers,
// its layout held to what the platform itself measures on the dialog shown. The tooling
// runs these tests at 96 dots per inch and again at 144 (QV_WINE_DPI), where the dialog's
// font grows with the resolution and the system font barely does.
#include <windows.h>

#include <malloc.h>

#include <qvcore/dialogs.h>
#include <qvcore/periodicals.h>

#include "support/dialog_driver.h"
#include "support/png_writer.h"
#include "support/process_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qvtest::DialogDriver;

const char* const kQuestion = "qvcore question\bDo you want to save the changes to %s?\b*Yes\bNo"
                              "\b~Cancel";
const char* const kTitle = "qvcore question";

// ---- what the platform shows -----------------------------------------------------------

std::string TextOf(HWND w) {
    char text[512] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

std::string ClassOf(HWND w) {
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

// A control's rectangle in the dialog's client coordinates.
RECT RectIn(HWND dialog, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Show(const RECT& r) {
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + "}";
}

// A text as a control draws it: in the control's own font, one line per '\n', the widest
// line's width and the lines' heights added up (an empty line is as high as a space).
SIZE TextExtent(HWND control, const std::string& text) {
    SIZE extent = {0, 0};
    auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    EXPECT_NE(font, nullptr) << "the dialog's font reaches its controls";
    HDC dc = GetDC(control);
    HGDIOBJ kept = SelectObject(dc, font);
    for (size_t start = 0;;) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.empty()) {
            line = " ";
        }
        SIZE size = {};
        GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &size);
        extent.cx = std::max(extent.cx, size.cx);
        extent.cy += size.cy;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    SelectObject(dc, kept);
    ReleaseDC(control, dc);
    return extent;
}

// A message dialog as it is shown, held to what the platform measures on it: centred on
// the full-screen area, its message (and icon, left of it) above one row of buttons of
// one size, evenly spaced, in text order, all inside the client area, and every text
// inside its control in that control's font. `labels` are the buttons' in text order.
void CheckLayout(HWND d, const std::vector<std::string>& labels, bool icon) {
    HWND iconControl = nullptr, message = nullptr;
    std::vector<HWND> buttons;
    for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        if (_stricmp(ClassOf(c).c_str(), "Button") == 0) {
            buttons.push_back(c);
        } else if ((GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            iconControl = c;
        } else {
            message = c;
        }
    }
    ASSERT_NE(message, nullptr);
    ASSERT_EQ(iconControl != nullptr, icon);
    ASSERT_EQ(buttons.size(), labels.size());

    // Centred on the area a full-screen window's client area takes: as much space on
    // either side, to a pixel of rounding.
    RECT window;
    GetWindowRect(d, &window);
    int areaW = GetSystemMetrics(SM_CXFULLSCREEN), areaH = GetSystemMetrics(SM_CYFULLSCREEN);
    EXPECT_LE(std::abs(window.left - (areaW - window.right)), 1)
        << Show(window) << " in " << areaW << " x " << areaH << "; the narrowest window "
        << GetSystemMetrics(SM_CXMIN);
    EXPECT_LE(std::abs(window.top - (areaH - window.bottom)), 1)
        << Show(window) << " in " << areaW << " x " << areaH;

    RECT client;
    GetClientRect(d, &client);
    std::sort(buttons.begin(), buttons.end(),
              [&](HWND a, HWND b) { return RectIn(d, a).left < RectIn(d, b).left; });
    const RECT first = RectIn(d, buttons.front());
    const LONG cxEdge = GetSystemMetrics(SM_CXEDGE), cyEdge = GetSystemMetrics(SM_CYEDGE);
    std::vector<LONG> gaps;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const RECT r = RectIn(d, buttons[i]);
        const std::string what = "button " + std::to_string(i) + " " + Show(r);
        EXPECT_EQ(TextOf(buttons[i]), labels[i]) << what << ": in text order, left to right";
        EXPECT_TRUE(Inside(r, client)) << what << " in the client area " << Show(client);
        EXPECT_EQ(r.top, first.top) << what << ": in one row";
        EXPECT_EQ(r.right - r.left, first.right - first.left) << what << ": one width";
        EXPECT_EQ(r.bottom - r.top, first.bottom - first.top) << what << ": one height";
        // The label clear of the button's edges.
        SIZE label = TextExtent(buttons[i], labels[i]);
        EXPECT_LE(label.cx, r.right - r.left - 2 * cxEdge) << what << ": label " << label.cx;
        EXPECT_LE(label.cy, r.bottom - r.top - 2 * cyEdge) << what << ": label " << label.cy;
        if (i > 0) {
            gaps.push_back(r.left - RectIn(d, buttons[i - 1]).right);
            EXPECT_GT(gaps.back(), 0) << what << ": apart from the one before";
        }
    }
    if (!gaps.empty()) {
        auto [narrowest, widest] = std::minmax_element(gaps.begin(), gaps.end());
        EXPECT_LE(*widest - *narrowest, 1) << "evenly spaced";
    }
    // The row at most a pixel from the client area's centre, so the space beside it
    // differs by up to two pixels from one side to the other.
    const RECT last = RectIn(d, buttons.back());
    EXPECT_LE(std::abs(first.left - (client.right - last.right)), 2)
        << "the row centred: " << Show(first) << " to " << Show(last) << " in " << Show(client);

    const RECT m = RectIn(d, message);
    EXPECT_TRUE(Inside(m, client)) << "the message " << Show(m) << " in " << Show(client);
    EXPECT_LE(m.bottom, first.top) << "the message " << Show(m) << " above the buttons";
    SIZE text = TextExtent(message, TextOf(message));
    EXPECT_LE(text.cx, m.right - m.left) << "the message's text fits its control " << Show(m);
    EXPECT_LE(text.cy, m.bottom - m.top) << "the message's text fits its control " << Show(m);
    // Broken into lines as the centred static control breaks it, in its width, the text
    // is as high as without any breaking: one line per line of the text.
    RECT broken = {0, 0, m.right - m.left, 0}, whole = broken;
    HDC dc = GetDC(message);
    HGDIOBJ kept =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(message, WM_GETFONT, 0, 0)));
    const std::string shown = TextOf(message);
    DrawTextA(dc, shown.c_str(), -1, &broken,
              DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS);
    DrawTextA(dc, shown.c_str(), -1, &whole, DT_CALCRECT | DT_CENTER | DT_EXPANDTABS);
    SelectObject(dc, kept);
    ReleaseDC(message, dc);
    EXPECT_EQ(broken.bottom, whole.bottom) << "the message on one line per line, in " << Show(m);

    if (iconControl != nullptr) {
        const RECT i = RectIn(d, iconControl);
        EXPECT_TRUE(Inside(i, client)) << "the icon " << Show(i) << " in " << Show(client);
        EXPECT_LE(i.right, m.left) << "the icon " << Show(i) << " left of the message " << Show(m);
        EXPECT_LE(i.bottom, first.top) << "the icon " << Show(i) << " above the buttons";
        EXPECT_EQ(i.right - i.left, GetSystemMetrics(SM_CXICON)) << "the icon " << Show(i);
        EXPECT_EQ(i.bottom - i.top, GetSystemMetrics(SM_CYICON)) << "the icon " << Show(i);
    }
}

// The question dialog as the user sees it: controls, texts, styles and rectangles.
void CheckQuestionDialog(HWND d) {
    const std::string message = "Do you want to save the changes to report.txt?";
    EXPECT_EQ(ClassOf(d), "#32770");
    EXPECT_EQ(TextOf(d), kTitle);
    struct Expected {
        int id;
        const char* className;
        LONG style;
        std::string text;
    } expected[] = {
        {12, "Static", 0x50000001, message}, {10, "Static", 0x50000003, ""},
        {1, "Button", 0x50010001, "Yes"},    {14, "Button", 0x50010000, "No"},
        {2, "Button", 0x50010000, "Cancel"},
    };
    // The controls in template order (the z-order the dialog manager gives them).
    std::vector<HWND> controls;
    for (HWND c = GetWindow(d, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        controls.push_back(c);
    }
    ASSERT_EQ(controls.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(GetDlgCtrlID(controls[i]), expected[i].id) << i;
        EXPECT_STRCASEEQ(ClassOf(controls[i]).c_str(), expected[i].className) << i;
        EXPECT_EQ(GetWindowLongA(controls[i], GWL_STYLE), expected[i].style) << i;
        if (expected[i].id != 10) {
            EXPECT_EQ(TextOf(controls[i]), expected[i].text) << i;
        }
    }
    EXPECT_EQ(reinterpret_cast<HICON>(SendDlgItemMessageA(d, 10, STM_GETICON, 0, 0)),
              LoadIconA(nullptr, IDI_QUESTION));

    CheckLayout(d, {"Yes", "No", "Cancel"}, true);
}

// ---- the world of the test -----------------------------------------------------------

// Top-level windows of the test, as a host has them, and every top-level window of the
// process with whether it takes input.
struct HostWindows {
    HWND first, second;
    HostWindows() {
        first = CreateWindowExA(0, "STATIC", "qvtest host 1", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, nullptr, nullptr);
        second = CreateWindowExA(0, "STATIC", "qvtest host 2", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    }
    ~HostWindows() {
        DestroyWindow(first);
        DestroyWindow(second);
    }
    static std::map<HWND, bool> ProcessWindows() { return qvtest::ProcessWindows(); }
};

// Busy blocks of the runtime heap, which AllocMemory takes from.
size_t HeapBlocks() {
    auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
    size_t blocks = 0;
    PROCESS_HEAP_ENTRY entry = {};
    HeapLock(heap);
    while (HeapWalk(heap, &entry)) {
        if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
            ++blocks;
        }
    }
    HeapUnlock(heap);
    return blocks;
}

std::string BuildFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string exe = path;
    std::string bin = exe.substr(0, exe.find_last_of("\\/"));
    return bin.substr(0, bin.find_last_of("\\/"));
}

// A PNG of a window as the screen shows it.
bool SaveScreenshot(HWND window, const std::string& path) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // From the screen: PrintWindow under Wine paints the background alone.
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    std::vector<uint8_t> rgb;
    const auto* p = static_cast<const uint8_t*>(bits);
    for (int i = 0; i < w * h; ++i) {
        rgb.push_back(p[4 * i + 2]);
        rgb.push_back(p[4 * i + 1]);
        rgb.push_back(p[4 * i]);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return qvtest::WritePng(path, static_cast<uint32_t>(w), static_cast<uint32_t>(h), rgb);
}

// ---- the tests -------------------------------------------------------------------------

TEST(SimpleDialogWin32, AQuestionDialogLaidOutAndPressed) {
    struct Case {
        const char* name;
        bool escape;
        int id;
        int result;
    } cases[] = {
        {"Yes", false, 1, 1},
        {"No", false, 14, 2},
        {"Cancel", false, 2, -1},
        {"Escape", true, 0, -1},
    };
    bool first = true;
    for (const Case& c : cases) {
        HostWindows host;
        std::map<HWND, bool> before = HostWindows::ProcessWindows();
        DialogDriver driver;
        bool checked = false;
        driver.Then(kTitle, [&](HWND d) {
            EXPECT_FALSE(IsWindowEnabled(host.first)) << c.name;
            EXPECT_FALSE(IsWindowEnabled(host.second)) << c.name;
            EXPECT_TRUE(IsWindowEnabled(d));
            if (first) {
                CheckQuestionDialog(d);
                std::string folder = BuildFolder() + "\\screenshots";
                CreateDirectoryA(folder.c_str(), nullptr);
                EXPECT_TRUE(SaveScreenshot(d, folder + "\\simple_dialog.png"));
            }
            checked = true;
            if (c.escape) {
                DialogDriver::Escape(d);
            } else {
                DialogDriver::Click(d, c.id);
            }
        });
        EXPECT_EQ(SimpleDialog(nullptr, MB_ICONQUESTION, kQuestion, "report.txt"), c.result)
            << c.name;
        EXPECT_TRUE(checked) << c.name;
        EXPECT_EQ(driver.FallbackEnds(), 0) << c.name;
        EXPECT_TRUE(IsWindowEnabled(host.first)) << c.name;
        EXPECT_TRUE(IsWindowEnabled(host.second)) << c.name;
        EXPECT_EQ(HostWindows::ProcessWindows(), before) << c.name;
        first = false;
    }
}

// A message dialog titled "Shape" shown with this style and text, its layout checked,
// then ended with the Escape key.
struct Shape {
    qv_ulong style;
    const char* text;
    std::vector<std::string> labels;
};

void ShowAndCheck(const Shape& c) {
    DialogDriver driver;
    bool checked = false;
    driver.Then("Shape", [&](HWND d) {
        CheckLayout(d, c.labels, c.style != SimpleDialogIconNone);
        checked = true;
        DialogDriver::Escape(d);
    });
    EXPECT_EQ(SimpleDialog(nullptr, c.style, "%s", c.text), -1) << c.text;
    EXPECT_TRUE(checked) << c.text;
    EXPECT_EQ(driver.FallbackEnds(), 0) << c.text;
}

// The layout's other shapes: several lines (an empty one and a last line break among
// them), a row of buttons wider than the message, a long label, with and without icons;
// and a message and a label that the system font, which barely grows with the resolution,
// measured too narrow at 144 dots per inch.
TEST(SimpleDialogWin32, EveryShapeLaidOutToWhatThePlatformMeasures) {
    const Shape shapes[] = {
        {SimpleDialogIconExclamation,
         "Shape\bFirst line\n\nthe third, after an empty one\n\b*Go\b~Stop",
         {"Go", "Stop"}},
        {SimpleDialogIconNone,
         "Shape\bHi\b*One\bTwo\bThree\bFour\bFive\bSix",
         {"One", "Two", "Three", "Four", "Five", "Six"}},
        {SimpleDialogIconAsterisk,
         "Shape\bShort\bNo\b*A label much longer than the others",
         {"No", "A label much longer than the others"}},
        {SimpleDialogIconNone, "Shape\bA message of one line, and long enough\bOK", {"OK"}},
        {SimpleDialogIconNone,
         "Shape\bA single line of ordinary length\b*Save\bDon't Save\b~Cancel",
         {"Save", "Don't Save", "Cancel"}},
    };
    for (const Shape& shape : shapes) {
        ShowAndCheck(shape);
    }
}

// A dialog whose text and button need less than the platform lets a window with a
// caption be (SM_CXMIN): the platform would widen it after the layout centred the width
// it asked for, leaving the dialog and its button off centre.
TEST(SimpleDialogWin32, ANarrowDialogCentredAsWell) {
    ShowAndCheck({SimpleDialogIconNone, "Shape\bA message\nover two lines\bOK", {"OK"}});
}

// The run is at the resolution the tooling asked for (QV_WINE_DPI), so that the run at 144
// cannot pass at 96 unnoticed.
TEST(SimpleDialogWin32, AtTheResolutionAsked) {
    const char* asked = std::getenv("QV_WINE_DPI");
    if (asked == nullptr) {
        GTEST_SKIP() << "not run by tools/wine-session: no resolution was asked for";
    }
    HDC screen = GetDC(nullptr);
    const int x = GetDeviceCaps(screen, LOGPIXELSX), y = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(x, std::atoi(asked));
    EXPECT_EQ(y, std::atoi(asked));
}

// What the dialog procedure and the host windows are sent, in order, as the thread's
// WH_CALLWNDPROC hook sees it.
struct Sent {
    std::string who; // "dialog" or "host"
    UINT message;
    WPARAM wParam;
    bool operator==(const Sent& o) const {
        return who == o.who && message == o.message && wParam == o.wParam;
    }
};
std::ostream& operator<<(std::ostream& os, const Sent& s) {
    return os << s.who << " 0x" << std::hex << s.message << "(" << s.wParam << ")" << std::dec;
}
std::vector<Sent> gSent;
HWND gHosts[2];

LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION) {
        bool host = m->hwnd == gHosts[0] || m->hwnd == gHosts[1];
        bool dialog = ClassOf(m->hwnd) == "#32770" && TextOf(m->hwnd) == "Sequence";
        if (host && m->message == WM_ENABLE) {
            gSent.push_back({"host", m->message, m->wParam});
        } else if (dialog &&
                   (m->message == WM_INITDIALOG || m->message == WM_COMMAND ||
                    m->message == WM_DESTROY || (m->message == WM_SHOWWINDOW && m->wParam != 0))) {
            gSent.push_back({"dialog", m->message, m->message == WM_COMMAND ? m->wParam : 0});
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(SimpleDialogWin32, TheWindowsAreEnabledBeforeTheDialogGoes) {
    HostWindows host;
    gHosts[0] = host.first;
    gHosts[1] = host.second;
    gSent.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    DialogDriver driver;
    driver.Then("Sequence", [](HWND d) { DialogDriver::Click(d, 14); });
    // The title is set at WM_INITDIALOG: until then the hook cannot tell the dialog.
    EXPECT_EQ(SimpleDialog(nullptr, 0, "Sequence\bWhich one?\b*One\bTwo"), 2);
    UnhookWindowsHookEx(hook);
    std::vector<Sent> expected = {
        {"dialog", WM_SHOWWINDOW, 0}, // laid out, then the others disabled
        {"host", WM_ENABLE, 0},
        {"host", WM_ENABLE, 0},
        {"dialog", WM_COMMAND, MAKEWPARAM(14, BN_CLICKED)},
        {"host", WM_ENABLE, 1}, // enabled before the dialog ends, not when it is gone
        {"host", WM_ENABLE, 1},
        {"dialog", WM_DESTROY, 0},
    };
    EXPECT_EQ(gSent, expected);
    EXPECT_EQ(driver.FallbackEnds(), 0);
}

TEST(SimpleDialogWin32, TheOwnerAndTheOtherWindowsComeBack) {
    HostWindows host;
    std::map<HWND, bool> before = HostWindows::ProcessWindows();
    DialogDriver driver;
    driver.Then("Owned", [&](HWND d) {
        EXPECT_EQ(GetWindow(d, GW_OWNER), host.first);
        EXPECT_FALSE(IsWindowEnabled(host.first));
        EXPECT_FALSE(IsWindowEnabled(host.second));
        DialogDriver::Click(d, 13);
    });
    EXPECT_EQ(SimpleDialog(host.first, 0, "Owned\bA message\nover two lines\bOK"), 1);
    EXPECT_EQ(driver.FallbackEnds(), 0);
    EXPECT_EQ(HostWindows::ProcessWindows(), before);
}

// Stands in for a periodical: a plain thread timer whose procedure opens a second
// message dialog while the first one is shown.
int gInnerResult = 0;
// Opens a second message dialog from inside the first one's modal loop, as a host's
// periodical may; it stops itself first so that later ticks do not open a third.
class SecondDialogOpener : public XPPeriodical {
public:
    void DoPeriodicTask() override {
        StopRepeating();
        gInnerResult =
            SimpleDialog(nullptr, MB_ICONEXCLAMATION, "Inner\bA second dialog\b*Yes\bNo");
    }
};

TEST(SimpleDialogWin32, ASecondDialogFromAPeriodicalWhileTheFirstIsShown) {
    HostWindows host;
    SecondDialogOpener opener;
    std::map<HWND, bool> before = HostWindows::ProcessWindows();
    gInnerResult = 0;
    HWND outer = nullptr;
    DialogDriver driver;
    driver
        .Then("Outer",
              [&](HWND d) {
                  outer = d;
                  EXPECT_TRUE(opener.StartRepeating(0.03));
              })
        .Then("Inner",
              [&](HWND d) {
                  EXPECT_FALSE(IsWindowEnabled(outer)) << "the inner dialog disabled the outer";
                  EXPECT_FALSE(IsWindowEnabled(host.first));
                  DialogDriver::Click(d, 14);
              })
        .Then("Outer", [&](HWND d) {
            EXPECT_EQ(gInnerResult, 2) << "the inner dialog has returned";
            EXPECT_FALSE(IsWindowEnabled(host.first)) << "still disabled by the outer";
            DialogDriver::Click(d, 1);
        });
    EXPECT_EQ(SimpleDialog(nullptr, 0, "Outer\bThe first dialog\b*OK\bNo"), 1);
    EXPECT_EQ(gInnerResult, 2);
    EXPECT_FALSE(opener.IsInList());
    EXPECT_EQ(driver.StepsLeft(), 0u);
    EXPECT_EQ(driver.FallbackEnds(), 0);
    EXPECT_EQ(HostWindows::ProcessWindows(), before);
}

// Runs gOpen once, from the first call of a periodical's task or of a thread timer's
// procedure.
std::function<void()> gOpen;
void OpenOnce() {
    std::function<void()> open = std::move(gOpen);
    gOpen = nullptr;
    if (open) {
        open();
    }
}
class OpensOnce : public XPPeriodical {
public:
    void DoPeriodicTask() override {
        StopRepeating();
        OpenOnce();
    }
};
void CALLBACK OpenFromTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    OpenOnce();
}

// A tick due before the first dialog starts runs in its modal loop after WM_INITDIALOG and
// before the loop first shows it: a dialog opened and ended there leaves the first one to
// be laid out and to disable the other windows on its own first showing.
TEST(SimpleDialogWin32, ADialogOpenedAndEndedBeforeTheFirstIsShown) {
    const bool fromPeriodical[] = {true, false};
    for (bool periodical : fromPeriodical) {
        SCOPED_TRACE(periodical ? "from a periodical" : "from a thread timer");
        HostWindows host;
        std::map<HWND, bool> before = HostWindows::ProcessWindows();
        bool firstWaiting = false;
        int second = 0;
        gOpen = [&] {
            HWND first = FindWindowA("#32770", "First");
            firstWaiting = first != nullptr && !IsWindowVisible(first);
            second = SimpleDialog(nullptr, 0, "Meanwhile\bA dialog of its own\bOK");
        };
        DialogDriver driver;
        driver
            .Then("Meanwhile",
                  [&](HWND d) {
                      CheckLayout(d, {"OK"}, false);
                      DialogDriver::Click(d, 13);
                  })
            .Then("First", [&](HWND d) {
                EXPECT_EQ(second, 1) << "the other dialog has returned";
                EXPECT_FALSE(IsWindowEnabled(host.first));
                EXPECT_FALSE(IsWindowEnabled(host.second));
                CheckLayout(d, {"OK"}, false);
                DialogDriver::Click(d, 13);
            });
        OpensOnce opener;
        if (periodical) {
            ASSERT_TRUE(opener.StartRepeating(0.005));
        } else {
            ASSERT_NE(SetTimer(nullptr, 0, 5, &OpenFromTimer), 0u);
        }
        Sleep(50); // the opener is due when the first dialog's loop starts
        EXPECT_EQ(SimpleDialog(nullptr, 0, "First\bThe first dialog, shown after another\bOK"), 1);
        EXPECT_TRUE(firstWaiting) << "the other dialog ran before the first was shown";
        EXPECT_EQ(driver.StepsLeft(), 0u);
        EXPECT_EQ(driver.FallbackEnds(), 0);
        EXPECT_EQ(HostWindows::ProcessWindows(), before) << "every window enabled again";
    }
}

TEST(SimpleDialogWin32, FailuresBeforeTheDialogRuns) {
    HostWindows host;
    std::map<HWND, bool> before = HostWindows::ProcessWindows();
    SetLastError(0xdeadbeef);
    EXPECT_EQ(SimpleDialog(nullptr, MB_ICONQUESTION, "Title\bMessage only"), 0);
    EXPECT_EQ(GetLastError(), 0xdeadbeefu) << "fewer than three fields";

    // An owner that is no window: the platform's own answer, unchanged.
    auto bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF1230));
    ASSERT_FALSE(IsWindow(bogus));
    alignas(4) unsigned short block[64] = {};
    WriteDialogTemplate(block, DS_MODALFRAME, 0, 0, 0, 50, 20, L"x", 0, nullptr);
    INT_PTR platform = DialogBoxIndirectParamA(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(block), bogus,
        [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    DWORD platformError = GetLastError();
    EXPECT_EQ(SimpleDialog(bogus, 0, "T\bM\bOK"), platform);
    EXPECT_EQ(GetLastError(), platformError);
    EXPECT_EQ(HostWindows::ProcessWindows(), before);
}

TEST(SimpleDialogWin32, NothingLeftAllocatedOnAnyPath) {
    auto everyPath = [] {
        {
            DialogDriver driver;
            driver.Then(kTitle, [](HWND d) { DialogDriver::Click(d, 1); });
            SimpleDialog(nullptr, MB_ICONQUESTION, kQuestion, "x");
        }
        {
            DialogDriver driver;
            driver.Then(kTitle, [](HWND d) { DialogDriver::Escape(d); });
            SimpleDialog(nullptr, 0, kQuestion, "x");
        }
        SimpleDialog(nullptr, 0, "Too\bfew");
        SimpleDialog(reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF1230)), 0, "T\bM\bOK");
    };
    everyPath(); // the runtime's and the test's own first-use allocations
    size_t blocks = HeapBlocks();
    for (int i = 0; i < 3; ++i) {
        everyPath();
    }
    EXPECT_EQ(HeapBlocks(), blocks);
}

} // namespace
