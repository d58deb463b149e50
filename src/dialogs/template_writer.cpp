// The in-memory dialog template writers: pure memory, no platform call.
#include <qvcore/dialogs.h>

#include "sys/user/dialogs.h"

#include <cstdint>

namespace {

using Unit = unsigned short;

// Keeps the low 16 bits, so a negative coordinate goes in as two's complement: -1 is stored as
// 0xFFFF.
Unit* PutUnit(Unit* p, unsigned value) {
    *p = static_cast<Unit>(value & 0xFFFFu);
    return p + 1;
}

// Low half first, the order of a little-endian 32-bit field: 0x80C80040 becomes 0x0040, 0x80C8.
// Two 16-bit stores also work where p is only 2-byte aligned.
Unit* PutLong(Unit* p, qv_ulong value) {
    p = PutUnit(p, static_cast<unsigned>(value & 0xFFFFu));
    return PutUnit(p, static_cast<unsigned>((value >> 16) & 0xFFFFu));
}

Unit* PutString(Unit* p, const qv_wchar* s) {
    // The test follows the copy, so the NUL is written too and an empty string takes one zero
    // unit.
    do {
        *p++ = static_cast<Unit>(*s);
    } while (*s++ != 0);
    return p;
}

// The format wants each control on a 4-byte boundary of the address; the skipped bytes
// are not touched.
Unit* AlignUp(Unit* p) {
    auto address = reinterpret_cast<uintptr_t>(p);
    // 0x1002 gives 0x1005, masked to 0x1004; an aligned 0x1004 gives 0x1007 and stays 0x1004.
    return reinterpret_cast<Unit*>((address + 3) & ~static_cast<uintptr_t>(3));
}

} // namespace

// Writes the header and returns the aligned place where the first item goes, to be passed on as
// that item's dest. No size is checked, so the buffer must hold the whole template, and itemCount
// must match the items written after it.
QV_API unsigned short* WriteDialogTemplate(unsigned short* dest, qv_ulong style, int itemCount,
                                           int x, int y, int cx, int cy, const qv_wchar* title,
                                           int pointSize, const qv_wchar* fontName) {
    // The platform looks for a point size and a font name after the title only when this style bit
    // is set, so the bit and the two fields hang on the same test.
    if (fontName != nullptr) {
        style |= qv::sys::kDsSetFont;
    }
    Unit* p = PutLong(dest, style);
    p = PutLong(p, 0);
    p = PutUnit(p, static_cast<unsigned>(itemCount));
    p = PutUnit(p, static_cast<unsigned>(x));
    p = PutUnit(p, static_cast<unsigned>(y));
    p = PutUnit(p, static_cast<unsigned>(cx));
    p = PutUnit(p, static_cast<unsigned>(cy));
    p = PutUnit(p, 0); // no menu
    p = PutUnit(p, 0); // the standard dialog class
    p = PutString(p, title);
    if (fontName != nullptr) {
        p = PutUnit(p, static_cast<unsigned>(pointSize));
        p = PutString(p, fontName);
    }
    return AlignUp(p);
}

QV_API unsigned short* WriteDialogItemTemplate(unsigned short* dest, qv_ulong style, int x, int y,
                                               int cx, int cy, int id, const qv_wchar* text,
                                               const qv_wchar* className,
                                               unsigned short classAtom) {
    Unit* p = PutLong(dest, style);
    p = PutLong(p, 0);
    p = PutUnit(p, static_cast<unsigned>(x));
    p = PutUnit(p, static_cast<unsigned>(y));
    p = PutUnit(p, static_cast<unsigned>(cx));
    p = PutUnit(p, static_cast<unsigned>(cy));
    p = PutUnit(p, static_cast<unsigned>(id));
    if (className != nullptr) {
        p = PutString(p, className);
    } else {
        // 0xFFFF in place of a class name says that the next unit is the atom of a predefined
        // class, such as 0x0080 for a button.
        p = PutUnit(p, 0xFFFF);
        p = PutUnit(p, classAtom);
    }
    p = PutString(p, text);
    p = PutUnit(p, 0); // no creation data
    return AlignUp(p);
}

QV_API unsigned short* WriteDialogItemTemplate(unsigned short* dest, qv_ulong style, int x, int y,
                                               int cx, int cy, int id, const qv_wchar* text,
                                               const qv_wchar* className) {
    // The atom is ignored as long as className is not null.
    return WriteDialogItemTemplate(dest, style, x, y, cx, cy, id, text, className,
                                   static_cast<unsigned short>(0));
}

QV_API unsigned short* WriteDialogItemTemplate(unsigned short* dest, qv_ulong style, int x, int y,
                                               int cx, int cy, int id, const qv_wchar* text,
                                               unsigned short classAtom) {
    return WriteDialogItemTemplate(dest, style, x, y, cx, cy, id, text, nullptr, classAtom);
}
