// The message dialog's text parsing and template writing for any text, up to the usual
// 32 buttons and far beyond them: the fields, their identifiers and the text split in
// place agree with a plain model; the template, written into the block the dialog would
// take (1000 bytes, or larger for more buttons), reads back whole with the tests'
// template reader, holds exactly the controls the model expects, and leaves every byte it
// does not own zero, none written beyond the block; a block too small is refused with
// nothing written. With the whole dialog run over the simulated platform (for texts of
// up to 64 fields, past the usual block; the simulation finds each control in a walk over
// all windows), the texts it shows and the result of a command are the model's, and
// nothing is left behind.
//
// Input: the style (8 bits; 0xF0 chooses the icon), a command identifier (16 bits),
// flags (bit 0: run the whole dialog), then the formatted text, ended by a NUL byte or
// the input.
#include <qvcore/dialogs.h>

#include "dialogs/dialog_text.h"
#include <qvsim/sim.h>

#include <qvsim/dialog_template.h>
#include "fuzz_input.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using namespace qvfuzz;
using qv::dialogs::SimpleDialogField;

constexpr size_t kMostFieldsRun = 64;

// The styles of the message dialog's controls: a visible child, and a push button in the
// tab order.
constexpr uint32_t kControl = sys::kWsChild | sys::kWsVisible;
constexpr uint32_t kButton = kControl | sys::kWsTabStop;

struct Field {
    size_t offset; // of its text in the formatted text
    std::string text;
    int32_t id;
};

