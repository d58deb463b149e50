// The simulated platform's own promises, which every other native test leans on: faults
// name operations that exist and are never dropped, the outstanding resources are one
// list, a handle of one kind names nothing of another, and one disk serves every file
// operation.
#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using sim::Op;
using sim::Resource;

TEST(SimulatedFaults, EveryOperationHasItsOwnName) {
    std::set<std::string> names;
    for (int i = 0; i < sim::kOpCount; ++i) {
        const auto op = static_cast<Op>(i);
        const std::string name = sim::NameOf(op);
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_EQ(sim::OpNamed(name), op) << name;
    }
    EXPECT_STREQ(sim::NameOf(Op::GlobalAlloc), "GlobalAlloc");
    EXPECT_STREQ(sim::NameOf(Op::_vsnprintf), "_vsnprintf");
}

TEST(SimulatedFaults, AnUnknownTargetIsAnError) {
    // A misspelt operation does not compile (Op::GlobalAloc); what is left is a value
    // made by a cast, an unknown name, and a call that can never come.
    const auto none = static_cast<Op>(sim::kOpCount);
    EXPECT_THROW(sim::FailCall(none), std::invalid_argument);
    EXPECT_THROW(sim::FailCall(static_cast<Op>(-1)), std::invalid_argument);
    EXPECT_THROW(sim::NameOf(none), std::invalid_argument);
    EXPECT_THROW(sim::FallibleCalls(none), std::invalid_argument);
    EXPECT_THROW(sim::FailCall(Op::GlobalAlloc, 0), std::invalid_argument);
    EXPECT_THROW(sim::FailAnyCall(0), std::invalid_argument);
    EXPECT_EQ(sim::OpNamed("GlobalAloc"), std::nullopt);
    EXPECT_EQ(sim::OpNamed("globalalloc"), std::nullopt) << "names are exact";
    EXPECT_TRUE(sim::UnfiredFaults().empty()) << "nothing was armed by the errors";
}

TEST(SimulatedFaults, AFaultTheRunNeverMeetsIsReported) {
    sim::FailCall(Op::GlobalAlloc, 2);
    sim::FailCall(Op::FindFirstFileA);
    sys::FindData data;
    EXPECT_EQ(sys::FindFirstFileA("C:\\nothing", &data), sys::InvalidSearchHandle());
    EXPECT_EQ(sim::FaultsFired(), 1u);
    EXPECT_EQ(sim::LastFailedCall(), Op::FindFirstFileA);
    ASSERT_EQ(sim::UnfiredFaults().size(), 1u);
    EXPECT_EQ(sim::UnfiredFaults()[0].op, Op::GlobalAlloc);
    EXPECT_EQ(sim::UnfiredFaults()[0].callsToGo, 2u);
    EXPECT_EQ(sim::FallibleCalls(Op::GlobalAlloc), 0u);
    sim::ClearFaults();
    EXPECT_TRUE(sim::UnfiredFaults().empty());
    EXPECT_EQ(sim::LastFailedCall(), std::nullopt);
}

TEST(SimulatedFaults, NoRuleIsDropped) {
    // Forty rules, each for one call of the next forty: every one of them fires.
    for (unsigned n = 1; n <= 40; ++n) {
        sim::FailCall(Op::malloc, n);
    }
    for (unsigned n = 1; n <= 40; ++n) {
        EXPECT_EQ(sys::crt_malloc(8), nullptr) << n;
    }
    void* block = sys::crt_malloc(8);
    EXPECT_NE(block, nullptr) << "the 41st call";
    sys::crt_free(block);
    EXPECT_EQ(sim::FaultsFired(), 40u);
    EXPECT_EQ(sim::FallibleCalls(Op::malloc), 41u);
    EXPECT_TRUE(sim::UnfiredFaults().empty());

    // A persistent rule fires on every call from its first on, and is then no longer
    // waiting to fire.
    sim::ClearFaults();
    sim::FailCall(Op::GlobalSize, 2, true);
    HGLOBAL b = sys::GlobalAlloc(sys::kGmemMoveable, 4);
    EXPECT_EQ(sys::GlobalSize(b), 4u);
    EXPECT_EQ(sys::GlobalSize(b), 0u);
    EXPECT_EQ(sys::GlobalSize(b), 0u);
    EXPECT_TRUE(sim::UnfiredFaults().empty());
    EXPECT_EQ(sys::GlobalFree(b), nullptr);
}

