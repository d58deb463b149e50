// MakeUniqueName against the plain method: build each candidate in turn and search the
// names for it, the next counter value after each taken one. The library walks the names
// once for a window of counter values; on random lists and templates, with windows small
// enough to be passed many times and with its own, the names must come out the same, in
// every tested code page with its characters in the names.
#include <qvcore/lists.h>

#include "core/ansi_code_page.h"
#include "lists/unique_name.h"
#include "unit/code_page_cases.h"
#include "unit/lists_unique_name_model.h"
#include "unit/lists_test_nodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using qv::lists::kCandidateSize;
using Taken = std::function<bool(const std::string&)>;

// The code page of the names: the simulated process's, and the model's view of it.
qvmodel::CodePage gModel = qvmodel::KnownCodePage(1252);

// One search per candidate; "<nothing>" for a size of 0, where nothing is written.
std::string Plain(const std::string& base, size_t size, const Taken& taken) {
    return size == 0 ? "<nothing>" : qvmodel::PlainUniqueName(gModel, base, size, taken);
}

// The search itself over a set of names, with any window.
std::string Searched(const std::string& base, size_t size, const std::vector<std::string>& names,
                     size_t window) {
    qv::lists::UniqueName search(base.c_str(), size, window, qv::core::AnsiCodePage());
    while (search.Walking()) {
        for (const std::string& name : names) {
            search.Offer(name.c_str());
        }
        search.EndWalk();
    }
    std::string out(kCandidateSize + 1, '#');
    search.Write(&out[0]);
    return size == 0 ? (out[0] == '#' ? "<nothing>" : "<written>") : out.c_str();
}

struct Named {
    std::vector<std::unique_ptr<qvtest::Node>> nodes;
    std::vector<std::string> names;
    XPList list;

    explicit Named(std::vector<std::string> taken) : names(std::move(taken)) {
        for (const std::string& name : names) {
            nodes.push_back(std::make_unique<qvtest::Node>(name.c_str()));
            list.AddTail(nodes.back().get());
        }
    }
    Named(const Named&) = delete;
    Named& operator=(const Named&) = delete;
    ~Named() { qvtest::Unlink(list); }

    std::string Unique(const std::string& base, size_t size) const {
        std::string out(size + 1, '#');
        list.MakeUniqueName(base.c_str(), &out[0], size);
        return size == 0 ? (out[0] == '#' ? "<nothing>" : "<written>") : out.c_str();
    }
};

// Base names from a few characters (and the code page's samples), digit runs of any
// length (leading zeros and more than 18 digits among them), percent signs, and now and
// then a long tail.
std::string RandomBase(std::mt19937& random, const std::vector<std::string>& samples = {}) {
    static const char kCharacters[] = "ab%. Z";
    std::string base;
    int parts = static_cast<int>(random() % 5);
    for (int i = 0; i < parts; ++i) {
        if (random() % 3 == 0) {
            int digits = random() % 8 == 0 ? 19 + static_cast<int>(random() % 6)
                                           : 1 + static_cast<int>(random() % 4);
            for (int d = 0; d < digits; ++d) {
                base += static_cast<char>(random() % 3 == 0 ? '9' : '0' + random() % 10);
            }
        } else if (!samples.empty() && random() % 2 == 0) {
            base += samples[random() % samples.size()];
        } else {
            base.append(1 + random() % 3, kCharacters[random() % 6]);
        }
    }
    if (random() % 50 == 0) {
        const std::string tail = samples.empty() ? "q" : samples[random() % samples.size()];
        for (size_t n = 990 + random() % 40; n > 0; n -= n < tail.size() ? n : tail.size()) {
            base += tail;
        }
    }
    return base;
}

size_t RandomSize(std::mt19937& random) {
    switch (random() % 6) {
    case 0:
        return random() % 4;
    case 1:
    case 2:
        return 2 + random() % 12;
    case 3:
        return 1024 + random() % 8;
    default:
        return 14 + random() % 40;
    }
}

