#include "code_page.h"

namespace qv::core {

CodePage CodePageFromInfo(uint32_t id, uint32_t maxCharSize, const uint8_t leadBytes[12]) {
    CodePage cp;
    if (id == kUtf8CodePage) {
        cp.kind = TextKind::Utf8;
        return cp;
    }
    if (maxCharSize != 2) {
        return cp;
    }
    cp.kind = TextKind::DoubleByte;
    for (int i = 0; i + 1 < 12 && (leadBytes[i] != 0 || leadBytes[i + 1] != 0); i += 2) {
        for (unsigned b = leadBytes[i] < 0x80 ? 0x80 : leadBytes[i]; b <= leadBytes[i + 1]; ++b) {
            cp.leads[b >> 6] |= uint64_t{1} << (b & 63);
        }
    }
    return cp;
}

const char* FirstNonAscii(const char* text) {
    for (; *text != '\0'; ++text) {
        if (static_cast<unsigned char>(*text) >= 0x80) {
            return text;
        }
    }
    return nullptr;
}

namespace code_page_detail {

size_t Utf8Sequence(const unsigned char* text, size_t available, bool* open) {
    const unsigned char b = text[0];
    size_t length = 0;
    unsigned char secondLo = 0x80;
    unsigned char secondHi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        secondLo = b == 0xE0 ? 0xA0 : 0x80; // below: an overlong form
        secondHi = b == 0xED ? 0x9F : 0xBF; // above: a surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        secondLo = b == 0xF0 ? 0x90 : 0x80; // below: an overlong form
        secondHi = b == 0xF4 ? 0x8F : 0xBF; // above: beyond U+10FFFF
    } else {
        return b < 0x80 ? 1 : 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if (k >= available) {
            *open = true;
            return 0;
        }
        const unsigned char lo = k == 1 ? secondLo : 0x80;
        const unsigned char hi = k == 1 ? secondHi : 0xBF;
        if (text[k] < lo || text[k] > hi) {
            return 0; // the NUL among them
        }
    }
    return length;
}

} // namespace code_page_detail

size_t CutLength(const CodePage& cp, const char* text, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t n = size - 1;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    size_t i = 0;
    while (i < n && s[i] != 0) {
        if (s[i] < 0x80 || cp.kind == TextKind::SingleByte ||
            (cp.kind == TextKind::DoubleByte && !cp.IsLead(s[i]))) {
            ++i;
        } else if (cp.kind == TextKind::DoubleByte) {
            if (i + 1 == n) {
                break; // its second byte, if it has one, lies beyond what may be read
            }
            i += s[i + 1] != 0 ? 2 : 1;
        } else {
            bool open = false;
            size_t length = code_page_detail::Utf8Sequence(s + i, n - i, &open);
            if (open) {
                break;
            }
            i += length != 0 ? length : 1;
        }
    }
    return i;
}

} // namespace qv::core