TEST(SimulatedResources, OneListOfKindsWithNames) {
    sim::Resources a;
    EXPECT_EQ(sim::Describe(a), "nothing");
    a[Resource::GlobalBlocks] = 1;
    a[Resource::Windows] = 2;
    EXPECT_EQ(sim::Describe(a), "GlobalBlocks 1, Windows 2");
    sim::Resources b;
    b[Resource::Windows] = 3;
    b[Resource::HeapBlocks] = -1;
    const sim::Resources sum = a + b;
    EXPECT_EQ(sum[Resource::Windows], 5);
    EXPECT_EQ(sum[Resource::HeapBlocks], -1);
    EXPECT_EQ(sum[Resource::GlobalBlocks], 1);
    EXPECT_NE(a, sum);
    b[Resource::Windows] = 0;
    b[Resource::HeapBlocks] = 0;
    EXPECT_EQ(a + b, a);
    for (int i = 0; i < sim::kResourceKinds; ++i) {
        EXPECT_STRNE(sim::NameOf(static_cast<Resource>(i)), "") << i;
    }
    EXPECT_THROW(a[static_cast<Resource>(sim::kResourceKinds)], std::out_of_range);
    EXPECT_THROW(sim::NameOf(static_cast<Resource>(sim::kResourceKinds)), std::invalid_argument);
}

TEST(SimulatedHandles, AHandleOfOneKindNamesNothingOfAnother) {
    HWND window = sim::CreateWindow({});
    HGLOBAL block = sys::GlobalAlloc(sys::kGmemMoveable, 16);
    sys::HDC dc = sys::CreateCompatibleDC(nullptr);
    sys::HBITMAP bitmap = sys::CreateCompatibleBitmap(dc, 2, 2);
    sys::FileHandle file = sys::CreateFileA("f", sys::kGenericWrite, sys::kCreateAlways);
    ASSERT_TRUE(window != nullptr && block != nullptr && dc != nullptr && bitmap != nullptr &&
                file != sys::InvalidFile());

    for (void* other :
         {static_cast<void*>(block), static_cast<void*>(dc), static_cast<void*>(bitmap), file}) {
        EXPECT_FALSE(sys::IsWindow(reinterpret_cast<HWND>(other)));
    }
    EXPECT_EQ(sys::GlobalSize(reinterpret_cast<HGLOBAL>(window)), 0u);
    EXPECT_EQ(sys::GlobalSize(reinterpret_cast<HGLOBAL>(bitmap)), 0u);
    EXPECT_EQ(sys::GetDeviceCaps(reinterpret_cast<sys::HDC>(bitmap), sys::kBitsPixel), 0);
    EXPECT_FALSE(sys::DeleteObject(dc));
    EXPECT_FALSE(sys::CloseHandle(block));

    // Released, a handle names nothing, and its number is not given again.
    EXPECT_TRUE(sys::CloseHandle(file));
    EXPECT_FALSE(sys::CloseHandle(file));
    EXPECT_EQ(sys::GlobalFree(block), nullptr);
    EXPECT_EQ(sys::GlobalFree(block), block);
    EXPECT_NE(sys::GlobalAlloc(sys::kGmemMoveable, 16), block);
    sim::DestroyWindow(window);
    EXPECT_FALSE(sys::IsWindow(window));
    EXPECT_NE(sim::CreateWindow({}), window);
}

