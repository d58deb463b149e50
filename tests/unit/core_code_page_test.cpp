// How the library steps text in the process's ANSI code page: its characters and cuts
// against the reference model (characters decoded first) in every tested code page, and
// how it learns the code page from the platform: once, again only when the platform
// names another one, never for ASCII text, and byte by byte when GetCPInfo fails.
#include "core/ansi_code_page.h"
#include "core/code_page.h"

#include "unit/code_page_cases.h"

#include <qvcore/files.h>
#include <qvcore/strings.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace core = qv::core;
namespace sim = qv::sim;
namespace sys = qv::sys;
using qvtest::UseCodePage;

TEST(CodePage, CharactersAndCutsAreTheModels) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage tested = UseCodePage(id);
        const core::CodePage cp = core::AnsiCodePage();
        std::vector<std::string> texts = qvtest::MixedTexts();
        for (const std::string& s : qvtest::SampleTexts(tested.samples)) {
            texts.push_back(s);
            texts.push_back("x" + s + s + "y");
        }
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::to_string(id) + ": " + text);
            const char* t = text.c_str();
            for (size_t i = 0; t[i] != '\0';) {
                const size_t model = qvmodel::CharLength(tested.model, t + i);
                ASSERT_EQ(core::CharLength(cp, t + i), model) << "at " << i;
                i += model;
            }
            // Every size, the text's own and one more among them.
            for (size_t size = 0; size <= text.size() + 2; ++size) {
                EXPECT_EQ(core::CutLength(cp, t, size),
                          qvmodel::BoundedCutLength(tested.model, t, size))
                    << "size " << size;
            }
        }
    }
}

// The cut sees only what it may read: a character that ends within the first size - 1
// bytes fits, one that might go on after them does not, whatever does follow.
TEST(CodePage, ACutNeverEndsInsideACharacter) {
    struct Case {
        unsigned id;
        const char* text;
        std::vector<size_t> bytesBySize; // for the sizes 0, 1, 2, ...
    };
    const Case cases[] = {
        {932, "\x95\x5C\x8E\xA6", {0, 0, 0, 2, 2, 4, 4}}, // 表示 cut at every byte
        {932, "a\x95", {0, 0, 1, 1, 2}},                  // a lead byte last of what may be read
        {950, "\xB3\x5C\xA5\x5C", {0, 0, 0, 2, 2, 4}},
        {65001, "\xE8\xA1\xA8\xF0\x9F\x98\x80", {0, 0, 0, 0, 3, 3, 3, 3, 7, 7}}, // 表😀
        {65001, "\xE8\xA1", {0, 0, 0, 0, 2}}, // cut: it may go on until the text is seen to end
        {65001, "\xE8\x41", {0, 0, 0, 2, 2}}, // broken within what is read: byte by byte
        {1252, "\xE9\xFC", {0, 0, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        UseCodePage(c.id);
        const core::CodePage cp = core::AnsiCodePage();
        for (size_t size = 0; size < c.bytesBySize.size(); ++size) {
            EXPECT_EQ(core::CutLength(cp, c.text, size), c.bytesBySize[size])
                << c.id << " " << c.text << " size " << size;
        }
    }
}

TEST(CodePage, LearntOnceAndAgainOnlyForAnotherCodePage) {
    sim::SetCodePage(932);
    const core::CodePage first = core::AnsiCodePage();
    EXPECT_EQ(first.kind, core::TextKind::DoubleByte);
    EXPECT_TRUE(first.IsLead(0x81) && first.IsLead(0xFC) && !first.IsLead(0xA0));
    const unsigned asked = sim::CodePageInfoCalls();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(core::AnsiCodePage().kind, core::TextKind::DoubleByte);
    }
    EXPECT_LE(asked, 1u);
    EXPECT_EQ(sim::CodePageInfoCalls(), asked) << "kept";

    sim::SetCodePage(936);
    const core::CodePage chinese = core::AnsiCodePage();
    EXPECT_TRUE(chinese.IsLead(0xA0) && chinese.IsLead(0xFE));
    EXPECT_EQ(sim::CodePageInfoCalls(), asked + 1);
    sim::SetCodePage(65001);
    EXPECT_EQ(core::AnsiCodePage().kind, core::TextKind::Utf8);
    EXPECT_EQ(sim::CodePageInfoCalls(), asked + 1) << "UTF-8 is known by its number";
    sim::SetCodePage(1252);
    EXPECT_EQ(core::AnsiCodePage().kind, core::TextKind::SingleByte);
}

// A failed GetCPInfo steps byte by byte, as before the code page was known, and leaves
// nothing learnt: the next call asks again and steps by characters.
TEST(CodePage, AFailedGetCPInfoStepsByteByByteAndAsksAgain) {
    sim::SetCodePage(936); // learnt: 932 is then asked for afresh
    core::AnsiCodePage();
    sim::SetCodePage(932);
    sim::FailCall(sim::Op::GetCPInfo);
    char out[8];
    std::memset(out, 'X', sizeof out);
    strnzcpy(out, "\x95\x5C\x8E\xA6", 4);
    EXPECT_TRUE(sim::UnfiredFaults().empty());
    EXPECT_EQ(std::string(out, 4), std::string("\x95\x5C\x8E\0", 4)) << "a byte at a time";
    strnzcpy(out, "\x95\x5C\x8E\xA6", 4);
    EXPECT_EQ(std::string(out, 4), std::string("\x95\x5C\0\0", 4));
}

// A CPINFO of more lead ranges than the library keeps is learnt afresh each time, and a
// range below 0x80 is taken from 0x80 on.
TEST(CodePage, AnyLeadRangesOfTheCodePage) {
    sys::CpInfo info{};
    info.MaxCharSize = 2;
    const uint8_t ranges[12] = {0x30, 0x84, 0x90, 0x90, 0xA0, 0xA1, 0xB0, 0xB0, 0xF0, 0xF1};
    std::memcpy(info.LeadByte, ranges, sizeof ranges);
    sim::SetCodePage(1361, info);
    const unsigned before = sim::CodePageInfoCalls();
    const core::CodePage cp = core::AnsiCodePage();
    core::AnsiCodePage();
    EXPECT_EQ(sim::CodePageInfoCalls(), before + 2);
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x80 && b <= 0x84) || b == 0x90 || b == 0xA0 || b == 0xA1 ||
                          b == 0xB0 || b == 0xF0 || b == 0xF1;
        EXPECT_EQ(cp.IsLead(static_cast<unsigned char>(b)), lead) << b;
    }
}

// ASCII steps alike in every code page: text without a byte from 0x80 up never asks.
TEST(CodePage, AsciiTextNeverAsks) {
    sim::SetCodePage(932);
    sim::AddFile("C:\\dir\\Name.txt");
    char out[16];
    char path[32] = "C:\\dir\\name.TXT";
    strnzcpy(out, "abcdefghijklmnopq", sizeof out);
    EXPECT_STREQ(substr("some text", "TEXT"), "text");
    char text[] = "aXbxc";
    remstring(text, "x");
    RealityCheckFileName(path, sizeof path);
    EXPECT_STREQ(path, "C:\\dir\\Name.txt");
    EXPECT_EQ(sim::CodePageInfoCalls(), 0u);
}

} // namespace