// Names that the search meets: runs of the very candidates it would try (each the
// answer of the plain method with the names so far), some taken out again for gaps, the
// base name, shortened and other names, some twice.
std::vector<std::string> RandomNames(std::mt19937& random, const std::string& base) {
    std::set<std::string> taken;
    auto isTaken = [&](const std::string& name) { return taken.count(name) != 0; };
    std::vector<std::string> names;
    if (random() % 2 == 0) {
        names.push_back(base);
        taken.insert(base);
    }
    int runs = static_cast<int>(random() % 4);
    for (int run = 0; run < runs; ++run) {
        size_t size = RandomSize(random);
        int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            std::string next = Plain(base, size, isTaken);
            if (next.empty() || next == "<nothing>") {
                break;
            }
            taken.insert(next);
            names.push_back(next);
        }
    }
    for (int gaps = static_cast<int>(random() % 3); gaps > 0 && !names.empty(); --gaps) {
        size_t at = random() % names.size();
        taken.erase(names[at]);
        names.erase(names.begin() + static_cast<long>(at));
    }
    // Near misses: numbers with a zero in front, or in other places of the base.
    for (int others = static_cast<int>(random() % 5); others > 0; --others) {
        std::string other = base.substr(0, random() % (base.size() + 1)) +
                            (random() % 2 == 0 ? "0" : "") + std::to_string(random() % 200) +
                            base.substr(std::min<size_t>(random() % 3, base.size()));
        names.push_back(other);
    }
    if (!names.empty() && random() % 4 == 0) {
        names.push_back(names[random() % names.size()]);
    }
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

// Random lists and templates (with these characters among the others): the exported
// member, and the search itself with each window, give the plain method's name.
void CheckRandomTemplates(std::mt19937& random, int count, const std::vector<std::string>& samples,
                          std::initializer_list<size_t> windows, const std::string& where) {
    for (int i = 0; i < count; ++i) {
        const std::string base = RandomBase(random, samples);
        Named named(RandomNames(random, base));
        auto inList = [&](const std::string& name) {
            return named.list.FindByName(name.c_str()) != nullptr;
        };
        for (int sizes = 0; sizes < 3; ++sizes) {
            const size_t size = RandomSize(random);
            const std::string expected = Plain(base, size, inList);
            ASSERT_EQ(named.Unique(base, size), expected) << where << "'" << base << "' " << size;
            for (size_t window : windows) {
                ASSERT_EQ(Searched(base, size, named.names, window), expected)
                    << where << "'" << base << "' " << size << ", window " << window;
            }
        }
    }
}

TEST(XPListUniqueNameModel, RandomListsAndTemplates) {
    std::mt19937 random(16);
    CheckRandomTemplates(random, 1500, {}, {1, 2, 7, 64}, "");
}

// Names of double-byte characters and of UTF-8 sequences of 2 to 4 bytes, some broken:
// the template is read a character at a time and shortened by whole characters, in the
// exported member (which learns the code page) and in the search itself.
TEST(XPListUniqueNameModel, RandomTemplatesInEveryCodePage) {
    std::mt19937 random(22);
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        gModel = cp.model;
        std::vector<std::string> samples = qvtest::SampleTexts(cp.samples);
        samples.push_back("\xE8\xA1");         // a cut UTF-8 sequence
        samples.push_back("\x95");             // a lone first byte, before anything
        samples.push_back("\xC3\xA9\x81\x41"); // é in UTF-8; in 936 a character, then one
        CheckRandomTemplates(random, 300, samples, {3}, std::to_string(id) + " ");
    }
    gModel = qvmodel::KnownCodePage(1252);
}

// Long runs of taken values, so that a window of the library's own size is passed:
// the next window decides, and where a run ends or a gap lies against a window's
// edge does not matter.
TEST(XPListUniqueNameModel, PastTheLibrarysWindow) {
    const size_t window = qv::lists::kWindow;
    struct Case {
        std::string base;
        size_t first;
        size_t last;
        size_t gap; // a value left free, or 0
    } cases[] = {
        {"Clip", 2, window + 1, 0}, // the first window wholly taken (1 is free)
        {"Clip1", 1, window, 0},    // counting from 1: exactly one window
        {"Clip1", 1, window + 7, 0},
        {"Clip1", 1, 2 * window + 3, window + 5},
        {"Clip1", 1, window + 9, window},    // free: the last value of the first window
        {"Clip1", 1, window + 9, window + 1} // free: the first value of the second
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        std::set<std::string> taken;
        if (c.base == "Clip") {
            names.push_back("Clip");
        }
        for (size_t n = c.first; n <= c.last; ++n) {
            if (n != c.gap) {
                names.push_back("Clip" + std::to_string(n));
            }
        }
        taken.insert(names.begin(), names.end());
        Named named(names);
        const std::string expected =
            Plain(c.base, 64, [&](const std::string& name) { return taken.count(name) != 0; });
        EXPECT_EQ(named.Unique(c.base, 64), expected) << c.base << " to " << c.last;
        EXPECT_EQ(expected, "Clip" + std::to_string(c.gap != 0 ? c.gap : c.last + 1));
    }
}

} // namespace
