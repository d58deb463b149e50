// The four string routines on any two strings, inside bounded buffers: each result is
// checked against a plain model, the bytes around every buffer a routine writes are
// guards that must stay as they were, and what a routine only reads lies in a block of
// its exact size.
//
// Input: size (16 bits) for strnzcpy, insertion point (16 bits, taken modulo the
// text's length + 1), then two strings A and B, each ended by a NUL byte.
#include <qvcore/strings.h>

#include "fuzz_input.h"

#include <string>

namespace {

using qvfuzz::Block;

constexpr size_t kGuard = 16;
constexpr uint8_t kGuardByte = 0xA5;
constexpr uint8_t kUnwritten = 0xEE;

// A buffer of size bytes between two runs of guard bytes.
class Guarded {
public:
    Guarded(size_t size, uint8_t fill) : block_(size + 2 * kGuard, kGuardByte), size_(size) {
        std::memset(Buffer(), fill, size);
    }
    char* Buffer() const { return block_.Chars() + kGuard; }
    std::string Contents() const { return block_.Text(kGuard, kGuard + size_); }
    bool GuardsIntact() const {
        for (size_t i = 0; i < kGuard; ++i) {
            if (block_.Bytes()[i] != kGuardByte ||
                block_.Bytes()[kGuard + size_ + i] != kGuardByte) {
                return false;
            }
        }
        return true;
    }

private:
    Block block_;
    size_t size_;
};

char Fold(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Where find first matches text, ASCII letters folded; npos when it does not, and
// always for an empty text.
size_t ModelFind(const std::string& text, const std::string& find) {
    for (size_t at = 0; at < text.size() && at + find.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < find.size() && Fold(text[at + i]) == Fold(find[i])) {
            ++i;
        }
        if (i == find.size()) {
            return at;
        }
    }
    return std::string::npos;
}

void CheckStrnzcpy(const std::string& source, size_t size) {
    // Only what may be read is there: the first size - 1 characters, or the whole
    // string with its NUL when it is shorter.
    const size_t readable = size == 0 ? 0 : size - 1;
    const bool whole = source.size() < readable;
    Block from = Block::Of(whole ? source : source.substr(0, readable), whole);
    Guarded dest(size, kUnwritten);
    QV_FUZZ_CHECK(strnzcpy(dest.Buffer(), from.Chars(), size) == dest.Buffer());
    QV_FUZZ_CHECK(dest.GuardsIntact());
    if (size == 0) {
        return;
    }
    std::string expected = source.substr(0, readable);
    expected.resize(size, '\0'); // every byte written, the last always NUL
    QV_FUZZ_CHECK(dest.Contents() == expected);
}

void CheckStrins(const std::string& text, size_t point, const std::string& insert) {
    point %= text.size() + 1;
    // Exactly the room the routine needs from the point on.
    Guarded buffer(text.size() + insert.size() + 1, kUnwritten);
    std::memcpy(buffer.Buffer(), text.c_str(), text.size() + 1);
    Block what = Block::Of(insert);
    char* at = buffer.Buffer() + point;
    QV_FUZZ_CHECK(strins(at, what.Chars()) == at);
    QV_FUZZ_CHECK(buffer.GuardsIntact());
    std::string expected = text.substr(0, point) + insert + text.substr(point);
    QV_FUZZ_CHECK(buffer.Contents() == expected + '\0');
}

void CheckSubstr(const std::string& text, const std::string& find) {
    Block haystack = Block::Of(text);
    Block needle = Block::Of(find);
    const char* found = substr(haystack.Chars(), needle.Chars());
    size_t expected = ModelFind(text, find);
    if (expected == std::string::npos) {
        QV_FUZZ_CHECK(found == nullptr);
    } else {
        QV_FUZZ_CHECK(found == haystack.Chars() + expected);
    }
}

void CheckRemstring(const std::string& text, const std::string& remove) {
    Guarded buffer(text.size() + 1, kUnwritten);
    std::memcpy(buffer.Buffer(), text.c_str(), text.size() + 1);
    Block what = Block::Of(remove);
    remstring(buffer.Buffer(), what.Chars());
    QV_FUZZ_CHECK(buffer.GuardsIntact());
    std::string expected = text;
    if (!remove.empty()) { // an empty string to remove leaves the text as it is
        for (size_t at; (at = ModelFind(expected, remove)) != std::string::npos;) {
            expected.erase(at, remove.size());
        }
    }
    // The text shrinks in place; the bytes after its new NUL are the old text's tail.
    QV_FUZZ_CHECK(std::string(buffer.Buffer()) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qvfuzz::Input input(data, size);
    const size_t copySize = input.U16();
    const size_t point = input.U16();
    const std::string a = input.Until(0);
    const std::string b = input.Until(0);

    CheckStrnzcpy(a, copySize);
    CheckStrins(a, point, b);
    CheckSubstr(a, b);
    CheckSubstr(b, a);
    CheckRemstring(a, b);
    return 0;
}
