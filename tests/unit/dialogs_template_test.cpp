/*
 * Checks the bytes that WriteDialogTemplate and WriteDialogItemTemplate produce for an in-memory
 * dialog template, and where the pointer they return lands. Each test writes into a poisoned
 * Buffer, then compares 16-bit units, the returned offset and the bytes that must stay poisoned.
 * Some tests also pass the result to the simulator's TemplateReader, so writer and reader are held
 * to the same layout. The returned pointer is where the next control goes, so a header must be
 * written before its controls, each call starting from the last result.
 */
#include <qvcore/dialogs.h>

#include <qvsim/dialog_template.h>

#include "sys/user/dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

namespace sys = qv::sys;

// Must be non-zero: the writers end strings with zero units, and those would not show against a
// zero fill.
constexpr unsigned char kPoison = 0xCD;

// A 4-byte-aligned buffer of 16-bit units, poisoned so that bytes not written show.
struct Buffer {
    // The alignment makes offset 0 a multiple of 4 in memory, so a buffer offset and its address
    // agree on 4-byte alignment.
    alignas(8) unsigned char bytes[512];
    Buffer() { std::memset(bytes, kPoison, sizeof bytes); }
    // The offset counts bytes, not units, and must be even for the result to be a properly aligned
    // unsigned short pointer.
    unsigned short* At(size_t offset) { return reinterpret_cast<unsigned short*>(bytes + offset); }
    size_t Offset(const unsigned short* p) const {
        return static_cast<size_t>(reinterpret_cast<const unsigned char*>(p) - bytes);
    }
    // Joins byte pairs low byte first, as the template stores them. The caller keeps from + 2 *
    // count within the 512 bytes, since nothing here checks it.
    std::vector<uint16_t> Units(size_t from, size_t count) const {
        std::vector<uint16_t> units;
        for (size_t i = 0; i < count; ++i) {
            units.push_back(
                static_cast<uint16_t>(bytes[from + 2 * i] | bytes[from + 2 * i + 1] << 8));
        }
        return units;
    }
    // Tests the half-open range [from, to), so an empty range passes. A written byte that happens
    // to equal kPoison would go unnoticed.
    bool Untouched(size_t from, size_t to) const {
        for (size_t i = from; i < to; ++i) {
            if (bytes[i] != kPoison) {
                return false;
            }
        }
        return true;
    }
};

TEST(DialogTemplate, HeaderWithFontByteForByte) {
    Buffer b;
    unsigned short* next = WriteDialogTemplate(b.At(0), sys::kWsMinimizeBox | sys::kDsModalFrame, 3,
                                               1, 2, 181, 32, u"DIALOG", 8, u"MS Sans Serif");
    // 18 bytes of fixed fields, 4 for the empty menu and class, 14 for the title, 2 for the point
    // size and 28 for the font name give 66, rounded up to 68.
    EXPECT_EQ(b.Offset(next), 68u);
    // The style comes low word first. Its 0x00C0 holds 0x40, the font bit, which the call did not
    // pass: the writer adds it because a font name is given.
    std::vector<uint16_t> expected = {0x00C0, 0x0002, 0,   0,   3,   1,   2,   181, 32,  0,   0,
                                      'D',    'I',    'A', 'L', 'O', 'G', 0,   8,   'M', 'S', ' ',
                                      'S',    'a',    'n', 's', ' ', 'S', 'e', 'r', 'i', 'f', 0};
    EXPECT_EQ(b.Units(0, 33), expected);
    EXPECT_TRUE(b.Untouched(66, 68)) << "the alignment bytes keep what the buffer held";
    EXPECT_TRUE(b.Untouched(68, sizeof b.bytes));
}

