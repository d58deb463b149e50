#include "unique_name.h"

#include <cstring>

namespace qv::lists {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Differences of counter values from the window's start above this many digits are
// beyond any window.
constexpr size_t kOffsetDigits = 6;
static_assert(kWindow < 1000000, "an offset within the window has at most kOffsetDigits digits");

} // namespace

// Digits are kept least significant first, so that carries grow the number at its end.
void UniqueName::Number::Set(const char* run, size_t length) {
    while (length > 1 && *run == '0') {
        ++run;
        --length;
    }
    if (length >= kCandidateSize) {
        tooLong = true;
        return;
    }
    for (size_t i = 0; i < length; ++i) {
        digits[i] = run[length - 1 - i];
    }
    count = length;
}

void UniqueName::Number::Add(uint32_t value) {
    uint32_t carry = value;
    for (size_t i = 0; carry != 0 && !tooLong; ++i) {
        if (i == count) {
            if (count + 1 >= kCandidateSize) {
                tooLong = true;
                return;
            }
            digits[count++] = '0';
        }
        uint32_t sum = static_cast<uint32_t>(digits[i] - '0') + carry % 10;
        carry /= 10;
        if (sum >= 10) {
            sum -= 10;
            ++carry;
        }
        digits[i] = static_cast<char>('0' + sum);
    }
}

UniqueName::UniqueName(const char* base, size_t size, size_t window, const core::CodePage& cp)
    : size_(size), limit_(size < kCandidateSize ? size : kCandidateSize),
      window_(window == 0        ? 1
              : window > kWindow ? kWindow
                                 : window),
      base_(base) {
    if (size == 0) {
        walking_ = false;
        return;
    }
    size_t stored = 0;
    starts_[0] = 1;
    for (const char* at = base; *at != '\0' && stored < kTemplateStop;) {
        const size_t n = core::CharLength(cp, at);
        if (!haveRun_ && n == 1 && IsDigit(*at)) {
            const char* end = at;
            while (IsDigit(*end)) {
                ++end;
            }
            haveRun_ = true;
            slot_ = length_;
            width_ = static_cast<size_t>(end - at);
            low_.Set(at, width_);
            stored += 4;
            at = end;
            continue;
        }
        stored += *at == '%' ? 2 : n;
        std::memcpy(text_ + length_, at, n);
        length_ += n;
        at += n;
        starts_[length_ / 64] |= uint64_t{1} << (length_ % 64);
    }
    if (!haveRun_) {
        // The counter starts at 2 when a name is the base name, else at 1: the first
        // window starts at 1, and the first walk also looks for the base name.
        slot_ = length_;
        width_ = 0;
        low_.Set("1", 1);
    }
    StartWindow();
}

size_t UniqueName::NumberLength(const Number& number) const {
    if (number.tooLong) {
        return kCandidateSize;
    }
    return number.count > width_ ? number.count : width_;
}

size_t UniqueName::TextKept(size_t length) const {
    const size_t room = limit_ - 1 - length;
    size_t kept = length_ < room ? length_ : room;
    while (((starts_[kept / 64] >> (kept % 64)) & 1) == 0) {
        --kept; // 0 is a start: the loop ends
    }
    return kept;
}

void UniqueName::StartWindow() {
    if (NumberLength(low_) >= limit_) {
        none_ = true;
        walking_ = false;
        return;
    }
    // The window's values take every number of digits from its first to its last.
    Number last = low_;
    last.Add(static_cast<uint32_t>(window_ - 1));
    const size_t lastDigits = last.tooLong ? kCandidateSize : last.count;
    shapeCount_ = 0;
    for (size_t digits = low_.count; digits <= lastDigits; ++digits) {
        size_t length = digits > width_ ? digits : width_;
        if (length >= limit_) {
            break;
        }
        if (shapeCount_ != 0 && shapes_[shapeCount_ - 1].length == length) {
            continue;
        }
        // The text loses its last characters until the candidate is shorter than the
        // limit: of the suffix first, then of the prefix.
        size_t text = TextKept(length);
        Shape& shape = shapes_[shapeCount_++];
        shape.length = length;
        shape.prefix = text < slot_ ? text : slot_;
        shape.suffix = text - shape.prefix;
        shape.total = text + length;
        // A longer number can make a shorter candidate, its text losing a character of
        // more bytes than the number gained.
        longest_ = shapeCount_ == 1 || shape.total > longest_ ? shape.total : longest_;
    }
    std::memset(taken_, 0, (window_ + 63) / 64 * sizeof taken_[0]);
    walking_ = true;
}

