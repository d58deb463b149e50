#include "dialogs/dialog_layout.h"
#include "dialogs/simple_dialog.h"
#include <qvsim/sim.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

// Found by argument-dependent lookup, as GoogleTest needs them.
namespace qv::dialogs {
bool operator==(const Placement& a, const Placement& b) {
    return a.x == b.x && a.y == b.y && a.cx == b.cx && a.cy == b.cy;
}
std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << "(" << p.x << ", " << p.y << ") " << p.cx << " x " << p.cy;
}
} // namespace qv::dialogs

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using qv::dialogs::ButtonPlacement;
using qv::dialogs::DialogLayout;
using qv::dialogs::LayoutDialog;
using qv::dialogs::LayoutInputs;
using qv::dialogs::Placement;
using qv::dialogs::SpreadPosition;

TEST(DialogLayout, WorkedExamples) {
    struct Case {
        const char* name;
        // Filled by position, so the order of the fields in LayoutInputs matters here: a field
        // inserted there would silently shift the numbers of all these rows.
        LayoutInputs in;
        // Traced for the first row: a button is 40 + 9 = 49 wide, so rowW is 3 * 49 + 4 * 15 =
        // 207. clientW is twice the icon's 32 plus the larger of 180 + 18 and 207, which makes
        // 271. contentH is the taller of icon and message, 32, and clientH adds 59 to it.
        int contentH, rowW, clientW, clientH, buttonY;
        // The dialog is centred with the halves truncated: (1024 - 277) / 2 gives 373. The icon is
        // centred on the message's height: beside a message 200 high, its y is 5 + (200 - 32) / 2
        // = 89.
        Placement dialog, icon, message;
        // In the first row the buttons spread over 271 - 15 = 256 and start at 15 / 2 = 7, so the
        // offsets 0, 103 and 207 become x = 7, 110 and 214.
        std::vector<Placement> buttons;
    } cases[] = {
        {"icon, three buttons",
         {32, 32, 1024, 705, 6, 25, 180, 16, 40, 16, 18, 10, 9, 10, 15, 23, 3, 112, 27},
         32,
         207,
         271,
         91,
         59,
         {373, 294, 277, 116},
         {16, 5, 32, 32},
         {73, 5, 189, 32},
         {{7, 59, 49, 26}, {110, 59, 49, 26}, {214, 59, 49, 26}}},
        {"no icon, two lines, one button",
         {0, 0, 1024, 705, 6, 25, 180, 32, 16, 16, 18, 10, 9, 10, 15, 23, 1, 112, 27},
         32,
         55,
         198,
         91,
         59,
         {410, 294, 204, 116},
         {0, 5, 0, 0},
         {9, 5, 180, 32},
         {{86, 59, 25, 26}}},
        {"the button row sets the width",
         {0, 0, 1024, 705, 6, 25, 20, 16, 40, 16, 18, 10, 9, 10, 15, 23, 3, 112, 27},
         16,
         207,
         207,
         75,
         43,
         {405, 302, 213, 100},
         {0, 5, 0, 0},
         {9, 5, 207 - 18, 16},
         {{7, 43, 49, 26}, {78, 43, 49, 26}, {150, 43, 49, 26}}},
        {"larger than the screen: a negative position",
         {32, 32, 300, 100, 6, 25, 400, 200, 40, 16, 18, 10, 9, 10, 15, 23, 2, 112, 27},
         200,
         143,
         482,
         259,
         227,
         {-94, -92, 488, 284},
         {16, 89, 32, 32},
         {73, 5, 400, 200},
         {{7, 227, 49, 26}, {425, 227, 49, 26}}},
        // The platform makes no captioned window smaller than minW x minH: one that would
        // be is laid out at that size, centred and with its controls placed for it.
        {"narrower than the smallest window",
         {0, 0, 1024, 705, 6, 25, 60, 32, 16, 16, 18, 10, 9, 10, 15, 23, 1, 112, 27},
         32,
         55,
         106,
         91,
         59,
         {456, 294, 112, 116},
         {0, 5, 0, 0},
         {9, 5, 88, 32},
         {{40, 59, 25, 26}}},
        {"lower than the smallest window",
         {0, 0, 1024, 705, 6, 25, 60, 32, 16, 16, 18, 10, 9, 10, 15, 23, 1, 112, 150},
         32,
         55,
         106,
         125,
         93,
         {456, 277, 112, 150},
         {0, 5, 0, 0},
         {9, 5, 88, 32},
         {{40, 93, 25, 26}}},
        {"exactly the smallest window: as it is",
         {0, 0, 1024, 705, 6, 25, 60, 32, 16, 16, 18, 10, 9, 10, 15, 23, 1, 84, 116},
         32,
         55,
         78,
         91,
         59,
         {470, 294, 84, 116},
         {0, 5, 0, 0},
         {9, 5, 60, 32},
         {{26, 59, 25, 26}}},
    };
    for (const Case& c : cases) {
        DialogLayout l = LayoutDialog(c.in);
        EXPECT_EQ(l.contentH, c.contentH) << c.name;
        EXPECT_EQ(l.rowW, c.rowW) << c.name;
        EXPECT_EQ(l.clientW, c.clientW) << c.name;
        EXPECT_EQ(l.clientH, c.clientH) << c.name;
        EXPECT_EQ(l.buttonY, c.buttonY) << c.name;
        EXPECT_EQ(l.dialog, c.dialog) << c.name;
        // Without an icon its placement is not compared, so the icon column in those rows has no
        // effect on the test.
        if (c.in.iconW != 0) {
            EXPECT_EQ(l.icon, c.icon) << c.name;
        }
        EXPECT_EQ(l.message, c.message) << c.name;
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            EXPECT_EQ(ButtonPlacement(l, c.in, static_cast<int32_t>(i)), c.buttons[i])
                << c.name << ", button " << i;
        }
    }
}

