// The reference model of code-page text (support/code_page_model.h) by tables of its
// own, and held to the library's string routines and name order where they are sound
// already: on single-byte text.
#include "support/code_page_model.h"
#include "support/code_page_samples.h"

#include <qvcore/lists.h>
#include <qvcore/strings.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using qvmodel::CodePage;
using qvmodel::KnownCodePage;

const CodePage kJapanese = KnownCodePage(932);
const CodePage kChinese = KnownCodePage(936);
const CodePage kKorean = KnownCodePage(949);
const CodePage kBig5 = KnownCodePage(950);
const CodePage kUtf8 = KnownCodePage(65001);
const CodePage kWestern = KnownCodePage(1252);

std::vector<size_t> CharLengths(const CodePage& cp, const char* text) {
    std::vector<size_t> lengths;
    for (size_t i = 0; text[i] != '\0'; i += lengths.back()) {
        lengths.push_back(qvmodel::CharLength(cp, text + i));
    }
    return lengths;
}

TEST(CodePageModel, LeadBytesOfEachKnownCodePage) {
    struct Case {
        const CodePage* cp;
        unsigned char byte;
        bool lead;
    };
    const Case cases[] = {
        {&kJapanese, 0x80, false}, {&kJapanese, 0x81, true},  {&kJapanese, 0x9F, true},
        {&kJapanese, 0xA0, false}, {&kJapanese, 0xDF, false}, {&kJapanese, 0xE0, true},
        {&kJapanese, 0xFC, true},  {&kJapanese, 0xFD, false}, {&kJapanese, 0x5C, false},
        {&kChinese, 0x80, false},  {&kChinese, 0x81, true},   {&kChinese, 0xFE, true},
        {&kChinese, 0xFF, false},  {&kKorean, 0x81, true},    {&kBig5, 0xFE, true},
        {&kUtf8, 0xE3, false},     {&kUtf8, 0xF0, false},     {&kWestern, 0x81, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvmodel::IsLeadByte(*c.cp, c.byte), c.lead) << c.cp->id << " " << int{c.byte};
    }
    // What GetCPInfo reports, turned into a code page, is the same table.
    const unsigned char japanese[12] = {0x81, 0x9F, 0xE0, 0xFC};
    EXPECT_TRUE(SameCodePage(qvmodel::CodePageFromInfo(932, 2, japanese), kJapanese));
    EXPECT_FALSE(SameCodePage(qvmodel::CodePageFromInfo(932, 2, japanese), kChinese));
    const unsigned char none[12] = {};
    EXPECT_EQ(qvmodel::CodePageFromInfo(65001, 4, none).kind, qvmodel::CodePageKind::kUtf8);
    EXPECT_EQ(qvmodel::CodePageFromInfo(1251, 1, none).kind, qvmodel::CodePageKind::kSingleByte);
}

