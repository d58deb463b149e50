#include <qvcore/strings.h>

#include "unit/code_page_cases.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(Strnzcpy, WritesAllSizeBytesAndAlwaysTerminates) {
    struct Case {
        const char* source;
        size_t size;
        const char* expected; // size bytes
    };
    const Case cases[] = {
        {"abc", 1, "\0"},        {"abc", 2, "a\0"},
        {"abc", 4, "abc\0"},     // exactly size - 1 characters
        {"abc", 6, "abc\0\0\0"}, // the rest filled with NULs
        {"abcdef", 4, "abc\0"},  // cut to size - 1
        {"", 3, "\0\0\0"},
    };
    for (const Case& c : cases) {
        char dest[16];
        std::memset(dest, 'X', sizeof dest);
        EXPECT_EQ(strnzcpy(dest, c.source, c.size), dest);
        EXPECT_EQ(std::string(dest, c.size), std::string(c.expected, c.size))
            << c.source << " into " << c.size;
        EXPECT_EQ(dest[c.size], 'X') << "nothing past size bytes";
    }
}

TEST(Strnzcpy, ReadsNoFurtherThanItCopies) {
    // No NUL in reach: the copy must stop at size - 1 (the sanitizer build checks it).
    const char unterminated[3] = {'x', 'y', 'z'};
    char dest[4];
    strnzcpy(dest, unterminated, sizeof dest);
    EXPECT_STREQ(dest, "xyz");
    // Size 1 reads nothing of the source at all.
    char one = 'X';
    strnzcpy(&one, nullptr, 1);
    EXPECT_EQ(one, '\0');
}

TEST(Strnzcpy, SizeZeroWritesNothing) {
    char dest[2] = {'X', 'X'};
    EXPECT_EQ(strnzcpy(dest + 1, "abc", 0), dest + 1);
    EXPECT_EQ(dest[0], 'X');
    EXPECT_EQ(dest[1], 'X');
}

TEST(Strins, InsertsAtAnyPositionUpToTheNul) {
    struct Case {
        const char* text;
        size_t at;
        const char* insert;
        const char* expected;
    };
    const Case cases[] = {
        {"world", 0, "hello ", "hello world"},
        {"abc", 3, "de", "abcde"},
        {"abc", 1, "XY", "aXYbc"},
        {"abc", 1, "", "abc"},
        {"", 0, "copy", "copy"},
        // The moved text overlaps itself by far: the move must run from the end.
        {"0123456789", 0, "ab", "ab0123456789"},
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::memset(buffer, 'X', sizeof buffer);
        std::strcpy(buffer, c.text);
        EXPECT_EQ(strins(buffer + c.at, c.insert), buffer + c.at);
        EXPECT_STREQ(buffer, c.expected) << c.text << " + " << c.insert << " at " << c.at;
        EXPECT_EQ(buffer[std::strlen(c.expected) + 1], 'X') << "no byte past the new NUL";
    }
}

TEST(Substr, FirstCaseInsensitiveMatchOrNull) {
    struct Case {
        const char* text;
        const char* find;
        long at; // -1: null
    };
    const Case cases[] = {
        {"Hello World", "WORLD", 6},
        {"Hello World", "worlds", -1}, // runs into the text's NUL
        {"Hello World", "o", 4},       // the first of several
        {"", "", -1},
        {"", "a", -1},
        {"abc", "", 0},
        {"aaab", "AAB", 1}, // a partial match before the real one
        {"[x]", "{X}", -1}, // brackets and braces differ by the case bit, yet are no letters
        {"\xc9t\xc9", "\xe9T", -1}, // no folding outside ASCII
        {"\xc9t\xc9", "\xc9T", 0},
    };
    for (const Case& c : cases) {
        char* found = substr(c.text, c.find);
        if (c.at < 0) {
            EXPECT_EQ(found, nullptr) << c.text << " / " << c.find;
        } else {
            EXPECT_EQ(found, c.text + c.at) << c.text << " / " << c.find;
        }
    }
}

TEST(Remstring, RemovesEveryMatchSearchingFromTheStartEachTime) {
    struct Case {
        const char* text;
        const char* remove;
        const char* expected;
    };
    const Case cases[] = {
        {"aXbxc", "x", "abc"},       {"aabb", "ab", ""}, // the first removal joins a new match
        {"FooBARfoo", "foo", "BAR"}, {"", "x", ""},      {"abc", "zz", "abc"},
        {"abc", "abcd", "abc"},      {"abc", "", "abc"}, // an empty string to remove: returns at
                                                         // once
    };
    for (const Case& c : cases) {
        char buffer[32];
        std::strcpy(buffer, c.text);
        remstring(buffer, c.remove);
        EXPECT_STREQ(buffer, c.expected) << c.text << " less " << c.remove;
    }
}

// ---- in the process's code page -------------------------------------------------------
//
// Against the reference model, which decodes the characters first: in a double-byte code
// page the second byte of a character may be '\', '|', '@' or a letter, and in UTF-8 a
// continuation byte follows its first; neither is ever a character of its own.

