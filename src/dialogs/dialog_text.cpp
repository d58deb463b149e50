// The message dialog's text syntax, icon table, template and result mapping.
#include "dialog_text.h"

#if defined(_WIN32)
#define QV_TEXT16(s) L##s
#else
#define QV_TEXT16(s) u##s
#endif

namespace qv::dialogs {

namespace {

constexpr qv_ulong kDialogStyle = 0x00020080;  // DS_MODALFRAME | WS_MINIMIZEBOX
constexpr qv_ulong kMessageStyle = 0x50000001; // WS_CHILD | WS_VISIBLE | SS_CENTER
constexpr qv_ulong kIconStyle = 0x50000003;    // WS_CHILD | WS_VISIBLE | SS_ICON
constexpr qv_ulong kDefaultStyle = 0x50010001; // ... | WS_TABSTOP | BS_DEFPUSHBUTTON
constexpr qv_ulong kButtonStyle = 0x50010000;  // ... | WS_TABSTOP | BS_PUSHBUTTON
constexpr unsigned short kButtonAtom = 0x0080;
constexpr unsigned short kStaticAtom = 0x0082;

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

void SplitDialogText(char* text, SimpleDialogField* fields) {
    fields[0] = {text, 0};
    int32_t k = 1;
    for (char* p = text; *p != '\0';) {
        if (*p != kFieldSeparator) {
            ++p;
            continue;
        }
        *p++ = '\0';
        int32_t id = 11 + k;
        if (*p == '*') {
            ++p;
            id = 1;
        }
        if (*p == '~') {
            ++p;
            id = 2;
        }
        fields[k] = {p, id};
        ++k;
    }
}

intptr_t IconIdForStyle(uint32_t style) {
    switch (style & 0xF0) {
    case 0x10:
        return 32513; // IDI_HAND
    case 0x20:
        return 32514; // IDI_QUESTION
    case 0x30:
        return 32515; // IDI_EXCLAMATION
    case 0x40:
        return 32516; // IDI_ASTERISK
    default:
        return 0;
    }
}

int32_t CommandResult(const SimpleDialogField* fields, int32_t numFields, int32_t firstButton,
                      int32_t numButtons, uint32_t id) {
    if (id == 2) {
        return -1;
    }
    for (int32_t k = firstButton; k < numFields; ++k) {
        if (static_cast<uint32_t>(fields[k].id) == id) {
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
    return size > kTemplateBlockSize ? size : kTemplateBlockSize;
}

bool WriteSimpleDialogTemplate(void* block, size_t size, const SimpleDialogField* fields,
                               int32_t numFields, bool hasIcon) {
    if (size < SimpleDialogTemplateSize(numFields - kFirstButton, hasIcon)) {
        return false;
    }
    auto* p = static_cast<unsigned short*>(block);
    int itemCount = numFields - 1 + (hasIcon ? 1 : 0);
    p = WriteDialogTemplate(p, kDialogStyle, itemCount, 0, 0, 181, 32, QV_TEXT16("DIALOG"), 8,
                            QV_TEXT16("MS Sans Serif"));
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
    for (int32_t k = kFirstButton; k < numFields; ++k) {
        if (fields[k].id != 1) {
            p = WriteDialogItemTemplate(p, kButtonStyle, 90, 32, 64, 32, fields[k].id,
                                        QV_TEXT16(""), kButtonAtom);
        }
    }
    return true;
}

} // namespace qv::dialogs
