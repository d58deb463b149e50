// The message dialog's text syntax, icon table, template and result mapping.
#include "dialog_text.h"

#include "sys/user/dialogs.h"

#if defined(_WIN32)
// Dialog templates hold 16-bit characters, which wchar_t is on Windows but not on other platforms.
#define QV_TEXT16(s) L##s
#else
#define QV_TEXT16(s) u##s
#endif

namespace qv::dialogs {

namespace {

using namespace sys;

constexpr qv_ulong kDialogStyle = kDsModalFrame | kWsMinimizeBox;
constexpr qv_ulong kMessageStyle = kWsChild | kWsVisible | kSsCenter;
constexpr qv_ulong kIconStyle = kWsChild | kWsVisible | kSsIcon;
constexpr qv_ulong kDefaultStyle = kWsChild | kWsVisible | kWsTabStop | kBsDefPushButton;
constexpr qv_ulong kButtonStyle = kWsChild | kWsVisible | kWsTabStop | kBsPushButton;
constexpr unsigned short kButtonAtom = kButtonClassAtom;
constexpr unsigned short kStaticAtom = kStaticClassAtom;

// These must match what WriteSimpleDialogTemplate emits, because its one size check relies on
// them. A button, for example, is an 18-byte item header, 4 bytes of class atom, 2 of empty
// caption and 2 of creation-data length: 26, padded to 28. Changing a caption or the font name
// changes the sums.
constexpr size_t kHeaderAndMessageBytes = 104;
constexpr size_t kIconBytes = 36;
constexpr size_t kButtonBytes = 28;

} // namespace

int32_t CountDialogFields(const char* text) {
    int32_t count = 1;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == kFieldSeparator) {
            ++count;
        }
    }
    return count;
}

// The fields point into text, so text must outlive them. With | for the separator,
// "Title|Sure?|*Yes|~No" gives Title 0, Sure? 12, Yes 1 and No 2.
void SplitDialogText(char* text, SimpleDialogField* fields) {
    fields[0] = {text, 0};
    int32_t k = 1;
    for (char* p = text; *p != '\0';) {
        if (*p != kFieldSeparator) {
            ++p;
            continue;
        }
        *p++ = '\0';
        // Counting starts at 12 for field 1, clear of 1, 2 and kIconControlId.
        int32_t id = 11 + k;
        if (*p == '*') {
            ++p;
            id = 1;
        }
        // The order matters: "*~No" becomes No with identifier 2, while "~*No" keeps its star as
        // text.
        if (*p == '~') {
            ++p;
            id = 2;
        }
        // p stays on the field's first character, so a separator right there ends an empty field
        // on the next turn.
        fields[k] = {p, id};
        ++k;
    }
}

intptr_t IconIdForStyle(uint32_t style) {
    switch (style & SimpleDialogIconMask) {
    case SimpleDialogIconHand:
        return sys::kIdiHand;
    case SimpleDialogIconQuestion:
        return sys::kIdiQuestion;
    case SimpleDialogIconExclamation:
        return sys::kIdiExclamation;
    case SimpleDialogIconAsterisk:
        return sys::kIdiAsterisk;
    default:
        return 0;
    }
}

int32_t CommandResult(const SimpleDialogField* fields, int32_t numFields, int32_t firstButton,
                      int32_t numButtons, uint32_t id) {
    // Tested before the fields, so a button marked '~' gives -1 and not its number.
    if (id == static_cast<uint32_t>(sys::kIdCancel)) {
        return -1;
    }
    for (int32_t k = firstButton; k < numFields; ++k) {
        if (static_cast<uint32_t>(fields[k].id) == id) {
            // Field 3 with firstButton 2 gives 3 - 2 + 1 = 2, the second button.
            return k - firstButton + 1;
        }
    }
    return numButtons + 1;
}

size_t SimpleDialogTemplateSize(int32_t numButtons, bool hasIcon) {
    return kHeaderAndMessageBytes + (hasIcon ? kIconBytes : 0) +
           kButtonBytes * static_cast<size_t>(numButtons > 0 ? numButtons : 0);
}

size_t SimpleDialogTemplateBlockSize(int32_t numButtons, bool hasIcon) {
    size_t size = SimpleDialogTemplateSize(numButtons, hasIcon);
    // 32 buttons without an icon take 104 + 32 × 28 = 1000 bytes, just the usual block; 33 take
    // 1028.
    return size > kTemplateBlockSize ? size : kTemplateBlockSize;
}

bool WriteSimpleDialogTemplate(void* block, size_t size, const SimpleDialogField* fields,
                               int32_t numFields, bool hasIcon) {
    if (size < SimpleDialogTemplateSize(numFields - kFirstButton, hasIcon)) {
        return false;
    }
    auto* p = static_cast<unsigned short*>(block);
    // The title is no control; each other field is one.
    int itemCount = numFields - 1 + (hasIcon ? 1 : 0);
    p = WriteDialogTemplate(p, kDialogStyle, itemCount, 0, 0, 181, 32, QV_TEXT16("DIALOG"), 8,
                            QV_TEXT16("MS Sans Serif"));
    // InitDialog later replaces the captions DIALOG and TITLE with the texts of fields 0 and 1.
    p = WriteDialogItemTemplate(p, kMessageStyle, 0, 0, 64, 32, fields[1].id, QV_TEXT16("TITLE"),
                                kStaticAtom);
    if (hasIcon) {
        p = WriteDialogItemTemplate(p, kIconStyle, 0, 0, 32, 32, kIconControlId, QV_TEXT16("ICON"),
                                    kStaticAtom);
    }
    // The default button comes first among the buttons, whatever its place in the text.
    for (int32_t k = kFirstButton; k < numFields; ++k) {
        if (fields[k].id == 1) {
            p = WriteDialogItemTemplate(p, kDefaultStyle, 90, 32, 64, 32, 1, QV_TEXT16(""),
                                        kButtonAtom);
        }
    }
    // The two passes have opposite conditions, so each button is written once and itemCount holds.
    // Tab order follows the order of the items.
    for (int32_t k = kFirstButton; k < numFields; ++k) {
        if (fields[k].id != 1) {
            p = WriteDialogItemTemplate(p, kButtonStyle, 90, 32, 64, 32, fields[k].id,
                                        QV_TEXT16(""), kButtonAtom);
        }
    }
    return true;
}

} // namespace qv::dialogs