// Texts and what to find in them, made of one code page's samples: each sample's last
// byte alone (a second or continuation byte), its first byte alone, a letter, the sample
// itself, and text around it.
struct Search {
    std::string text;
    std::string find;
};

std::vector<Search> Searches(const qvmodel::CodePageSamples& s) {
    std::vector<Search> searches;
    for (const std::string& sample : qvtest::SampleTexts(s)) {
        const std::string last(1, sample.back());
        const std::string first(1, sample.front());
        for (const std::string& text : {sample, sample + " data", "a" + sample + "A" + sample}) {
            for (const std::string& find :
                 {last, first, std::string("a"), std::string("A"), std::string("\\"), sample,
                  first + last, std::string()}) {
                searches.push_back({text, find});
            }
        }
    }
    return searches;
}

TEST(Substr, MatchesBeginAndEndOnCharactersInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        for (const Search& s : Searches(cp.samples)) {
            const char* found = substr(s.text.c_str(), s.find.c_str());
            const char* expected = qvmodel::FindMatch(cp.model, s.text.c_str(), s.find.c_str());
            EXPECT_EQ(found == nullptr ? -1 : found - s.text.c_str(),
                      expected == nullptr ? -1 : expected - s.text.c_str())
                << id << ": " << s.text << " / " << s.find;
        }
    }
}

TEST(Substr, TheIssuesCases) {
    struct Case {
        unsigned id;
        const char* text;
        const char* find;
        long at; // -1: no match
    };
    const Case cases[] = {
        {932, "\x83\x41", "a", -1},                // ア's second byte is 'A'
        {932, "\x83\x41", "A", -1},                //
        {932, "\x95\x5C", "\\", -1},               // 表's is '\'
        {932, "\x83\x7C", "|", -1},                // ポ
        {932, "\x83\x40", "@", -1},                // ァ
        {932, "\x95\x5C\x8E\xA6", "\x8E", -1},     // a first byte alone: the match ends inside
        {932, "\x95\x5C\\", "\\", 2},              // the '\' that is a character
        {932, "x\x83\x41\x83\x41", "\x83\x41", 1}, // the whole character matches
        {950, "\xA4\x5C\\", "\\", 2},
        {65001, "\xE3\x82\xA2", "\xA2", -1}, // a continuation byte
        {65001, "\xE8\xA1\xA8\xF0\x9F\x98\x80", "\xF0", -1},
        {65001, "\xE3\x82\xA2", "\xE3\x82\xA2", 0},
        {1252, "\xC4\xE4", "\xE4", 1}, // single-byte: every byte a character
    };
    for (const Case& c : cases) {
        qvtest::UseCodePage(c.id);
        const char* found = substr(c.text, c.find);
        EXPECT_EQ(found == nullptr ? -1 : found - c.text, c.at) << c.id << ": " << c.text;
    }
}

TEST(Remstring, RemovesOnlyWholeCharactersInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        for (const Search& s : Searches(cp.samples)) {
            std::string text = s.text;
            std::string expected = s.text;
            remstring(&text[0], s.find.c_str());
            qvmodel::RemoveMatches(cp.model, &expected[0], s.find.c_str());
            EXPECT_STREQ(text.c_str(), expected.c_str()) << id << ": " << s.text << " / " << s.find;
        }
    }
    qvtest::UseCodePage(932);
    char text[] = "\x83\x41\x83\x43\x83\x45 data"; // アイウ data
    remstring(text, "a");
    EXPECT_STREQ(text, "\x83\x41\x83\x43\x83\x45 dt") << "the letters' second bytes stay";
}

// Cut at every byte of a double-byte character and of UTF-8 sequences of 3 and 4 bytes:
// never a part of a character, and every byte of the buffer written.
TEST(Strnzcpy, NeverCutsACharacterInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        std::vector<std::string> sources = qvtest::SampleTexts(cp.samples);
        for (const std::string& t : qvtest::MixedTexts()) {
            sources.push_back(t);
        }
        for (const std::string& source : sources) {
            for (size_t size = 1; size <= source.size() + 2; ++size) {
                char dest[64];
                std::memset(dest, 'X', sizeof dest);
                strnzcpy(dest, source.c_str(), size);
                const size_t kept = qvmodel::BoundedCutLength(cp.model, source.c_str(), size);
                std::string expected = source.substr(0, kept);
                expected.resize(size, '\0');
                EXPECT_EQ(std::string(dest, size), expected) << id << ": " << source << " " << size;
                EXPECT_EQ(dest[size], 'X');
            }
        }
    }
    qvtest::UseCodePage(932);
    char dest[4];
    strnzcpy(dest, "\x95\x5C\x8E\xA6", 4); // 表示
    EXPECT_EQ(std::string(dest, 4), std::string("\x95\x5C\0\0", 4)) << "no lone first byte";
}

} // namespace