// The syntax, restated: fields between 0x08 bytes; after each separator one '*' (the
// default, IDOK) and then one '~' (the cancel button, IDCANCEL) are markers;
// otherwise field k has the identifier 11 + k. The title has 0 and no markers.
std::vector<Field> Parse(const std::string& text) {
    std::vector<Field> fields;
    size_t start = 0;
    for (int32_t k = 0;; ++k) {
        int32_t id = k == 0 ? 0 : 11 + k;
        if (k > 0 && start < text.size() && text[start] == '*') {
            ++start;
            id = sys::kIdOk;
        }
        if (k > 0 && start < text.size() && text[start] == '~') {
            ++start;
            id = sys::kIdCancel;
        }
        const size_t end = text.find('\b', start);
        fields.push_back({start, text.substr(start, end - start), id});
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// The result of a command: -1 for IDCANCEL, else the number of the first button
// with that identifier, else the number of buttons plus one.
int Result(const std::vector<Field>& fields, uint32_t id) {
    if (id == sys::kIdCancel) {
        return -1;
    }
    for (size_t k = 2; k < fields.size(); ++k) {
        if (static_cast<uint32_t>(fields[k].id) == id) {
            return static_cast<int>(k) - 1;
        }
    }
    return static_cast<int>(fields.size()) - 1;
}

std::string Text(HWND window) {
    QV_FUZZ_CHECK(sys::IsWindow(window));
    return sim::WindowText(window);
}

bool IconFor(uint8_t style) {
    const unsigned icon = style & SimpleDialogIconMask;
    return icon >= SimpleDialogIconHand && icon <= SimpleDialogIconAsterisk;
}

bool AllZero(const uint8_t* bytes, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

void CheckControl(const qv::sim::TemplateControl& c, uint32_t style, int16_t x, int16_t y,
                  int16_t cx, int16_t cy, int32_t id, uint16_t atom, const char* text) {
    QV_FUZZ_CHECK(c.style == style && c.exStyle == 0);
    QV_FUZZ_CHECK(c.x == x && c.y == y && c.cx == cx && c.cy == cy);
    QV_FUZZ_CHECK(c.id == static_cast<uint16_t>(id));
    QV_FUZZ_CHECK(c.classIsAtom && c.classAtom == atom);
    QV_FUZZ_CHECK(qv::sim::Narrow(c.text) == text && c.text.size() == std::strlen(text));
    QV_FUZZ_CHECK(c.creationBytes == 0);
}

void CheckTemplate(const std::vector<Field>& fields, const SimpleDialogField* split, bool hasIcon) {
    const auto numFields = static_cast<int32_t>(fields.size());
    const int32_t numButtons = numFields - 2;
    const size_t controls = fields.size() - 1 + (hasIcon ? 1 : 0);
    if (controls > 0xFFFF) {
        return; // counted in 16 bits: the dialog refuses such a text before writing
    }
    const size_t needed = qv::dialogs::SimpleDialogTemplateSize(numButtons, hasIcon);
    const size_t size = qv::dialogs::SimpleDialogTemplateBlockSize(numButtons, hasIcon);
    QV_FUZZ_CHECK(size >= 1000 && size >= needed);
    QV_FUZZ_CHECK(size == 1000 || size == needed);

    // One byte short: refused, and nothing written.
    {
        Block small(needed - 1);
        QV_FUZZ_CHECK(!qv::dialogs::WriteSimpleDialogTemplate(small.Bytes(), small.Size(), split,
                                                              numFields, hasIcon));
        QV_FUZZ_CHECK(AllZero(small.Bytes(), 0, small.Size()));
    }

    Block block(size); // zero-filled, as the dialog allocates it
    QV_FUZZ_CHECK(
        qv::dialogs::WriteSimpleDialogTemplate(block.Bytes(), size, split, numFields, hasIcon));
    qv::sim::TemplateHeader h;
    qv::sim::TemplateReader reader(block.Bytes(), size);
    QV_FUZZ_CHECK(reader.Read(&h));
    QV_FUZZ_CHECK(h.style == (sys::kWsMinimizeBox | sys::kDsModalFrame | sys::kDsSetFont) &&
                  h.exStyle == 0);
    QV_FUZZ_CHECK(h.count == controls && h.controls.size() == controls);
    QV_FUZZ_CHECK(h.x == 0 && h.y == 0 && h.cx == 181 && h.cy == 32);
    QV_FUZZ_CHECK(h.menu == 0 && h.windowClass == 0);
    QV_FUZZ_CHECK(qv::sim::Narrow(h.title) == "DIALOG" && h.hasFont && h.pointSize == 8);
    QV_FUZZ_CHECK(qv::sim::Narrow(h.font) == "MS Sans Serif");

    // The message, the icon, the buttons with identifier IDOK, then the other buttons,
    // each group in field order.
    size_t i = 0;
    CheckControl(h.controls[i++], kControl | sys::kSsCenter, 0, 0, 64, 32, fields[1].id,
                 sys::kStaticClassAtom, "TITLE");
    if (hasIcon) {
        CheckControl(h.controls[i++], kControl | sys::kSsIcon, 0, 0, 32, 32, 10,
                     sys::kStaticClassAtom, "ICON");
    }
    for (size_t k = 2; k < fields.size(); ++k) {
        if (fields[k].id == sys::kIdOk) {
            CheckControl(h.controls[i++], kButton | sys::kBsDefPushButton, 90, 32, 64, 32,
                         sys::kIdOk, sys::kButtonClassAtom, "");
        }
    }
    for (size_t k = 2; k < fields.size(); ++k) {
        if (fields[k].id != sys::kIdOk) {
            CheckControl(h.controls[i++], kButton | sys::kBsPushButton, 90, 32, 64, 32,
                         fields[k].id, sys::kButtonClassAtom, "");
        }
    }

    // Every byte between the pieces (their alignment) and after the last is untouched.
    QV_FUZZ_CHECK(AllZero(block.Bytes(), h.end, h.controls[0].offset));
    for (size_t c = 0; c + 1 < h.controls.size(); ++c) {
        QV_FUZZ_CHECK(AllZero(block.Bytes(), h.controls[c].end, h.controls[c + 1].offset));
    }
    QV_FUZZ_CHECK(h.controls.back().end == needed - 2);
    QV_FUZZ_CHECK(AllZero(block.Bytes(), h.controls.back().end, size));
}

// The whole dialog over the simulated platform, ended by one command.
void CheckDialog(const std::string& text, const std::vector<Field>& fields, uint8_t style,
                 uint16_t command) {
    constexpr uint32_t kSeed = 0xdeadbeef;
    sim::Reset();
    const sim::Resources before = sim::Outstanding();
    std::string title;
    std::map<int32_t, std::string> shown; // what the first control of each identifier shows
    sim::QueueDialogScript({sim::Call([&](HWND d) {
                                for (size_t k = 1; k < fields.size(); ++k) {
                                    HWND item = sim::DialogItem(d, fields[k].id);
                                    QV_FUZZ_CHECK(item != nullptr);
                                    shown[fields[k].id] = Text(item);
                                }
                                title = Text(d);
                            }),
                            sim::Command(command)});
    sys::SetLastError(kSeed);
    const int result = SimpleDialog(nullptr, style, "%s", text.c_str());
    QV_FUZZ_CHECK(sim::Outstanding() == before);
    if (fields.size() < 3) {
        QV_FUZZ_CHECK(result == 0 && sys::GetLastError() == kSeed);
        QV_FUZZ_CHECK(sim::DialogRuns().empty());
        return;
    }
    QV_FUZZ_CHECK(result == Result(fields, command));
    QV_FUZZ_CHECK(sys::GetLastError() == kSeed);
    // Each field's text was set on the first control with its identifier, in field order,
    // so that control shows the last such field's text.
    std::map<int32_t, std::string> expected;
    for (size_t k = 1; k < fields.size(); ++k) {
        expected[fields[k].id] = fields[k].text;
    }
    QV_FUZZ_CHECK(shown == expected);
    QV_FUZZ_CHECK(title == fields[0].text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input input(data, size);
    const uint8_t style = input.Byte();
    const uint16_t command = input.U16();
    const uint8_t flags = input.Byte();
    const std::string text = input.Until(0);
    const std::vector<Field> fields = Parse(text);

    // The text split in place, in a block of its exact size.
    Block buffer = Block::Of(text);
    const int32_t count = qv::dialogs::CountDialogFields(buffer.Chars());
    QV_FUZZ_CHECK(count == static_cast<int32_t>(fields.size()));
    std::unique_ptr<SimpleDialogField[]> split(new SimpleDialogField[fields.size()]);
    qv::dialogs::SplitDialogText(buffer.Chars(), split.get());
    std::string separated = text;
    for (char& c : separated) {
        c = c == '\b' ? '\0' : c;
    }
    QV_FUZZ_CHECK(buffer.Text(0, text.size()) == separated && buffer.Bytes()[text.size()] == 0);
    for (size_t k = 0; k < fields.size(); ++k) {
        QV_FUZZ_CHECK(split[k].text == buffer.Chars() + fields[k].offset);
        QV_FUZZ_CHECK(split[k].text == fields[k].text && split[k].id == fields[k].id);
    }

    if (fields.size() >= 3) {
        const auto numFields = static_cast<int32_t>(fields.size());
        QV_FUZZ_CHECK(qv::dialogs::CommandResult(split.get(), numFields, 2, numFields - 2,
                                                 command) == Result(fields, command));
        CheckTemplate(fields, split.get(), IconFor(style));
        QV_FUZZ_CHECK((qv::dialogs::IconIdForStyle(style) != 0) == IconFor(style));
    }
    if ((flags & 1) != 0 && fields.size() <= kMostFieldsRun) {
        CheckDialog(text, fields, style, command);
    }
    return 0;
}
