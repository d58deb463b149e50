/*
 * Exercises the text side of the simple dialog: one string split at '\b' into fields, the icon and
 * command lookups, the dialog template, and the printf-style formatter. The split comes first,
 * because the command and template tests pass its field array on, and those fields still point
 * into the mutable text. Templates are written to a block and parsed back by the simulator's
 * reader, so offsets and styles are checked as stored. The formatter tests use the simulator to
 * count heap blocks, record buffer sizes and make chosen calls fail.
 */
#include "dialogs/dialog_text.h"
#include "dialogs/simple_dialog.h"
#include <qvsim/sim.h>

#include <qvsim/dialog_template.h>

#include <qvcore/dialogs.h>
#include <qvcore/memory.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using qv::dialogs::SimpleDialogField;

using Fields = std::vector<std::pair<std::string, int32_t>>;

// Splits a private copy, because separators are overwritten in place so that each field reads as a
// C string. The results are copied into std::string before the buffer goes away.
Fields Split(std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    std::vector<SimpleDialogField> fields(
        static_cast<size_t>(qv::dialogs::CountDialogFields(buffer.data())));
    qv::dialogs::SplitDialogText(buffer.data(), fields.data());
    Fields result;
    for (const SimpleDialogField& f : fields) {
        // The range includes the terminating NUL, since an empty last field points at it: in
        // "T\bM\b" the third field starts at offset 4 of a 5-byte buffer.
        EXPECT_GE(f.text, buffer.data());
        EXPECT_LT(f.text, buffer.data() + buffer.size()) << "fields point into the text";
        result.emplace_back(f.text, f.id);
    }
    return result;
}

