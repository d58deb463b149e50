// Only the simulation: the ANSI code page (GetACP, GetCPInfo) and the conversion of its
// text to UTF-16 (MultiByteToWideChar). The conversion is the simulation's own table,
// not the code page's characters: a single byte converts to U+0000 to U+00FF (as
// Latin-1), a double-byte character to U+4000 + (lead - 0x80) * 256 + trail byte, UTF-8
// to the characters it encodes; a lead byte without its second byte, and each byte of an
// ill-formed UTF-8 sequence, to U+FFFD.
#include "code_page.h"

#include "../world.h"

#include <cstring>

namespace qv::sim {

namespace {

// Converts text between the simulated code page and UTF-16, driven by one state: the page's id and
// its CpInfo. CharBytes decides how many bytes the next character takes; ToUtf16 steps by it and
// FromUtf16 reverses the mapping. The id alone selects UTF-8, while double-byte handling follows
// the CpInfo, which a caller may supply in place of the one made here. MultiByteToWideChar wraps
// ToUtf16 with the size query and the error answers.
sys::CpInfo InfoOf(uint32_t id) {
    sys::CpInfo info{};
    info.MaxCharSize = 1;
    info.DefaultChar[0] = '?';
    const uint8_t japanese[] = {0x81, 0x9F, 0xE0, 0xFC};
    const uint8_t chineseOrKorean[] = {0x81, 0xFE};
    switch (id) {
    case 932:
        info.MaxCharSize = 2;
        std::memcpy(info.LeadByte, japanese, sizeof japanese);
        break;
    case 936:
    case 949:
    case 950:
        info.MaxCharSize = 2;
        std::memcpy(info.LeadByte, chineseOrKorean, sizeof chineseOrKorean);
        break;
    case sys::kCpUtf8:
        info.MaxCharSize = 4;
        break;
    default:
        break;
    }
    return info;
}

struct CodePageState {
    uint32_t id = 1252;
    sys::CpInfo info = InfoOf(1252);
    unsigned infoCalls = 0;
};

const StateArea<CodePageState> gArea("code page");

CodePageState& State() {
    return StateOf<CodePageState>();
}

// LeadByte holds inclusive low and high pairs, ended by a pair of zeros or by the 12 bytes of the
// array. On page 932, 0x83 lies in 0x81 to 0x9F and is a lead byte; 0xB1 lies between the two
// ranges and stands alone.
bool IsLead(const sys::CpInfo& info, unsigned char b) {
    for (int i = 0; i + 1 < 12 && (info.LeadByte[i] != 0 || info.LeadByte[i + 1] != 0); i += 2) {
        if (b >= info.LeadByte[i] && b <= info.LeadByte[i + 1]) {
            return true;
        }
    }
    return false;
}

// The code point of the well-formed UTF-8 sequence at s (of n bytes left) and its
// length, or a length of 0.
size_t DecodeUtf8(const unsigned char* s, size_t n, char32_t* point) {
    const unsigned char b = s[0];
    // 0xC0, 0xC1 and 0xF5 upwards get 0 because they could only begin an overlong form or a value
    // past U+10FFFF; 0x80 to 0xBF only continue a sequence.
    size_t length = b < 0x80                 ? 1
                    : b >= 0xC2 && b <= 0xDF ? 2
                    : b >= 0xE0 && b <= 0xEF ? 3
                    : b >= 0xF0 && b <= 0xF4 ? 4
                                             : 0;
    if (length == 0 || length > n) {
        return 0;
    }
    // The shift leaves just the payload bits of the first byte: 0x7F >> 3 is 0x0F for three bytes.
    // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    char32_t c = length == 1 ? b : b & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((s[k] & 0xC0) != 0x80) {
            return 0;
        }
        c = c << 6 | (s[k] & 0x3F);
    }
    // The least code point that needs each length, indexed by length. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong; encoded surrogates are refused too. The caller's point is
    // written only on success.
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    *point = c;
    return length;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    // Beyond U+FFFF the offset from 0x10000 is split into two halves of 10 bits: U+1F600 has
    // offset 0xF600 and becomes D83D DE00.
    if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char16_t kReplacement = 0xFFFD;
// Lead bytes from 0x80 to 0xFF fill U+4000 to U+BFFF, clear of the single bytes (up to U+00FF),
// the surrogates and U+FFFD, so FromUtf16 can tell them apart by value.
constexpr char16_t kDoubleByteBase = 0x4000;

} // namespace

void SetCodePage(uint32_t id) {
    SetCodePage(id, InfoOf(id));
}

// The count of GetCPInfo calls runs on across a change of page.
void SetCodePage(uint32_t id, const sys::CpInfo& info) {
    State().id = id;
    State().info = info;
}