void UniqueName::Offer(const char* name) {
    if (!haveRun_ && !baseTaken_ && low_.count == 1 && low_.digits[0] == '1' &&
        std::strcmp(name, base_) == 0) {
        baseTaken_ = true;
    }
    size_t length = 0;
    while (length <= longest_ && name[length] != '\0') {
        ++length;
    }
    for (size_t i = 0; i < shapeCount_; ++i) {
        const Shape& shape = shapes_[i];
        if (shape.total != length || std::memcmp(name, text_, shape.prefix) != 0 ||
            std::memcmp(name + shape.prefix + shape.length, text_ + slot_, shape.suffix) != 0) {
            continue;
        }
        const char* digits = name + shape.prefix;
        bool number = true;
        for (size_t j = 0; j < shape.length && number; ++j) {
            number = IsDigit(digits[j]);
        }
        // Zeros pad a number to the width only; a longer one has none in front.
        if (number && (shape.length == width_ || digits[0] != '0')) {
            Mark(digits, shape.length);
        }
    }
}

// Marks the value written as `digits` (most significant first) when it lies in the
// window.
void UniqueName::Mark(const char* digits, size_t length) {
    while (length > 1 && *digits == '0') {
        ++digits;
        --length;
    }
    if (length < low_.count) {
        return;
    }
    uint32_t offset = 0;
    uint32_t scale = 1;
    int borrow = 0;
    for (size_t i = 0; i < length; ++i) {
        int digit =
            (digits[length - 1 - i] - '0') - (i < low_.count ? low_.digits[i] - '0' : 0) - borrow;
        borrow = digit < 0 ? 1 : 0;
        digit += 10 * borrow;
        if (i < kOffsetDigits) {
            offset += static_cast<uint32_t>(digit) * scale;
            scale *= 10;
        } else if (digit != 0) {
            return;
        }
    }
    if (borrow == 0 && offset < window_) {
        taken_[offset / 64] |= uint64_t{1} << (offset % 64);
    }
}

void UniqueName::EndWalk() {
    if (!haveRun_ && baseTaken_ && low_.count == 1 && low_.digits[0] == '1') {
        skip_ = 1; // the window starts at 1, the counter at 2
    }
    for (size_t offset = skip_; offset < window_; ++offset) {
        uint64_t word = ~taken_[offset / 64] >> (offset % 64);
        if (word == 0) {
            offset |= 63; // the rest of this word is taken
            continue;
        }
        while ((word & 1) == 0) {
            word >>= 1;
            ++offset;
        }
        if (offset < window_) {
            Finish(offset);
            return;
        }
    }
    skip_ = 0;
    low_.Add(static_cast<uint32_t>(window_));
    StartWindow();
}

void UniqueName::Finish(size_t offset) {
    walking_ = false;
    result_ = low_;
    result_.Add(static_cast<uint32_t>(offset));
    // Values too long for a candidate are never marked: the first of them ends the
    // search as trying the candidates in turn does.
    none_ = NumberLength(result_) >= limit_;
}

void UniqueName::Write(char* out) const {
    if (size_ == 0) {
        return;
    }
    if (none_) {
        out[0] = '\0';
        return;
    }
    size_t length = NumberLength(result_);
    size_t text = TextKept(length);
    size_t prefix = text < slot_ ? text : slot_;
    size_t suffix = text - prefix;
    char* at = out;
    std::memcpy(at, text_, prefix);
    at += prefix;
    std::memset(at, '0', length - result_.count);
    at += length - result_.count;
    for (size_t i = result_.count; i-- > 0;) {
        *at++ = result_.digits[i];
    }
    std::memcpy(at, text_ + slot_, suffix);
    at[suffix] = '\0';
}

} // namespace qv::lists
