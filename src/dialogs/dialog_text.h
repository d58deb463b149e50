// The message dialog's pure pieces: its text syntax, its icon table, its template and
// the mapping of a command to its result.
#pragma once

#include <qvcore/dialogs.h>

#include <cstddef>
#include <cstdint>

namespace qv::dialogs {

// One field of the formatted text: a pointer into the text and its control identifier
// (0 for the title).
struct SimpleDialogField {
    char* text;
    int32_t id;
};

constexpr char kFieldSeparator = 0x08;
constexpr int32_t kIconControlId = 10;
constexpr int32_t kFirstButton = 2;
// The template block of an ordinary dialog (32 buttons, 30 with an icon).
constexpr size_t kTemplateBlockSize = 1000;
// DLGTEMPLATE counts its controls in 16 bits.
constexpr int32_t kMaxControls = 0xFFFF;

// The number of fields of a formatted text: one more than its separators. The text is
// shorter than INT32_MAX bytes (the formatter's count is an int).
int32_t CountDialogFields(const char* text);

// Splits the text in place into `fields` (CountDialogFields(text) entries): each
// separator becomes a NUL; field k >= 1 gets the identifier 11 + k, or 1 when it begins
// with '*', then 2 when it (after a '*' stepped over) begins with '~'; the markers are
// stepped over. Field 0 (the title) has identifier 0 and never a marker.
void SplitDialogText(char* text, SimpleDialogField* fields);

// The integer-resource identifier of the system icon that style & 0xF0 chooses, or 0.
intptr_t IconIdForStyle(uint32_t style);

// The dialog's result for a command identifier: the number (from 1) of the first button
// field with that identifier, or numButtons + 1; -1 for the identifier 2.
int32_t CommandResult(const SimpleDialogField* fields, int32_t numFields, int32_t firstButton,
                      int32_t numButtons, uint32_t id);

// The bytes the message dialog's template takes: the header and the message 104, the
// icon 36, each button 28.
size_t SimpleDialogTemplateSize(int32_t numButtons, bool hasIcon);

// The block the message dialog writes its template into: the usual 1000 bytes, or as
// many as SimpleDialogTemplateSize says when more buttons need more.
size_t SimpleDialogTemplateBlockSize(int32_t numButtons, bool hasIcon);

// Writes the message dialog's template into a zero-filled, 4-byte-aligned block of
// `size` bytes: the header, the message, the icon (when there is one), the buttons with
// identifier 1, then the other buttons, each group in field order. False, with nothing
// written, when the block is smaller than SimpleDialogTemplateSize says.
bool WriteSimpleDialogTemplate(void* block, size_t size, const SimpleDialogField* fields,
                               int32_t numFields, bool hasIcon);

} // namespace qv::dialogs
