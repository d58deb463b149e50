// Characters of each code page the tests run in, as the bytes of that code page and as
// UTF-16, chosen for the bytes that text-stepping code mistakes for characters of their
// own: double-byte characters whose trail byte is '\', '|', '@' or an ASCII letter (no
// trail byte of these code pages is ':' or '.': trails begin at 0x40), and in UTF-8
// characters of 3 and 4 bytes, whose every byte after the first is a continuation byte.
// 949 has no trail byte below 0x41 and none between 0x5B and 0x60: its characters have
// letter trails only. Pure data, no <windows.h>.
#pragma once

#include <cstddef>

namespace qvmodel {

struct Sample {
    const char* bytes;    // null: the code page has no such character
    const char16_t* text; // the same character(s), UTF-16
};

struct CodePageSamples {
    unsigned id;
    Sample backslashTrail; // a character whose last byte is '\' (949: a letter; UTF-8 and
                           // 1252: a character of 3 bytes, of 1 byte)
    Sample pair;           // two characters: a folder's name, a text cut at every byte
    Sample upper;          // same lead byte as lower, trail 'A' (ア in 932)
    Sample lower;          // trail 'a' (ヂ in 932): the two differ only by a letter's case
    Sample three;          // three characters with letter trails (アイウ in 932)
    Sample pipeTrail;      // trail '|'
    Sample atTrail;        // trail '@'
};

// The samples of a code page, or null for a code page without a table here.
inline const CodePageSamples* SamplesFor(unsigned id) {
    static const CodePageSamples kSamples[] = {
        {932,                                                 // Japanese, Shift JIS
         {"\x95\x5C", u"\u8868"},                             // 表
         {"\x95\x5C\x8E\xA6", u"\u8868\u793A"},               // 表示
         {"\x83\x41", u"\u30A2"},                             // ア
         {"\x83\x61", u"\u30C2"},                             // ヂ
         {"\x83\x41\x83\x43\x83\x45", u"\u30A2\u30A4\u30A6"}, // アイウ
         {"\x83\x7C", u"\u30DD"},                             // ポ
         {"\x83\x40", u"\u30A1"}},                            // ァ
        {936,                                                 // Simplified Chinese, GBK
         {"\x81\x5C", u"\u4E57"},                             // 乗
         {"\x81\x5C\x81\x40", u"\u4E57\u4E02"},               // 乗丂
         {"\x81\x41", u"\u4E04"},                             // 丄
         {"\x81\x61", u"\u4E64"},                             // 乤
         {"\x81\x41\x81\x43\x81\x45", u"\u4E04\u4E06\u4E12"}, // 丄丆丒
         {"\x81\x7C", u"\u4E85"},                             // 亅
         {"\x81\x40", u"\u4E02"}},                            // 丂
        {949,                                                 // Korean, Unified Hangul
         {"\x81\x41", u"\uAC02"},                             // 갂
         {"\x81\x41\x81\x61", u"\uAC02\uAC35"},               // 갂갵
         {"\x81\x41", u"\uAC02"},                             // 갂
         {"\x81\x61", u"\uAC35"},                             // 갵
         {"\x81\x41\x81\x43\x81\x45", u"\uAC02\uAC05\uAC0B"}, // 갂갅갋
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {950,                                                   // Traditional Chinese, Big5
         {"\xA4\x5C", u"\u4E48"},                               // 么
         {"\xB3\x5C\xA5\x5C", u"\u8A31\u529F"},                 // 許功
         {"\xA4\x41", u"\u4E59"},                               // 乙
         {"\xA4\x61", u"\u5140"},                               // 兀
         {"\xA4\x41\xA4\x43\xA4\x45", u"\u4E59\u4E03\u4E5D"},   // 乙七九
         {"\xA4\x7C", u"\u5F0B"},                               // 弋
         {"\xA4\x40", u"\u4E00"}},                              // 一
        {65001,                                                 // UTF-8
         {"\xE8\xA1\xA8", u"\u8868"},                           // 表
         {"\xE8\xA1\xA8\xF0\x9F\x98\x80", u"\u8868\U0001F600"}, // 表😀
         {"\xE3\x82\xA2", u"\u30A2"},                           // ア
         {"\xE3\x83\x82", u"\u30C2"},                           // ヂ
         {"\xE3\x82\xA2\xE3\x82\xA4\xE3\x82\xA6", u"\u30A2\u30A4\u30A6"}, // アイウ
         {nullptr, nullptr},
         {nullptr, nullptr}},
        {1252,                                    // Western, single-byte
         {"\xE9", u"\u00E9"},                     // é
         {"\xE9\xFC", u"\u00E9\u00FC"},           // éü
         {"\xC4", u"\u00C4"},                     // Ä
         {"\xE4", u"\u00E4"},                     // ä
         {"\xC4\xD6\xDC", u"\u00C4\u00D6\u00DC"}, // ÄÖÜ
         {nullptr, nullptr},
         {nullptr, nullptr}},
    };
    for (const CodePageSamples& s : kSamples) {
        if (s.id == id) {
            return &s;
        }
    }
    return nullptr;
}

// The code pages the tests run in.
constexpr unsigned kTestedCodePages[] = {932, 936, 949, 950, 65001, 1252};

} // namespace qvmodel