// An unmarked field after the title gets 11 plus its index, so the message is 12 and the first
// button 13. A leading '*' gives 1 and a leading '~' gives 2 instead, and the number passed over
// is not reused: in the example Yes at index 2 takes 1, and No at index 3 still gets 14.
TEST(DialogText, FieldsIdentifiersAndMarkers) {
    struct Case {
        const char* name;
        const char* text;
        Fields expected;
    } cases[] = {
        {"no separator", "T", {{"T", 0}}},
        {"one separator", "T\bM", {{"T", 0}, {"M", 12}}},
        {"trailing separator: an empty label", "T\bM\b", {{"T", 0}, {"M", 12}, {"", 13}}},
        {"the example",
         "Save\bSave changes?\b*Yes\bNo\b~Cancel",
         {{"Save", 0}, {"Save changes?", 12}, {"Yes", 1}, {"No", 14}, {"Cancel", 2}}},
        {"'*' then '~': cancel, both dropped", "T\bM\b*~Quit", {{"T", 0}, {"M", 12}, {"Quit", 2}}},
        {"'~' then '*': cancel, '*' kept", "T\bM\b~*Quit", {{"T", 0}, {"M", 12}, {"*Quit", 2}}},
        {"each marker once", "T\bM\b**A\b~~B", {{"T", 0}, {"M", 12}, {"*A", 1}, {"~B", 2}}},
        {"two defaults", "T\bM\b*A\b*B", {{"T", 0}, {"M", 12}, {"A", 1}, {"B", 1}}},
        {"the message can be marked too",
         "T\b*M\b~N\bB",
         {{"T", 0}, {"M", 1}, {"N", 2}, {"B", 14}}},
        {"the title never is", "*T\bM\bB", {{"*T", 0}, {"M", 12}, {"B", 13}}},
        {"empty fields", "\b\b", {{"", 0}, {"", 12}, {"", 13}}},
        {"marker alone", "T\bM\b*", {{"T", 0}, {"M", 12}, {"", 1}}},
        {"markers elsewhere are text", "T\bM*~\bA*", {{"T", 0}, {"M*~", 12}, {"A*", 13}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Split(c.text), c.expected) << c.name;
    }
}

// Bits outside 0xF0 are masked off before the lookup: 0xFFFFFF2F leaves 0x20, the question icon. A
// masked value without an icon, such as 0x50, gives 0.
TEST(DialogText, IconTableReadsOnlyTheBits0xF0) {
    struct Case {
        uint32_t style;
        intptr_t icon;
    } cases[] = {
        {SimpleDialogIconHand, sys::kIdiHand},
        {SimpleDialogIconQuestion, sys::kIdiQuestion},
        {SimpleDialogIconExclamation, sys::kIdiExclamation},
        {SimpleDialogIconAsterisk, sys::kIdiAsterisk},
        {SimpleDialogIconExclamation | 0x1, sys::kIdiExclamation},
        {0xFFFFFF2F, sys::kIdiQuestion},
        {SimpleDialogIconNone, 0},
        {0x0F, 0},
        {0x50, 0},
        {0x80, 0},
        {SimpleDialogIconMask, 0},
        {0xFFFFFF0F, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::dialogs::IconIdForStyle(c.style), c.icon) << std::hex << c.style;
    }
}

// The result is the 1-based position among the four buttons, except that the cancel identifier
// gives -1. An identifier that no button carries gives 4 + 1 = 5; 13 is one of these because Yes
// stands at that position but was renumbered to 1 by its marker.
TEST(DialogText, CommandResults) {
    char text[] = "Save\bSave?\b*Yes\bNo\b~Cancel\b*Again";
    std::vector<SimpleDialogField> f(6);
    qv::dialogs::SplitDialogText(text, f.data());
    struct Case {
        uint32_t id;
        int32_t result;
    } cases[] = {
        {sys::kIdOk, 1},      // the first of the two defaults
        {14, 2},              // No
        {sys::kIdCancel, -1}, // the cancel button, or Escape
        {12, 5},              // the message's identifier is no button's: n + 1
        {13, 5},
        {0, 5},
        {0xFFFF, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::dialogs::CommandResult(f.data(), 6, 2, 4, c.id), c.result) << c.id;
    }
}

// The styles of the message dialog's controls: a visible child, and a push button in the
// tab order.
constexpr uint32_t kControl = sys::kWsChild | sys::kWsVisible;
constexpr uint32_t kButton = kControl | sys::kWsTabStop;

// The message dialog's template for a text, written and read back.
qv::sim::TemplateHeader WrittenTemplate(const char* literal, bool icon, size_t size = 1000) {
    std::string text = literal;
    std::vector<SimpleDialogField> f(
        static_cast<size_t>(qv::dialogs::CountDialogFields(text.c_str())));
    qv::dialogs::SplitDialogText(&text[0], f.data());
    // Whole 32-bit words keep the block aligned as a dialog template needs, and the extra word
    // rounds up a size that is not a multiple of 4.
    std::vector<uint32_t> block(size / 4 + 1, 0);
    EXPECT_TRUE(qv::dialogs::WriteSimpleDialogTemplate(block.data(), size, f.data(),
                                                       static_cast<int32_t>(f.size()), icon));
    qv::sim::TemplateHeader h;
    qv::sim::TemplateReader reader(block.data(), size);
    EXPECT_TRUE(reader.Read(&h)) << reader.error();
    return h;
}

// Controls come out as message, icon, default buttons, then the remaining buttons, each group in
// text order. So Yes and Too precede No, although No comes first in the text. Texts are
// placeholders or empty and the buttons share one rectangle, so the template carries neither the
// real labels nor a layout.
TEST(DialogText, TemplateControlsInTheirOrder) {
    qv::sim::TemplateHeader h = WrittenTemplate("Save\bSave?\bNo\b*Yes\b~Cancel\b*Too", true);
    EXPECT_EQ(h.style, sys::kWsMinimizeBox | sys::kDsModalFrame | sys::kDsSetFont);
    EXPECT_EQ(h.count, 4 + 1 + 1) << "mNumFields - 1, plus the icon";
    EXPECT_EQ(std::vector<int>({h.x, h.y, h.cx, h.cy}), std::vector<int>({0, 0, 181, 32}));
    EXPECT_EQ(qv::sim::Narrow(h.title), "DIALOG");
    EXPECT_EQ(h.pointSize, 8);
    EXPECT_EQ(qv::sim::Narrow(h.font), "MS Sans Serif");
    // 18 bytes of fixed header, 2 each for menu and class, 14 for "DIALOG" with its NUL, 2 for the
    // point size and 28 for the font name make 66. The first control then starts at the next
    // multiple of 4, which is 68.
    EXPECT_EQ(h.end, 66u);
    struct Expected {
        uint32_t style;
        int x, y, cx, cy;
        uint16_t id;
        uint16_t atom;
        const char* text;
    } expected[] = {
        {kControl | sys::kSsCenter, 0, 0, 64, 32, 12, sys::kStaticClassAtom, "TITLE"},
        {kControl | sys::kSsIcon, 0, 0, 32, 32, 10, sys::kStaticClassAtom, "ICON"},
        {kButton | sys::kBsDefPushButton, 90, 32, 64, 32, sys::kIdOk, sys::kButtonClassAtom, ""},
        {kButton | sys::kBsDefPushButton, 90, 32, 64, 32, sys::kIdOk, sys::kButtonClassAtom, ""},
        {kButton | sys::kBsPushButton, 90, 32, 64, 32, 13, sys::kButtonClassAtom, ""},
        {kButton | sys::kBsPushButton, 90, 32, 64, 32, sys::kIdCancel, sys::kButtonClassAtom, ""},
    };
    ASSERT_EQ(h.controls.size(), 6u);
    // Each control has 18 fixed bytes, 4 for the class atom, its UTF-16 text with NUL, and 2 for
    // the creation data length. The message takes 36 bytes; the icon takes 34 and a button 26,
    // which alignment raises to 36 and 28.
    size_t offsets[] = {68, 104, 140, 168, 196, 224};
    for (size_t i = 0; i < 6; ++i) {
        const qv::sim::TemplateControl& c = h.controls[i];
        const Expected& e = expected[i];
        EXPECT_EQ(c.offset, offsets[i]) << i;
        EXPECT_EQ(c.style, e.style) << i;
        EXPECT_EQ(std::vector<int>({c.x, c.y, c.cx, c.cy}),
                  std::vector<int>({e.x, e.y, e.cx, e.cy}))
            << i;
        EXPECT_EQ(c.id, e.id) << i;
        EXPECT_TRUE(c.classIsAtom) << i;
        EXPECT_EQ(c.classAtom, e.atom) << i;
        EXPECT_EQ(qv::sim::Narrow(c.text), e.text) << i;
    }
    EXPECT_EQ(h.controls[5].end, 250u) << "104 + 36 + 4 * 28 = 252, less the last alignment";
}

TEST(DialogText, TemplateWithoutIcon) {
    qv::sim::TemplateHeader h = WrittenTemplate("T\bM\bA\bB", false);
    EXPECT_EQ(h.count, 3);
    ASSERT_EQ(h.controls.size(), 3u);
    EXPECT_EQ(h.controls[1].id, 13);
    EXPECT_EQ(h.controls[1].offset, 104u) << "no icon: the buttons follow the message";
}

// The size is 104 bytes up to the first button, 36 more with an icon, and 28 per button: 104 + 32
// * 28 = 1000, and 104 + 36 + 31 * 28 = 1008. The first argument counts buttons, not fields.
TEST(DialogText, TemplateBlockSizes) {
    EXPECT_EQ(qv::dialogs::SimpleDialogTemplateSize(32, false), 1000u);
    EXPECT_EQ(qv::dialogs::SimpleDialogTemplateSize(30, true), 980u);
    EXPECT_EQ(qv::dialogs::SimpleDialogTemplateSize(31, true), 1008u);
    // The block: 1000 bytes, unless more buttons need more.
    EXPECT_EQ(qv::dialogs::SimpleDialogTemplateBlockSize(1, false), 1000u);
    EXPECT_EQ(qv::dialogs::SimpleDialogTemplateBlockSize(32, false), 1000u);
    EXPECT_EQ(qv::dialogs::SimpleDialogTemplateBlockSize(31, true), 1008u);
    std::string many = "T\bM";
    for (int i = 0; i < 32; ++i) {
        many += "\bB";
    }
    qv::sim::TemplateHeader h = WrittenTemplate(many.c_str(), false);
    ASSERT_EQ(h.controls.size(), 33u);
    EXPECT_EQ(h.controls.back().end, 998u) << "32 buttons fill the 1000 bytes";
    // 31 buttons and an icon do not fit 1000 bytes: nothing is written.
    std::string text = "T\bM";
    for (int i = 0; i < 31; ++i) {
        text += "\bB";
    }
    std::vector<SimpleDialogField> f(33);
    qv::dialogs::SplitDialogText(&text[0], f.data());
    // The filler byte shows that the refusal comes before the first write.
    std::vector<unsigned char> block(1000, 0xAB);
    EXPECT_FALSE(qv::dialogs::WriteSimpleDialogTemplate(block.data(), 1000, f.data(), 33, true));
    EXPECT_EQ(block[0], 0xAB);
}

// Turns a plain variadic call into the va_list that FormatDialogText takes. The caller owns the
// returned text and releases it with FreeMemory.
char* Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* text = qv::dialogs::FormatDialogText(format, args);
    va_end(args);
    return text;
}

