// Unique names derived from a base name: the rules of XPList::MakeUniqueName, apart from
// the list whose names are taken.
#pragma once

#include "../core/code_page.h"

#include <cstddef>
#include <cstdint>

namespace qv::lists {

// The limits: reading of the base name stops once the stored template (one byte per
// character, two per '%', four for the digit run) holds kTemplateStop bytes; a
// candidate holds at most kCandidateSize - 1 characters.
constexpr size_t kTemplateSize = 1008;
constexpr size_t kTemplateStop = 997;
constexpr size_t kCandidateSize = 1024;

// Counter values whose candidates one walk over the names decides about.
constexpr size_t kWindow = 32768;

// The search for the first candidate made from a base name that is shorter than the
// size and that no name bears; see XPList::MakeUniqueName for the rules and the
// decisions.
//
// The candidates depend on the template and the counter only, so a walk over the names
// marks which of the next kWindow counter values a name takes, and the first value left
// unmarked is the one that trying the candidates one by one ends at. Only when every
// value of the window is taken does the next window need another walk. Fixed buffers,
// no allocation:
//
//     UniqueName search(base, size);
//     while (search.Walking()) {
//         for (each name of the list) search.Offer(name);
//         search.EndWalk();
//     }
//     search.Write(out);
//
// base is read in the constructor and, without a digit run, compared with the names
// during the first walk; out is written by Write only, so the two may be one buffer.
// `window` (1 to kWindow) only sets how many values a walk decides about. base is read a
// character of `cp` at a time, and candidates are shortened by whole characters.
class UniqueName {
public:
    UniqueName(const char* base, size_t size, size_t window = kWindow,
               const core::CodePage& cp = core::CodePage{});
    UniqueName(const UniqueName&) = delete;
    UniqueName& operator=(const UniqueName&) = delete;

    // Whether the names must be walked (again) before the result is known.
    bool Walking() const { return walking_; }
    // Every name of the list, once in each walk, in any order.
    void Offer(const char* name);
    void EndWalk();
    // The result with its NUL (the empty string when not even the number fits); with a
    // size of 0 nothing.
    void Write(char* out) const;

private:
    // A counter value as decimal digits without leading zeros ("0" for zero); one with
    // kCandidateSize digits or more makes no candidate.
    struct Number {
        char digits[kCandidateSize];
        size_t count = 0;
        bool tooLong = false;
        void Set(const char* run, size_t length);
        void Add(uint32_t value);
    };
    // How candidates look whose number has `length` characters (padding included): the
    // template's text shortened to fit, prefix + number + suffix.
    struct Shape {
        size_t length;
        size_t prefix;
        size_t suffix;
        size_t total;
    };

    size_t NumberLength(const Number& number) const;
    // The bytes of the template's text that a candidate whose number takes `length`
    // characters keeps: as many whole characters from its start as leave it shorter than
    // the limit.
    size_t TextKept(size_t length) const;
    void StartWindow();
    void Mark(const char* digits, size_t length);
    void Finish(size_t offset);

    // The template: prefix and suffix in `text_`, the number slot at `slot_`; bit i of
    // `starts_` set where a character of the text begins (or the text ends) at byte i.
    char text_[kTemplateSize];
    uint64_t starts_[kTemplateSize / 64 + 1] = {};
    size_t length_ = 0;
    size_t slot_ = 0;
    size_t width_ = 0;

    size_t size_;
    size_t limit_; // candidates are shorter than this
    size_t window_;
    const char* base_;
    bool haveRun_ = false;
    bool baseTaken_ = false;

    bool walking_ = true;
    Number low_;      // the window's first counter value
    size_t skip_ = 0; // values of the window below the counter's start
    Shape shapes_[8]; // one per number length the window's values take
    size_t shapeCount_ = 0;
    size_t longest_ = 0; // the longest candidate of the shapes
    uint64_t taken_[kWindow / 64];

    Number result_;
    bool none_ = false; // not even the number fits
};

} // namespace qv::lists
