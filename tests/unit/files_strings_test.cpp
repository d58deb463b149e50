#include <qvcore/strings.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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

} // namespace
