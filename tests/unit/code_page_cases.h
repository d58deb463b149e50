// For the native tests of text in a code page: the simulated process set to it, with the
// reference model's view of it (characters decoded first) and its samples.
#pragma once

#include "support/code_page_model.h"
#include "support/code_page_samples.h"

#include <qvsim/sim.h>

#include <string>
#include <vector>

namespace qvtest {

struct TestedCodePage {
    unsigned id;
    qvmodel::CodePage model;
    const qvmodel::CodePageSamples& samples;
};

// Sets the simulated process's ANSI code page (one that the samples cover).
inline TestedCodePage UseCodePage(unsigned id) {
    qv::sim::SetCodePage(id);
    return {id, qvmodel::KnownCodePage(id), *qvmodel::SamplesFor(id)};
}

// The code page's samples that it has.
inline std::vector<std::string> SampleTexts(const qvmodel::CodePageSamples& s) {
    std::vector<std::string> texts;
    for (const qvmodel::Sample& sample :
         {s.backslashTrail, s.pair, s.upper, s.lower, s.three, s.pipeTrail, s.atTrail}) {
        if (sample.bytes != nullptr) {
            texts.emplace_back(sample.bytes);
        }
    }
    return texts;
}

// Text that steps differently in each kind of code page, broken text among it: lead bytes
// at the end and before any byte, cut, overlong and stray UTF-8 sequences.
inline std::vector<std::string> MixedTexts() {
    return {"\x95\x5C\x8E\xA6",
            "a\x95\x5C"
            "b",
            "\xB1\x95",
            "\x81\x20",
            "\x81\x5C\x80\xFF",
            "\xE8\xA1\xA8\xF0\x9F\x98\x80"
            "a",
            "\xC2\x80\xDF\xBF",
            "\xE0\xA0\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF",
            "\xE8\xA1",
            "\x80\xBF",
            "\xC0\xAF\xE0\x9F\x80\xED\xA0\x80",
            "\xF0\x8F\xBF\xBF\xF4\x90\x80\x80\xF5",
            "\xE3\x82"
            "a\xE3",
            "\xE9\xFC",
            "plain ASCII"};
}

} // namespace qvtest
