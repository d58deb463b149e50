// The text rules over any bytes in a double-byte code page, in UTF-8 and in a single-byte
// one, against the reference model of code-page text, which decodes the characters
// first: characters and cuts, the string routines (matches that begin and end on
// characters, their removal, the bounded copy), the last component of a path, the
// administrative-share name cut to its buffer, and the default order of names. What a
// routine only reads lies in a block of its exact size; the bytes around what it writes
// are guards.
//
// Input: the code page (a byte: 932, 936, 949, 950, 65001 or 1252, in turn), a size (16
// bits), then two texts A and B, each ended by a NUL byte or the input.
#include <qvcore/strings.h>

#include "core/ansi_code_page.h"
#include "core/code_page.h"
#include "files/path_rules.h"
#include "lists/fold_compare.h"
#include <qvsim/sim.h>

#include "../tests/support/code_page_model.h"
#include "fuzz_input.h"

#include <string>

namespace {

using qvfuzz::Block;

constexpr size_t kLongest = 2000; // the model's cut holds texts shorter than 8 KiB
constexpr uint8_t kGuardByte = 0xA5;
constexpr size_t kGuard = 8;

int Sign(int v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

size_t At(const char* match, const char* text) {
    return match == nullptr ? std::string::npos : static_cast<size_t>(match - text);
}

void CheckCharacters(const qv::core::CodePage& cp, const qvmodel::CodePage& model,
                     const std::string& text, size_t size) {
    const Block t = Block::Of(text);
    for (size_t i = 0; i < text.size();) {
        const size_t length = qvmodel::CharLength(model, t.Chars() + i);
        QV_FUZZ_CHECK(qv::core::CharLength(cp, t.Chars() + i) == length);
        i += length;
    }
    // Only the first size - 1 bytes are there to be read, unless the text ends sooner.
    const size_t readable = size == 0 ? 0 : size - 1;
    const bool whole = text.size() < readable;
    const Block bounded = Block::Of(whole ? text : text.substr(0, readable), whole);
    const size_t kept = qvmodel::BoundedCutLength(model, text.c_str(), size);
    QV_FUZZ_CHECK(qv::core::CutLength(cp, bounded.Chars(), size) == kept);
    QV_FUZZ_CHECK(kept == 0 || qvmodel::IsBoundary(model, text.c_str(), kept));

    Block dest(size + kGuard, kGuardByte);
    strnzcpy(dest.Chars(), bounded.Chars(), size);
    if (size != 0) {
        std::string expected = text.substr(0, kept);
        expected.resize(size, '\0');
        QV_FUZZ_CHECK(dest.Text(0, size) == expected);
    }
    QV_FUZZ_CHECK(dest.Text(size, size + kGuard) == std::string(kGuard, char(kGuardByte)));
}

void CheckStrings(const qvmodel::CodePage& model, const std::string& a, const std::string& b) {
    const Block text = Block::Of(a);
    const Block find = Block::Of(b);
    QV_FUZZ_CHECK(At(substr(text.Chars(), find.Chars()), text.Chars()) ==
                  At(qvmodel::FindMatch(model, a.c_str(), b.c_str()), a.c_str()));

    Block edited = Block::Of(a);
    std::string expected = a;
    remstring(edited.Chars(), find.Chars());
    qvmodel::RemoveMatches(model, &expected[0], b.c_str());
    QV_FUZZ_CHECK(std::string(edited.Chars()) == expected.c_str());
}

void CheckPaths(const qv::core::CodePage& cp, const qvmodel::CodePage& model, const std::string& a,
                const std::string& b, size_t size) {
    QV_FUZZ_CHECK(qv::files::LastComponentStart(a.c_str(), a.size(), cp) ==
                  qvmodel::LastComponentStart(model, a.c_str(), "\\:"));

    // The share name of a drive-letter path: the text after its first '\' that is a
    // character, then the whole cut as a bounded copy cuts.
    const std::string path = "C:" + a;
    std::string rest;
    for (size_t i = 0; i < path.size(); i += qvmodel::CharLength(model, path.c_str() + i)) {
        if (path[i] == '\\') {
            rest = path.substr(i + 1);
            break;
        }
    }
    const std::string full = "\\\\" + b + "\\C$\\" + rest;
    const size_t n = size == 0 ? 1 : size;
    Block out(n + kGuard, kGuardByte);
    QV_FUZZ_CHECK(
        qv::files::FormatAdministrativeShareName(out.Chars(), n, b.c_str(), path.c_str(), cp));
    const size_t kept =
        full.size() < n ? full.size() : qvmodel::BoundedCutLength(model, full.c_str(), n);
    QV_FUZZ_CHECK(std::string(out.Chars()) == full.substr(0, kept));
    QV_FUZZ_CHECK(out.Text(n, n + kGuard) == std::string(kGuard, char(kGuardByte)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const unsigned kCodePages[] = {932, 936, 949, 950, 65001, 1252};
    qvfuzz::Input input(data, size);
    const unsigned id = kCodePages[input.Byte() % 6];
    const size_t bufferSize = input.U16() % (kLongest + 8);
    const std::string a = input.Until(0).substr(0, kLongest);
    const std::string b = input.Until(0).substr(0, kLongest);

    qv::sim::Reset();
    qv::sim::SetCodePage(id);
    const qvmodel::CodePage model = qvmodel::KnownCodePage(id);
    const qv::core::CodePage cp = qv::core::AnsiCodePage();

    CheckCharacters(cp, model, a, bufferSize);
    CheckStrings(model, a, b);
    CheckStrings(model, b, a);
    CheckPaths(cp, model, a, b, bufferSize);
    QV_FUZZ_CHECK(Sign(qv::lists::CompareFolded(cp, a.c_str(), b.c_str())) ==
                  Sign(qvmodel::CompareFolded(model, a.c_str(), b.c_str())));
    return 0;
}