// The terminating NUL needs room too, so 127 characters fit the first 128 bytes while 128
// characters force a second try with 256.
TEST(DialogFormat, TheBufferDoublesUntilTheTextFits) {
    struct Case {
        size_t length;
        std::vector<size_t> sizes;
    } cases[] = {
        {0, {128}},        {127, {128}},           {128, {128, 256}},
        {255, {128, 256}}, {256, {128, 256, 512}}, {1000, {128, 256, 512, 1024}},
    };
    for (const Case& c : cases) {
        sim::Reset();
        long blocks = sim::Outstanding()[sim::Resource::HeapBlocks];
        std::string expected(c.length, 'x');
        char* text = Format("%s", expected.c_str());
        ASSERT_NE(text, nullptr) << c.length;
        EXPECT_EQ(std::string(text), expected);
        EXPECT_EQ(sim::FormatSizes(), c.sizes) << c.length;
        EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], blocks + 1)
            << "only the last buffer is kept";
        FreeMemory(text);
    }
}

// _vsnprintf returns -1 both for a short buffer and for an error, so the needed length decides
// which it was. With 200 characters and a lasting error, the 128-byte try looks like a short
// buffer and doubles; at 256 the text would fit, so the next -1 ends the call. If the length
// cannot be had either, the call fails without doubling.
TEST(DialogFormat, FailuresSetNotEnoughMemoryAndLeaveNoBuffer) {
    struct Case {
        const char* name;
        size_t length;
        sim::Op op;
        unsigned n;
        bool persistent;
        std::vector<size_t> sizes;
    } cases[] = {
        {"the first buffer", 10, sim::Op::malloc, 1, false, {}},
        {"the second buffer", 200, sim::Op::malloc, 2, false, {128}},
        // The text fits, so a -1 is an error: it fails at once instead of doubling.
        {"a formatter error is not a short buffer", 10, sim::Op::_vsnprintf, 1, false, {128}},
        {"an error that lasts, on a long text", 200, sim::Op::_vsnprintf, 1, true, {128, 256}},
        {"an error found when asking for the length", 200, sim::Op::_vscprintf, 1, false, {128}},
    };
    for (const Case& c : cases) {
        sim::Reset();
        long blocks = sim::Outstanding()[sim::Resource::HeapBlocks];
        sim::FailCall(c.op, c.n, c.persistent);
        // A value that no case expects, so the check below proves that the failing call set the
        // error itself.
        sys::SetLastError(0xdeadbeef);
        std::string text(c.length, 'y');
        EXPECT_EQ(Format("%s", text.c_str()), nullptr) << c.name;
        EXPECT_EQ(sys::GetLastError(), sys::kErrorNotEnoughMemory) << c.name;
        EXPECT_EQ(sim::FormatSizes(), c.sizes) << c.name;
        EXPECT_EQ(sim::Outstanding()[sim::Resource::HeapBlocks], blocks) << c.name;
    }
}

} // namespace