TEST(DialogLayout, SpreadPosition) {
    struct Case {
        // The free space, span - width, is shared out as d * index / (count - 1): for 256 and 49,
        // d is 207 and the middle of three gets 207 / 2 = 103. A single button is centred instead,
        // (183 - 25) / 2 = 79. Division truncates towards zero, so a button wider than the span
        // gives -5 / 2 = -2.
        int32_t span, width, count, index, offset;
    } cases[] = {
        {256, 49, 3, 0, 0},
        {256, 49, 3, 1, 103},
        {256, 49, 3, 2, 207},
        {183, 25, 1, 0, 79},
        {10, 15, 1, 0, -2},
        {10, 20, 3, 1, -5},
        {100, 0, 4, 1, 33},
        {100, 0, 4, 2, 66},
        {100, 0, 4, 3, 100},
        // d * index does not wrap at 32 bits.
        {INT_MAX, 0, 3, 2, INT_MAX},
        {2000000000, 0, 65535, 65533, 1999969481},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpreadPosition(c.span, c.width, c.count, c.index), c.offset)
            << c.span << ", " << c.width << ", " << c.count << ", " << c.index;
    }
}

TEST(DialogLayout, HugeInputsWrapInsteadOfOverflowing) {
    LayoutInputs in{32, 32, 1024, 705, 6,  25, INT_MAX, INT_MAX, INT_MAX, 16,
                    18, 10, 9,    10,  15, 23, 65535,   112,     27};
    DialogLayout l = LayoutDialog(in); // UBSan would flag an overflow here
    // The expected value is computed in uint32_t because signed overflow is undefined. INT_MAX + 9
    // wraps to a negative width; only this field is compared, the rest of the layout just has to
    // run without overflowing.
    EXPECT_EQ(l.buttonW, static_cast<int32_t>(static_cast<uint32_t>(INT_MAX) + 9u));
}

TEST(MeasureDialogText, LinesAndEmptyLines) {
    HWND window = sim::CreateWindow({});
    // A space is given a width no letter has here, so the rows with empty lines show that such a
    // line is measured as one space: "\n\n" is three of them, 4 wide and 3 * 16 = 48 high.
    sim::SetTextExtent(" ", 4, 16);
    sim::SetTextExtent("a\r", 9, 16);
    struct Case {
        const char* text;
        int32_t width, height;
    } cases[] = {
        {"", 4, 16},       // an empty text is one space
        {"abc", 21, 16},   // 7 per byte in the simulation
        {"abc\n", 21, 32}, // a trailing line break adds an empty line
        {"\n\n", 4, 48},   {"ab\nabcd\nx", 28, 48},
        {"a\r\nb", 9, 32}, // '\r' is measured as part of its line
    };
    for (const Case& c : cases) {
        // Starting at -1, which no measurement gives, shows that both results were really written.
        int32_t w = -1;
        int32_t h = -1;
        ASSERT_TRUE(qv::dialogs::MeasureDialogText(window, c.text, &w, &h)) << c.text;
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DeviceContexts], 0) << "every context released";
}