TEST(DialogTemplate, HeaderSizesAndTheFontBit) {
    constexpr qv_ulong kModal = sys::kDsModalFrame, kFont = sys::kDsSetFont;
    // written is where the data stops and next is the returned offset after rounding up to 4.
    // Title "ABC" takes 8 bytes after the first 22, so written is 30 and next is 32.
    struct Case {
        const char* name;
        qv_ulong style;
        const char16_t* title;
        const char16_t* font;
        size_t written, next;
        uint32_t storedStyle;
    } cases[] = {
        {"empty title, no font", kModal, u"", nullptr, 24, 24, kModal},
        {"title, no font", kModal, u"AB", nullptr, 28, 28, kModal},
        {"odd title, no font", kModal, u"ABC", nullptr, 30, 32, kModal},
        {"DS_SETFONT kept without a font", kModal | kFont, u"", nullptr, 24, 24, kModal | kFont},
        {"a font adds DS_SETFONT", sys::kWsVisible, u"", u"F", 30, 32, sys::kWsVisible | kFont},
        {"empty font name", 0, u"", u"", 28, 28, kFont},
    };
    for (const Case& c : cases) {
        Buffer b;
        unsigned short* next =
            WriteDialogTemplate(b.At(0), c.style, 0, 0, 0, 0, 0, c.title, 9, c.font);
        EXPECT_EQ(b.Offset(next), c.next) << c.name;
        EXPECT_TRUE(b.Untouched(c.written, sizeof b.bytes)) << c.name;
        // The last unit is a string terminator, so its zero bytes replace the poison. Together
        // with the check above, this pins the written size from both sides.
        EXPECT_FALSE(b.Untouched(c.written - 2, c.written))
            << c.name << ": the last unit is written";
        EXPECT_EQ(b.Units(0, 2),
                  (std::vector<uint16_t>{static_cast<uint16_t>(c.storedStyle),
                                         static_cast<uint16_t>(c.storedStyle >> 16)}))
            << c.name;
        if (c.font == nullptr && (c.storedStyle & kFont) != 0) {
            continue; // the platform would look for a font that is not there
        }
        qv::sim::TemplateHeader h;
        // The reader gets only the written bytes, without the alignment padding, so it must not
        // need padding after the last item.
        qv::sim::TemplateReader reader(b.bytes, c.written);
        ASSERT_TRUE(reader.Read(&h)) << c.name << ": " << reader.error();
        EXPECT_EQ(h.style, c.storedStyle) << c.name;
        EXPECT_EQ(h.exStyle, 0u) << c.name;
        EXPECT_EQ(h.end, c.written) << c.name;
        // A null font means no font fields at all, while an empty name still stores a point size
        // and a terminator: 24 bytes against 28.
        EXPECT_EQ(h.hasFont, c.font != nullptr) << c.name;
        if (c.font != nullptr) {
            EXPECT_EQ(h.pointSize, 9) << c.name;
            EXPECT_EQ(h.font, c.font) << c.name;
        }
        EXPECT_EQ(h.title, c.title) << c.name;
    }
}

TEST(DialogTemplate, ControlWithAnAtomByteForByte) {
    constexpr qv_ulong kDefaultButton =
        sys::kWsChild | sys::kWsVisible | sys::kWsTabStop | sys::kBsDefPushButton;
    Buffer b;
    unsigned short* next = WriteDialogItemTemplate(b.At(0), kDefaultButton, 90, 32, 64, 20,
                                                   sys::kIdOk, u"TITLE", sys::kButtonClassAtom);
    EXPECT_EQ(b.Offset(next), 36u);
    // 0xFFFF marks the class as an atom rather than a string. The two closing zeros are the text's
    // terminator and the count of creation data bytes.
    std::vector<uint16_t> expected = {0x0001, 0x5001, 0,   0,   90,  32,  64,  20, 1,
                                      0xFFFF, 0x0080, 'T', 'I', 'T', 'L', 'E', 0,  0};
    EXPECT_EQ(b.Units(0, 18), expected);
    EXPECT_TRUE(b.Untouched(36, sizeof b.bytes));
}

