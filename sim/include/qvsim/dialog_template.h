// Reads an in-memory dialog template (DLGTEMPLATE and its DLGITEMTEMPLATEs) back into
// plain values: the one reader of the simulated dialog manager, the native tests, the
// fuzz targets and the Windows tests. Header-only and pure (no simulation state, no
// platform header), so that each of them can include it alone.
//
// Every read is checked against the size given (the dialog manager, like the platform's,
// is not told a size and reads unbounded), and offsets are kept so that tests can check
// where each piece lies. Controls start at the next 4-byte boundary of the address, as
// the platform's dialog manager reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace qv::sim {

// The numbers of the template format that the reader acts on (the simulation checks
// them against the seam's, which the Win32 backend checks against <windows.h>).
struct TemplateFormat {
    static constexpr uint32_t kDsSetFont = 0x40;           // DS_SETFONT: a font follows
    static constexpr uint16_t kOrdinal = 0xFFFF;           // an ordinal follows, not a name
    static constexpr uint32_t kExtendedStart = 0xFFFF0001; // dlgVer 1, signature 0xFFFF
};

struct TemplateControl {
    size_t offset = 0; // from the template's start
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    bool classIsAtom = false;
    uint16_t classAtom = 0;
    std::u16string className;
    bool textIsOrdinal = false; // a resource identifier in place of a text
    uint16_t textOrdinal = 0;
    std::u16string text;
    uint16_t creationBytes = 0;
    size_t end = 0; // just after the creation data
};

struct TemplateHeader {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    uint16_t count = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t menu = 0;        // first unit of the menu array
    uint16_t windowClass = 0; // first unit of the class array
    std::u16string title;
    bool hasFont = false;
    uint16_t pointSize = 0;
    std::u16string font;
    size_t end = 0; // just after the title or font name
    std::vector<TemplateControl> controls;
};

class TemplateReader {
public:
    // A template of size bytes at data.
    TemplateReader(const void* data, size_t size)
        : base_(static_cast<const unsigned char*>(data)), size_(size) {}
    // A template whose size is not known, read as the dialog manager reads it.
    explicit TemplateReader(const void* data)
        : TemplateReader(data, std::numeric_limits<size_t>::max() / 2) {}

    // False, with error() saying where, when the template does not fit in the size, and
    // for the extended form (DLGTEMPLATEEX), which this reader does not read.
    bool Read(TemplateHeader* out) {
        TemplateHeader h;
        if (!Long(&h.style) || !Long(&h.exStyle) || !Unit(&h.count) || !Short(&h.x) ||
            !Short(&h.y) || !Short(&h.cx) || !Short(&h.cy)) {
            return Fail("header");
        }
        if (h.style == TemplateFormat::kExtendedStart) {
            error_ = "an extended template (DLGTEMPLATEEX), which is not read";
            return false;
        }
        if (!Array(&h.menu, nullptr) || !Array(&h.windowClass, nullptr) || !String(&h.title)) {
            return Fail("menu, class or title");
        }
        if ((h.style & TemplateFormat::kDsSetFont) != 0) {
            h.hasFont = true;
            if (!Unit(&h.pointSize) || !String(&h.font)) {
                return Fail("font");
            }
        }
        h.end = at_;
        for (uint16_t i = 0; i < h.count; ++i) {
            TemplateControl c;
            AlignToLong();
            c.offset = at_;
            uint16_t first = 0;
            if (!Long(&c.style) || !Long(&c.exStyle) || !Short(&c.x) || !Short(&c.y) ||
                !Short(&c.cx) || !Short(&c.cy) || !Unit(&c.id)) {
                return Fail("control " + std::to_string(i));
            }
            if (!Array(&first, &c.className, &c.classAtom)) {
                return Fail("class of control " + std::to_string(i));
            }
            c.classIsAtom = first == TemplateFormat::kOrdinal;
            if (!Array(&first, &c.text, &c.textOrdinal)) {
                return Fail("text of control " + std::to_string(i));
            }
            c.textIsOrdinal = first == TemplateFormat::kOrdinal;
            if (!Unit(&c.creationBytes) || !Skip(c.creationBytes)) {
                return Fail("creation data of control " + std::to_string(i));
            }
            c.end = at_;
            h.controls.push_back(c);
        }
        *out = h;
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what) {
        error_ = "template ends inside the " + what + " at offset " + std::to_string(at_);
        return false;
    }
    bool Peek(uint16_t* v) const {
        if (at_ + 2 > size_) {
            return false;
        }
        *v = static_cast<uint16_t>(base_[at_] | (base_[at_ + 1] << 8));
        return true;
    }
    bool Unit(uint16_t* v) {
        if (!Peek(v)) {
            return false;
        }
        at_ += 2;
        return true;
    }
    bool Short(int16_t* v) {
        uint16_t u = 0;
        if (!Unit(&u)) {
            return false;
        }
        std::memcpy(v, &u, sizeof u);
        return true;
    }
    bool Long(uint32_t* v) {
        uint16_t lo = 0, hi = 0;
        if (!Unit(&lo) || !Unit(&hi)) {
            return false;
        }
        *v = lo | (static_cast<uint32_t>(hi) << 16);
        return true;
    }
    bool String(std::u16string* s) {
        s->clear();
        for (uint16_t u = 0;;) {
            if (!Unit(&u)) {
                return false;
            }
            if (u == 0) {
                return true;
            }
            s->push_back(static_cast<char16_t>(u));
        }
    }
    // A name-or-ordinal array (menu, class, control text): 0 for none, 0xFFFF and an
    // ordinal, or a string; *first is its first unit.
    bool Array(uint16_t* first, std::u16string* name, uint16_t* ordinal = nullptr) {
        if (!Peek(first)) {
            return false;
        }
        if (*first == 0) {
            at_ += 2;
            return true;
        }
        if (*first == TemplateFormat::kOrdinal) {
            uint16_t value = 0;
            at_ += 2;
            if (!Unit(&value)) {
                return false;
            }
            if (ordinal != nullptr) {
                *ordinal = value;
            }
            return true;
        }
        std::u16string ignored;
        return String(name != nullptr ? name : &ignored);
    }
    bool Skip(size_t n) {
        if (at_ + n > size_) {
            return false;
        }
        at_ += n;
        return true;
    }
    void AlignToLong() {
        auto address = reinterpret_cast<uintptr_t>(base_ + at_);
        at_ += static_cast<size_t>((4 - address % 4) % 4);
    }

    const unsigned char* base_;
    size_t size_;
    size_t at_ = 0;
    std::string error_;
};

// An ASCII rendering of a 16-bit string, for comparisons and messages: what is not
// 7-bit becomes '?'.
inline std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

} // namespace qv::sim