// One disk: a file there for the search is the one CreateFileA opens, and empties.
TEST(SimulatedDisk, AFileAddedForTheSearchIsTheOneThatIsWritten) {
    sim::AddFile("C:\\Data\\Old.TXT", 1000);
    sim::AddDirectory("C:\\Data\\Sub");
    sys::FileHandle file =
        sys::CreateFileA("c:\\data\\old.txt", sys::kGenericWrite, sys::kCreateAlways);
    ASSERT_NE(file, sys::InvalidFile());
    uint32_t written = 0;
    ASSERT_TRUE(sys::WriteFile(file, "abc", 3, &written));
    EXPECT_TRUE(sys::CloseHandle(file));
    EXPECT_EQ(sim::DiskFile("C:\\DATA\\OLD.txt"), (std::vector<uint8_t>{'a', 'b', 'c'}));
    sys::FindData data;
    sys::SearchHandle search = sys::FindFirstFileA("C:\\Data\\old.txt", &data);
    ASSERT_NE(search, sys::InvalidSearchHandle());
    EXPECT_TRUE(sys::FindClose(search));
    EXPECT_STREQ(data.cFileName, "Old.TXT") << "the name as first written";
    EXPECT_EQ(data.nFileSizeLow, 3u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);

    // A directory is not a file to write.
    sys::SetLastError(0);
    EXPECT_EQ(sys::CreateFileA("C:\\Data\\Sub", sys::kGenericWrite, sys::kCreateAlways),
              sys::InvalidFile());
    EXPECT_EQ(sys::GetLastError(), sys::kErrorAccessDenied);
    EXPECT_FALSE(sim::DiskFile("C:\\Data\\Sub").has_value());
    EXPECT_EQ(sim::Outstanding()[sim::Resource::FindHandles], 0);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::OpenFiles], 0);
}

intptr_t QV_CALLBACK IgnoringProc(HWND, uint32_t, uintptr_t, intptr_t) {
    return 0;
}