TEST(CodePageModel, DecodesCharactersOfEachKind) {
    struct Case {
        const CodePage* cp;
        const char* text;
        std::vector<size_t> lengths;
    };
    const Case cases[] = {
        {&kJapanese, "\x95\x5C\x8E\xA6", {2, 2}}, // 表示
        {&kJapanese,
         "a\x95\x5C"
         "b",
         {1, 2, 1}},                                // a表b
        {&kJapanese, "\xB1\x95", {1, 1}},           // half-width ｱ, then a lead byte at the end
        {&kJapanese, "\x81\x20", {2}},              // a lead byte takes any byte but the NUL
        {&kChinese, "\x81\x5C\x80\xFF", {2, 1, 1}}, // 乗, then two bytes that lead nothing
        {&kKorean, "\x81\x41\x81\x61", {2, 2}},     // 갂갵
        {&kBig5, "\xB3\x5C\xA5\x5C", {2, 2}},       // 許功
        {&kUtf8,
         "\xE8\xA1\xA8\xF0\x9F\x98\x80"
         "a",
         {3, 4, 1}}, // 表😀a
        {&kUtf8, "\xC2\x80\xDF\xBF", {2, 2}},
        {&kUtf8, "\xE0\xA0\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF", {3, 3, 4}}, // the edges
        {&kUtf8, "\xE8\xA1", {1, 1}},               // a cut sequence: each byte its own
        {&kUtf8, "\x80\xBF", {1, 1}},               // stray continuation bytes
        {&kUtf8, "\xC0\xAF\xC1\xBF", {1, 1, 1, 1}}, // overlong forms
        {&kUtf8, "\xE0\x9F\x80", {1, 1, 1}},        // overlong
        {&kUtf8, "\xED\xA0\x80", {1, 1, 1}},        // a surrogate
        {&kUtf8, "\xF0\x8F\xBF\xBF", {1, 1, 1, 1}}, // overlong
        {&kUtf8, "\xF4\x90\x80\x80", {1, 1, 1, 1}}, // beyond U+10FFFF
        {&kUtf8, "\xF5\x80\xFF", {1, 1, 1}},        // never a first byte
        {&kUtf8,
         "\xE3\x82"
         "a",
         {1, 1, 1}}, // an ASCII byte ends a sequence
        {&kWestern, "\xE9\xFC", {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharLengths(*c.cp, c.text), c.lengths) << c.cp->id << " " << c.text;
        EXPECT_EQ(qvmodel::CharCount(*c.cp, c.text), c.lengths.size());
        // The boundaries are the starts of the characters and the end, nothing else.
        std::vector<bool> starts(std::strlen(c.text) + 1, false);
        size_t at = 0;
        for (size_t length : c.lengths) {
            starts[at] = true;
            at += length;
        }
        starts[at] = true;
        for (size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(qvmodel::IsBoundary(*c.cp, c.text, i), starts[i]) << c.cp->id << " " << i;
        }
    }
}

TEST(CodePageModel, CutsOnlyBeforeACharacterThatDoesNotFitWhole) {
    struct Case {
        const CodePage* cp;
        const char* text;
        std::vector<size_t> bytesBySize; // for the sizes 0, 1, 2, ...
    };
    const Case cases[] = {
        {&kJapanese, "\x95\x5C\x8E\xA6", {0, 0, 0, 2, 2, 4, 4}},                  // 表示
        {&kJapanese, "a\x95\x5C", {0, 0, 1, 1, 3, 3}},                            // a表
        {&kUtf8, "\xE8\xA1\xA8\xF0\x9F\x98\x80", {0, 0, 0, 0, 3, 3, 3, 3, 7, 7}}, // 表😀
        {&kUtf8, "\xE8\xA1", {0, 0, 1, 2, 2}}, // broken: byte-wise
        {&kWestern, "\xE9\xFC", {0, 0, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        for (size_t size = 0; size < c.bytesBySize.size(); ++size) {
            EXPECT_EQ(qvmodel::CutLength(*c.cp, c.text, size), c.bytesBySize[size])
                << c.cp->id << " size " << size;
        }
    }
}

TEST(CodePageModel, LastComponentBeginsAfterASeparatorThatIsACharacter) {
    struct Case {
        const CodePage* cp;
        const char* path;
        const char* separators;
        size_t start;
    };
    const Case cases[] = {
        {&kJapanese, "D:\\dir\\\x95\x5C.TXT", "\\:", 7},     // D:\dir\表.TXT
        {&kJapanese, "D:\\dir\\\x95\x5C\x8E\xA6", "\\:", 7}, // D:\dir\表示
        {&kJapanese, "C:\x95\x5C\\x", "\\:", 5},             // C:表\x
        {&kJapanese, "\x95\x5C", "\\:", 0},                  // the trail is no separator
        {&kJapanese, "C:\\\x95\x5C\\", "\\:", 3},            // a last '\' never counts
        {&kBig5, "\xB3\x5C\xA5\x5C", "\\:", 0},              // 許功
        {&kUtf8, "C:\\\xE8\xA1\xA8", "\\:", 3},
        {&kWestern, "C:\\dir\\file", "\\:", 7},
        {&kWestern, "C:file", "\\:", 2},
        {&kWestern, "file", "\\:", 0},
        {&kWestern, "C:\\dir\\", "\\:", 3},
        {&kWestern, "a/b", "\\:", 0},
        {&kWestern, "a/b", "\\/:", 2},
        {&kJapanese, "a/\x83\x5C/b", "\\/:", 5}, // a/ソ/b
        {&kWestern, "", "\\:", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qvmodel::LastComponentStart(*c.cp, c.path, c.separators), c.start)
            << c.cp->id << " " << c.path;
    }
}

TEST(CodePageModel, MatchesBeginAndEndOnCharacters) {
    struct Case {
        const CodePage* cp;
        const char* text;
        const char* find;
        int at; // -1: no match
    };
    const Case cases[] = {
        {&kJapanese, "\x83\x41", "a", -1}, // ア holds no 'a'
        {&kJapanese, "\x83\x41", "A", -1}, // nor an 'A'
        {&kJapanese,
         "\x83\x41"
         "a",
         "A", 2},                                     // the letter after it
        {&kJapanese, "x\x83\x41", "\x83\x41", 1},     // ア itself
        {&kJapanese, "\x83\x41", "\x83\x61", -1},     // ヂ: trail bytes are not folded
        {&kJapanese, "\x95\x5C", "\\", -1},           // 表
        {&kJapanese, "\x83\x7C", "|", -1},            // ポ
        {&kJapanese, "\x83\x40", "@", -1},            // ァ
        {&kJapanese, "\x95\x5C\x8E\xA6", "\x8E", -1}, // a lead byte alone is not 示
        {&kJapanese, "a\x83\x41", "a\x83", -1},       // a match may not end inside ア
        {&kJapanese, "ab\x95", "\x95", 2},            // a broken last character matches itself
        {&kBig5,
         "\xA4\x41"
         "a",
         "A", 2},                                 // 乙a
        {&kUtf8, "\xE3\x82\xA2", "\xA2", -1},     // inside ア
        {&kUtf8, "\xE3\x82\xA2", "\xE3\x82", -1}, // its beginning
        {&kUtf8,
         "\xE3\x82\xA2"
         "A",
         "a", 3},
        {&kWestern, "Hello World", "WORLD", 6},
        {&kWestern, "Hello World", "worlds", -1},
        {&kWestern, "\xC4", "\xE4", -1}, // Ä, ä: only ASCII letters fold
        {&kWestern, "abc", "", 0},
        {&kWestern, "", "", -1},
    };
    for (const Case& c : cases) {
        const char* match = qvmodel::FindMatch(*c.cp, c.text, c.find);
        EXPECT_EQ(match == nullptr ? -1 : static_cast<int>(match - c.text), c.at)
            << c.cp->id << " " << c.text << " / " << c.find;
    }
}

TEST(CodePageModel, RemovesEveryMatchAndOnlyMatches) {
    struct Case {
        const CodePage* cp;
        const char* text;
        const char* remove;
        const char* expected;
    };
    const Case cases[] = {
        {&kJapanese, "\x83\x41\x83\x43\x83\x45 data", "a", "\x83\x41\x83\x43\x83\x45 dt"},
        {&kJapanese,
         "\x83\x41"
         "a\x83\x41",
         "A", "\x83\x41\x83\x41"},
        {&kJapanese, "\x95\x5C\\\x95\x5C", "\\", "\x95\x5C\x95\x5C"},
        {&kUtf8, "\xE3\x82\xA2\xA2", "\xA2", "\xE3\x82\xA2"}, // only the stray byte
        {&kWestern, "aabb", "ab", ""},
        {&kWestern, "FooBARfoo", "foo", "BAR"},
        {&kWestern, "abc", "", "abc"},
    };
    for (const Case& c : cases) {
        char text[64];
        std::strcpy(text, c.text);
        qvmodel::RemoveMatches(*c.cp, text, c.remove);
        EXPECT_STREQ(text, c.expected) << c.cp->id << " " << c.text << " / " << c.remove;
    }
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

TEST(CodePageModel, OrderFoldsOnlySingleByteCharacters) {
    struct Case {
        const CodePage* cp;
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {&kJapanese, "\x83\x41", "\x83\x61", -1}, // ア before ヂ, no tie
        {&kJapanese, "\x83\x61", "\x83\x41", 1},
        {&kJapanese, "A\x83\x41", "a\x83\x41", 0}, // the letter folds
        {&kJapanese,
         "\x83\x41"
         "B",
         "\x83\x41"
         "b",
         0},                                    // after a double-byte character too
        {&kBig5, "\xA4\x41", "\xA4\x61", -1},   // 乙, 兀
        {&kKorean, "\x81\x41", "\x81\x61", -1}, // 갂, 갵
        {&kUtf8, "\xE3\x82\xA2", "\xE3\x83\x82", -1},
        {&kWestern, "Abc", "abc", 0},
        {&kWestern, "_", "a", -1}, // '_' lies between 'Z' and 'a'
        {&kWestern, "a", "ab", -1},
        {&kWestern, "\xC4", "\xE4", -1}, // Ä, ä: not folded
        {&kWestern, "", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(qvmodel::CompareFolded(*c.cp, c.a, c.b)), c.sign)
            << c.cp->id << " " << c.a << " / " << c.b;
    }
}

// On single-byte text the library's routines are sound already: the model must give
// what they give, or the model is wrong.
const char* const kSingleByteTexts[] = {
    "",     "a",          "A", "ab", "Ab", "aabb", "FooBARfoo", "foo",          "x_y", "\xC4\xE4",
    "\xE4", "C:\\dir\\f", "Z", "[",  "`",  "zZ",   "\xE9t\xE9", "\x80\x81\xFF", "aAa",
};

TEST(CodePageModel, AgreesWithTheStringRoutinesOnSingleByteText) {
    for (const char* text : kSingleByteTexts) {
        for (const char* find : kSingleByteTexts) {
            const char* expected = qvmodel::FindMatch(kWestern, text, find);
            EXPECT_EQ(substr(text, find), expected) << text << " / " << find;
            if (*find != '\0') {
                char mine[64];
                char theirs[64];
                std::strcpy(mine, text);
                std::strcpy(theirs, text);
                qvmodel::RemoveMatches(kWestern, mine, find);
                remstring(theirs, find);
                EXPECT_STREQ(theirs, mine) << text << " / " << find;
            }
        }
        for (size_t size = 1; size <= std::strlen(text) + 1; ++size) {
            char copy[64];
            strnzcpy(copy, text, size);
            EXPECT_EQ(std::strlen(copy), qvmodel::CutLength(kWestern, text, size));
        }
    }
}

struct NamedNode : XPNamedNode {
    explicit NamedNode(const char* name) { SetName(name); }
};

TEST(CodePageModel, AgreesWithTheDefaultNameOrderOnSingleByteText) {
    // A list of two sorts by one comparison: the first stays first only when it is less.
    for (const char* a : kSingleByteTexts) {
        for (const char* b : kSingleByteTexts) {
            NamedNode first(a);
            NamedNode second(b);
            XPList list;
            list.AddTail(&first);
            list.AddTail(&second);
            list.Sort(nullptr);
            bool firstStays = list.GetHead() == &first;
            EXPECT_EQ(firstStays, qvmodel::CompareFolded(kWestern, a, b) < 0) << a << " / " << b;
            while (list.RemHead() != nullptr) {
            }
        }
    }
}

TEST(CodePageModel, SamplesAreWholeCharactersOfTheirCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvmodel::CodePageSamples* s = qvmodel::SamplesFor(id);
        ASSERT_NE(s, nullptr) << id;
        CodePage cp = KnownCodePage(id);
        const qvmodel::Sample all[] = {s->backslashTrail, s->pair,      s->upper,  s->lower,
                                       s->three,          s->pipeTrail, s->atTrail};
        for (const qvmodel::Sample& sample : all) {
            if (sample.bytes == nullptr) {
                continue;
            }
            // One character per UTF-16 character (a surrogate pair counts once).
            size_t characters = 0;
            for (const char16_t* w = sample.text; *w != 0; ++w) {
                characters += (*w & 0xFC00) != 0xDC00 ? 1 : 0;
            }
            EXPECT_EQ(qvmodel::CharCount(cp, sample.bytes), characters) << id;
        }
        EXPECT_EQ(qvmodel::CompareFolded(cp, s->upper.bytes, s->lower.bytes) < 0, true) << id;
    }
}

} // namespace