TEST(DialogTemplate, ControlSizesForEachOverload) {
    // One buffer per case, because the calls run while the array below is being initialised and
    // each tail is checked afterwards.
    Buffer icon, empty, named, namedIgnoringAtom, atomOnly;
    // A class name replaces the two atom units with a string: "Button" takes 14 bytes and "OK" 6,
    // so 18 + 14 + 6 + 2 gives 40.
    struct Case {
        const char* name;
        Buffer* b;
        unsigned short* next;
        size_t written, nextOffset;
        bool atom;
        uint16_t classAtom;
        std::u16string className, text;
    } cases[] = {
        {"atom, ICON", &icon,
         WriteDialogItemTemplate(icon.At(0), sys::kWsChild | sys::kWsVisible | sys::kSsIcon, 0, 0,
                                 32, 32, 10, u"ICON", sys::kStaticClassAtom),
         34, 36, true, sys::kStaticClassAtom, u"", u"ICON"},
        {"atom, empty text", &empty,
         WriteDialogItemTemplate(empty.At(0), 0, 0, 0, 0, 0, 2, u"",
                                 static_cast<unsigned short>(sys::kButtonClassAtom)),
         26, 28, true, sys::kButtonClassAtom, u"", u""},
        {"class name, atom 0", &named,
         WriteDialogItemTemplate(named.At(0), 0, 0, 0, 0, 0, 3, u"OK", u"Button"), 40, 40, false, 0,
         u"Button", u"OK"},
        {"class name wins over the atom", &namedIgnoringAtom,
         WriteDialogItemTemplate(namedIgnoringAtom.At(0), 0, 0, 0, 0, 0, 3, u"", u"Edit", 0x1234),
         32, 32, false, 0, u"Edit", u""},
        {"no class name: 0xFFFF and the atom", &atomOnly,
         WriteDialogItemTemplate(atomOnly.At(0), 0, 0, 0, 0, 0, 4, u"A", nullptr,
                                 sys::kEditClassAtom),
         28, 28, true, sys::kEditClassAtom, u"", u"A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.b->Offset(c.next), c.nextOffset) << c.name;
        EXPECT_TRUE(c.b->Untouched(c.written, sizeof c.b->bytes)) << c.name;
        // A one-control template around it, so the reader can read the control.
        Buffer whole;
        // With an empty title and no font the header is exactly 24 bytes, already aligned, so the
        // control copied to p starts at offset 24.
        unsigned short* p = WriteDialogTemplate(whole.At(0), 0, 1, 0, 0, 0, 0, u"", 0, nullptr);
        std::memcpy(p, c.b->bytes, c.written);
        qv::sim::TemplateHeader h;
        qv::sim::TemplateReader reader(whole.bytes, 24 + c.written);
        ASSERT_TRUE(reader.Read(&h)) << c.name << ": " << reader.error();
        // Fatal on purpose, since controls[0] is read next.
        ASSERT_EQ(h.controls.size(), 1u);
        const qv::sim::TemplateControl& control = h.controls[0];
        EXPECT_EQ(control.classIsAtom, c.atom) << c.name;
        EXPECT_EQ(control.classAtom, c.classAtom) << c.name;
        EXPECT_EQ(control.className, c.className) << c.name;
        EXPECT_EQ(control.text, c.text) << c.name;
        EXPECT_EQ(control.creationBytes, 0) << c.name;
        EXPECT_EQ(control.end, 24 + c.written) << c.name;
    }
}

TEST(DialogTemplate, WideValuesAreStoredAsTheirLow16Bits) {
    Buffer b;
    unsigned short* p = WriteDialogTemplate(b.At(0), 0x12345678, 70000, -1, 65536, 0x1FFFF, -32768,
                                            u"", 65544, u"");
    // For example, 70000 becomes 4464, 65536 becomes 0 and -32768 becomes 0x8000. The style is a
    // 32-bit field and keeps both halves.
    EXPECT_EQ(b.Units(0, 9), (std::vector<uint16_t>{0x5678 | sys::kDsSetFont, 0x1234, 0, 0,
                                                    70000 & 0xFFFF, 0xFFFF, 0, 0xFFFF, 0x8000}));
    // The empty title's terminator sits at offset 22, so the point size follows at 24.
    EXPECT_EQ(b.Units(24, 1)[0], 8) << "point size 65544";
    size_t at = b.Offset(p);
    WriteDialogItemTemplate(p, 0xFFFF0000, -2, 65537, -65536, 40000, 0x12345, u"",
                            sys::kStaticClassAtom);
    EXPECT_EQ(b.Units(at, 9),
              (std::vector<uint16_t>{0x0000, 0xFFFF, 0, 0, 0xFFFE, 1, 0, 40000, 0x2345}));
}

TEST(DialogTemplate, AlignmentIsOfTheAddressNotOfTheDistance) {
    Buffer b;
    // Offset 2 is deliberately off a 4-byte boundary. Rounding the distance written would leave 24
    // as it is and return offset 26, which is misaligned.
    unsigned short* dest = b.At(2);
    unsigned short* next = WriteDialogTemplate(dest, 0, 1, 0, 0, 0, 0, u"", 0, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(next) % 4, 0u);
    EXPECT_EQ(b.Offset(next), 28u) << "24 bytes from offset 2 end at 26";
    EXPECT_NE((b.Offset(next) - 2) % 4, 0u);
    EXPECT_TRUE(b.Untouched(26, 28));
    unsigned short* after = WriteDialogItemTemplate(b.At(30), 0, 0, 0, 0, 0, 1, u"", u"XY");
    EXPECT_EQ(b.Offset(after), 60u) << "28 bytes from offset 30 end at 58";
    EXPECT_TRUE(b.Untouched(58, 60));
}

TEST(DialogTemplate, ChainedCallsGiveATemplateTheReaderAccepts) {
    Buffer b;
    unsigned short* p =
        WriteDialogTemplate(b.At(0), sys::kDsModalFrame, 3, 0, 0, 100, 50, u"T", 8, u"F");
    p = WriteDialogItemTemplate(p, 1, 0, 0, 1, 1, 11, u"one", sys::kStaticClassAtom);
    p = WriteDialogItemTemplate(p, 2, 0, 0, 1, 1, 12, u"", u"Button");
    p = WriteDialogItemTemplate(p, 3, 0, 0, 1, 1, 13, u"three", sys::kButtonClassAtom);
    qv::sim::TemplateHeader h;
    // The size runs up to the last returned pointer, so the reader sees the whole chain, including
    // any padding between items.
    qv::sim::TemplateReader reader(b.bytes, b.Offset(p));
    ASSERT_TRUE(reader.Read(&h)) << reader.error();
    ASSERT_EQ(h.controls.size(), 3u);
    // Ids and styles rise with the index, so a control that is skipped, repeated or read at the
    // wrong offset shows up as a mismatch.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(h.controls[i].offset % 4, 0u);
        EXPECT_EQ(h.controls[i].id, 11 + i);
        EXPECT_EQ(h.controls[i].style, i + 1);
    }
    EXPECT_EQ(qv::sim::Narrow(h.controls[2].text), "three");
}

} // namespace