// The dialog manager reads templates with the tests' reader: a resource identifier for a
// text is kept as "#<n>", an atom as its class, and the extended form is refused.
TEST(SimulatedDialogManager, ReadsWhatTheReaderReadsAndRefusesTheRest) {
    alignas(4) const uint16_t plain[] = {
        0,      0,
        0,      0,
        1,      10,
        20,     30,
        40,     0,
        0,      'T',
        0, // the dialog: 1 control, no font
        0, // to the control's 4-byte boundary
        0,      0x5000,
        0,      0,
        1,      2,
        3,      4,
        9, // WS_CHILD | WS_VISIBLE, id 9
        0xFFFF, sys::kStaticClassAtom,
        0xFFFF, 7,
        0, // class, text, creation data
    };
    EXPECT_EQ(sys::DialogBoxIndirectParamA(nullptr, plain, nullptr, &IgnoringProc, 0),
              sim::kScriptRanOut);
    ASSERT_EQ(sim::DialogRuns().size(), 1u);
    const sim::DialogRun& run = sim::DialogRuns()[0];
    EXPECT_EQ(run.title, "T");
    EXPECT_EQ(run.cx, 30);
    ASSERT_EQ(run.items.size(), 1u);
    EXPECT_EQ(run.items[0].className, "Static");
    EXPECT_EQ(run.items[0].text, "#7");
    EXPECT_EQ(run.items[0].style, sys::kWsChild | sys::kWsVisible);
    EXPECT_EQ(run.items[0].id, 9);

    alignas(4) const uint16_t extended[] = {1, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    sys::SetLastError(0);
    EXPECT_EQ(sys::DialogBoxIndirectParamA(nullptr, extended, nullptr, &IgnoringProc, 0), -1);
    EXPECT_EQ(sys::GetLastError(), sys::kErrorResourceDataNotFound);
    EXPECT_EQ(sim::DialogRuns().size(), 1u);
    EXPECT_EQ(sim::Outstanding()[Resource::Windows], 0);
}

// What a dialog procedure found at WM_INITDIALOG.
struct FontsSeen {
    sys::HFONT dialog, control;
    sys::TextExtent own, inFont;
} gFontsSeen;

intptr_t QV_CALLBACK FontProbingProc(HWND window, uint32_t message, uintptr_t, intptr_t) {
    if (message == sys::kWmInitDialog) {
        FontsSeen& s = gFontsSeen;
        s.dialog = reinterpret_cast<sys::HFONT>(sys::SendMessageA(window, sys::kWmGetFont, 0, 0));
        s.control = reinterpret_cast<sys::HFONT>(
            sys::SendMessageA(sys::GetDlgItem(window, 9), sys::kWmGetFont, 0, 0));
        sys::HDC dc = sys::GetDC(window);
        sys::GetTextExtentPointA(dc, "ab", 2, &s.own);
        sys::SelectObject(dc, s.dialog);
        sys::GetTextExtentPointA(dc, "ab", 2, &s.inFont);
        sys::ReleaseDC(window, dc); // with the dialog's font still in it
    }
    return 0;
}

// A template with DS_SETFONT gets a font of its typeface and size, which the dialog and its
// controls answer WM_GETFONT with and which is deleted with the dialog; one without gets
// none. A context given back with a font of someone else's in it is counted.
TEST(SimulatedDialogManager, ADialogsFontFromItsTemplate) {
    alignas(4) const uint16_t withFont[] = {
        sys::kDsSetFont,
        0,
        0,
        0,
        1,
        10,
        20,
        30,
        40,
        0,
        0,
        'T',
        0,
        8,
        'F',
        0, // the dialog
        0,
        0x5000,
        0,
        0,
        1,
        2,
        3,
        4,
        9,
        0xFFFF,
        sys::kStaticClassAtom,
        0,
        0, // a control
    };
    alignas(4) const uint16_t withoutFont[] = {
        0, 0, 0,      0, 1, 10, 20, 30, 40, 0, 0,      'T',
        0, // the dialog
        0, 0, 0x5000, 0, 0, 1,  2,  3,  4,  9, 0xFFFF, sys::kStaticClassAtom,
        0, 0, // a control
    };
    sim::SetFontMetrics("f", 8, 3, 9);
    const sim::Resources before = sim::Outstanding();

    gFontsSeen = {};
    EXPECT_EQ(sys::DialogBoxIndirectParamA(nullptr, withFont, nullptr, &FontProbingProc, 0),
              sim::kScriptRanOut);
    EXPECT_NE(gFontsSeen.dialog, nullptr);
    EXPECT_EQ(gFontsSeen.control, gFontsSeen.dialog);
    EXPECT_EQ(gFontsSeen.own.cx, 14) << "a context starts with the system font";
    EXPECT_EQ(gFontsSeen.inFont.cx, 6) << "the typeface and size's metrics";
    EXPECT_EQ(gFontsSeen.inFont.cy, 9);
    const sim::DialogRun& run = sim::DialogRuns().at(0);
    ASSERT_FALSE(run.calls.empty());
    EXPECT_EQ(run.calls[0].message, sys::kWmSetFont);
    EXPECT_EQ(run.calls[0].wParam, reinterpret_cast<uintptr_t>(gFontsSeen.dialog));
    EXPECT_EQ(sim::DcsLeftWithForeignFont(), 1);
    EXPECT_EQ(sim::Outstanding(), before) << "the font went with the dialog";

    gFontsSeen = {};
    EXPECT_EQ(sys::DialogBoxIndirectParamA(nullptr, withoutFont, nullptr, &FontProbingProc, 0),
              sim::kScriptRanOut);
    EXPECT_EQ(gFontsSeen.dialog, nullptr);
    EXPECT_EQ(gFontsSeen.control, nullptr);
    EXPECT_EQ(sim::DialogRuns().at(1).calls.at(0).message, sys::kWmInitDialog);
    EXPECT_EQ(sim::Outstanding(), before);
}

// A mirrored window's client x runs leftward from the client area's right edge.
TEST(SimulatedWindows, AMirroredWindowConvertsClientPointsFromItsRightEdge) {
    sim::WindowSpec spec;
    spec.client = {0, 0, 300, 200};
    spec.clientOrigin = {100, 50};
    const HWND plain = sim::CreateWindow(spec);
    spec.mirrored = true;
    const HWND mirrored = sim::CreateWindow(spec);
    struct Case {
        HWND window;
        sys::Point client, screen;
    } cases[] = {
        {plain, {0, 0}, {100, 50}},     {plain, {300, 200}, {400, 250}},
        {mirrored, {0, 0}, {400, 50}},  {mirrored, {300, 200}, {100, 250}},
        {mirrored, {10, 5}, {390, 55}},
    };
    for (const Case& c : cases) {
        sys::Point p = c.client;
        ASSERT_TRUE(sys::ClientToScreen(c.window, &p));
        EXPECT_EQ(p.x, c.screen.x) << c.client.x << "," << c.client.y;
        EXPECT_EQ(p.y, c.screen.y) << c.client.x << "," << c.client.y;
    }
}

} // namespace