// The dialog's controls draw in its font: a window with a font measures in it, one
// without in the context's own font, and the context goes back with its own font.
TEST(MeasureDialogText, InTheWindowsFontWhenItHasOne) {
    // In this font "abc" is 3 * 5 = 15 wide, and the trailing empty line makes the height 2 * 13 =
    // 26. The context's own font gives 21 and 32, so the size tells which font was used.
    sim::SetFontMetrics("MS Sans Serif", 8, 5, 13);
    sim::SetFontTextExtent("ms sans serif", 8, " ", 3, 13);
    sim::SetTextExtent(" ", 4, 16);
    sys::HFONT font = sim::MakeFont("MS Sans Serif", 8);
    sim::WindowSpec spec;
    spec.font = font;
    HWND withFont = sim::CreateWindow(spec);
    HWND withoutFont = sim::CreateWindow({});
    struct Case {
        const char* name;
        HWND window;
        // Both faults hit a step on the way to the window's font. Measuring then goes on in the
        // context's own font and still succeeds.
        std::optional<sim::Op> fault;
        int32_t width, height;
    } cases[] = {
        {"the window's font", withFont, std::nullopt, 15, 26},
        {"no font: the context's own", withoutFont, std::nullopt, 21, 32},
        {"the font not to be had", withFont, sim::Op::SendMessageA, 21, 32},
        {"the font not to be selected", withFont, sim::Op::SelectObject, 21, 32},
    };
    for (const Case& c : cases) {
        if (c.fault) {
            sim::FailCall(*c.fault);
        }
        int32_t w = -1;
        int32_t h = -1;
        ASSERT_TRUE(qv::dialogs::MeasureDialogText(c.window, "abc\n", &w, &h)) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
        // An armed fault that never fired would mean the row had not tested its failure at all.
        EXPECT_TRUE(sim::UnfiredFaults().empty()) << c.name;
        EXPECT_EQ(sim::DcsLeftWithForeignFont(), 0) << c.name << ": released with its own font";
        EXPECT_EQ(sim::Outstanding()[sim::Resource::DeviceContexts], 0) << c.name;
    }
    EXPECT_TRUE(sys::DeleteObject(font)) << "selected into no live context";
}

TEST(MeasureDialogText, FailsWithoutADeviceContext) {
    HWND window = sim::CreateWindow({});
    sim::FailCall(sim::Op::GetDC);
    int32_t w = -1;
    int32_t h = -1;
    EXPECT_FALSE(qv::dialogs::MeasureDialogText(window, "abc", &w, &h));
    EXPECT_EQ(w, -1);
    sim::FailCall(sim::Op::GetTextExtentPoint32W);
    ASSERT_TRUE(qv::dialogs::MeasureDialogText(window, "ab\nabc", &w, &h));
    EXPECT_EQ(w, 21) << "a line whose extent fails measures as nothing";
    EXPECT_EQ(h, 16);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DeviceContexts], 0);
}

// Each line is measured as its control shows it: converted with the ANSI code page and
// measured in UTF-16 (the simulation: 7 per unit), so a character of two, three or four
// bytes is not measured as so many characters. A line that cannot be converted, or whose
// block cannot be had, is measured as its 8-bit text (7 per byte).
TEST(MeasureDialogText, TheTextConvertedWithTheCodePage) {
    std::string longLine;
    for (int i = 0; i < 200; ++i) {
        longLine += "\xE8\xA1\xA8"; // 表: beyond the units converted on the stack
    }
    struct Case {
        uint32_t codePage;
        std::string text;
        std::optional<sim::Op> fault;
        int32_t width, height;
    } cases[] = {
        {1252, "abc\xE9", std::nullopt, 28, 16},
        {932, "\x95\x5C\x8E\xA6", std::nullopt, 14, 16},               // 表示
        {932, "\x95\x5C\n\x83\x41\x83\x43", std::nullopt, 14, 32},     // 表, アイ
        {936, "\x81\x5C\x81\x40", std::nullopt, 14, 16},               // 乗丂
        {65001, "\xE8\xA1\xA8\xF0\x9F\x98\x80", std::nullopt, 21, 16}, // 表😀: 3 units
        {65001, "\xE8\xA1", std::nullopt, 14, 16}, // a cut sequence: U+FFFD a byte
        {65001, longLine, std::nullopt, 1400, 16},
        {65001, "\xE8\xA1\xA8\xF0\x9F\x98\x80", sim::Op::MultiByteToWideChar, 49, 16},
        {65001, longLine, sim::Op::malloc, 4200, 16},
    };
    HWND window = sim::CreateWindow({});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.codePage) + " " + c.text.substr(0, 16));
        sim::SetCodePage(c.codePage);
        if (c.fault) {
            sim::FailCall(*c.fault);
        }
        int32_t w = -1;
        int32_t h = -1;
        ASSERT_TRUE(qv::dialogs::MeasureDialogText(window, c.text.c_str(), &w, &h));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_TRUE(sim::UnfiredFaults().empty());
    }
    // An extent given for the 8-bit text is the one its UTF-16 form measures at.
    sim::SetCodePage(932);
    sim::SetTextExtent("\x95\x5C\x8E\xA6", 30, 17);
    int32_t w = -1;
    int32_t h = -1;
    ASSERT_TRUE(qv::dialogs::MeasureDialogText(window, "\x95\x5C\x8E\xA6", &w, &h));
    EXPECT_EQ(w, 30);
    EXPECT_EQ(h, 17);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::DeviceContexts], 0);
    EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], 0);
}

} // namespace