unsigned CodePageInfoCalls() {
    return State().infoCalls;
}

// Reads the first byte whatever the length, so the text must have one, if only its terminator. The
// result is at least 1, even for an ill-formed byte, so loops that step by it always advance.
size_t CharBytes(const char* text, size_t length) {
    const CodePageState& s = State();
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    if (s.id == sys::kCpUtf8) {
        char32_t c = 0;
        size_t n = DecodeUtf8(b, length, &c);
        return n != 0 ? n : 1;
    }
    // A zero is not taken as a second byte: a lead byte just before the terminator counts as one
    // byte, and stepping cannot jump over the end of the string.
    return s.info.MaxCharSize == 2 && IsLead(s.info, b[0]) && length > 1 && b[1] != 0 ? 2 : 1;
}

std::u16string ToUtf16(const char* text, size_t length) {
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    const bool utf8 = State().id == sys::kCpUtf8;
    std::u16string out;
    for (size_t i = 0; i < length;) {
        const size_t n = CharBytes(text + i, length - i);
        char32_t c = 0;
        // An ill-formed sequence advances by one byte, so each of its bytes gives its own U+FFFD.
        // One character past U+FFFF adds two units.
        if (utf8) {
            AppendUtf16(out, DecodeUtf8(b + i, length - i, &c) != 0 ? c : kReplacement);
        } else if (n == 2) {
            out += static_cast<char16_t>(kDoubleByteBase + (b[i] - 0x80) * 256 + b[i + 1]);
        } else if (State().info.MaxCharSize == 2 && IsLead(State().info, b[i])) {
            out += kReplacement; // without its second byte
        } else {
            out += static_cast<char16_t>(b[i]);
        }
        i += n;
    }
    return out;
}

std::string FromUtf16(const char16_t* text, size_t length) {
    const CodePageState& s = State();
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        // Tested before the page is looked at, so under UTF-8 too U+FFFD becomes '?' and not its
        // own three bytes.
        if (c == kReplacement) {
            out += '?';
        } else if (s.id == sys::kCpUtf8) {
            // Joins a surrogate pair and steps over its second unit: D83D DE00 becomes U+1F600,
            // written as four bytes. It relies on a low surrogate coming next, as in the text
            // ToUtf16 makes.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < length) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
            }
            AppendUtf8(out, c);
        } else if (c >= kDoubleByteBase && c < kDoubleByteBase + 0x8000) {
            // Undoes the double-byte mapping: 81 40 became U+4140, whose offset 0x140 gives back
            // 0x80 + 1 and 0x40.
            out += static_cast<char>(0x80 + ((c - kDoubleByteBase) >> 8));
            out += static_cast<char>((c - kDoubleByteBase) & 0xFF);
        } else {
            out += static_cast<char>(c < 0x100 ? c : '?');
        }
    }
    return out;
}

} // namespace qv::sim

namespace qv::sys {

uint32_t GetACP() {
    return sim::State().id;
}

bool GetCPInfo(uint32_t codePage, CpInfo* info) {
    sim::CodePageState& s = sim::State();
    // Counted before the failure and page checks, so refused calls show in CodePageInfoCalls as
    // well.
    ++s.infoCalls;
    if (sim::ShouldFail(sim::Op::GetCPInfo)) {
        return false;
    }
    // Only the current page is known, by its own id or as kCpAcp; other ids are refused even where
    // InfoOf has data for them.
    if (codePage != kCpAcp && codePage != s.id) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    *info = s.info;
    return true;
}

int MultiByteToWideChar(uint32_t codePage, uint32_t, const char* text, int length, char16_t* wide,
                        int capacity) {
    if (sim::ShouldFail(sim::Op::MultiByteToWideChar)) {
        return 0;
    }
    if ((codePage != kCpAcp && codePage != sim::State().id) || capacity < 0) {
        SetLastError(kErrorInvalidParameter);
        return 0;
    }
    // A negative length takes in the terminator, which is converted and counted too: "ab" with -1
    // gives 3 units.
    const size_t bytes = length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length);
    const std::u16string units = sim::ToUtf16(text, bytes);
    if (units.empty()) {
        SetLastError(kErrorInvalidParameter); // as the platform answers for no text
        return 0;
    }
    // A capacity of 0 asks for the size needed, and wide is not touched.
    if (capacity == 0) {
        return static_cast<int>(units.size());
    }
    // Text that does not fit is refused whole: nothing is written to wide.
    if (units.size() > static_cast<size_t>(capacity)) {
        SetLastError(kErrorInsufficientBuffer);
        return 0;
    }
    std::memcpy(wide, units.data(), units.size() * sizeof(char16_t));
    return static_cast<int>(units.size());
}

} // namespace qv::sys
