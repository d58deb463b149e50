#include <qvcore/lists.h>

#include <qvsim/sim.h>
#include "core/ansi_code_page.h"
#include "lists/fold_compare.h"
#include "unit/code_page_cases.h"
#include "unit/lists_test_nodes.h"
#include "unit/lists_unique_name_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using qvtest::Names;
using qvtest::Node;
using qvtest::Serials;

using Strings = std::vector<std::string>;

// A list that owns its nodes through the test: nodes are unlinked, not deleted, at the end.
struct Fixture {
    explicit Fixture(std::initializer_list<const char*> names) {
        int serial = 0;
        for (const char* name : names) {
            nodes.push_back(std::make_unique<Node>(name, ++serial));
            list.AddTail(nodes.back().get());
        }
    }
    explicit Fixture(int count) {
        for (int serial = 1; serial <= count; ++serial) {
            nodes.push_back(std::make_unique<Node>("X", serial));
            list.AddTail(nodes.back().get());
        }
    }
    ~Fixture() { qvtest::Unlink(list); }
    XPList list;
    std::vector<std::unique_ptr<Node>> nodes;
};

// ---- Sort ------------------------------------------------------------------------

int gCompares;
qv_long AlwaysTie(const XPNode*, const XPNode*) {
    ++gCompares;
    return 0;
}

TEST(XPListSort, NoComparisonBelowTwoNodes) {
    for (int count : {0, 1}) {
        Fixture f(count);
        gCompares = 0;
        f.list.Sort(&AlwaysTie);
        EXPECT_EQ(gCompares, 0);
        EXPECT_EQ(f.list.GetCount(), count);
    }
}

TEST(XPListSort, DefaultOrderFoldsCaseAndPutsTheLaterHalfFirstOnTies) {
    struct Case {
        std::initializer_list<const char*> names;
        Strings sorted;
    } cases[] = {
        {{"beta", "Alpha", "_gamma", "alpha2", "Beta"},
         {"_gamma", "Alpha", "alpha2", "Beta", "beta"}},
        {{"Take", "take"}, {"take", "Take"}},
        {{"b", "a"}, {"a", "b"}},
        {{"Zeta", "[", "z", "a"}, {"[", "a", "z", "Zeta"}}, // '[' lies between Z and a
        {{"\xE9", "e", "E"}, {"e", "E", "\xE9"}},           // bytes compare unsigned
        {{"ab", "", "a"}, {"", "a", "ab"}},
    };
    for (const Case& c : cases) {
        Fixture f(c.names);
        f.list.Sort(nullptr);
        EXPECT_EQ(Names(f.list), c.sorted);
    }
}

// Only a character of one byte is folded: ア (83 41) and ヂ (83 61) in 932 differ in their
// second byte, a letter, and are no tie; every order is the model's.
TEST(XPListSort, DefaultOrderFoldsOnlySingleByteCharactersInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        const std::string upper = cp.samples.upper.bytes;
        const std::string lower = cp.samples.lower.bytes;
        std::vector<std::string> names = qvtest::SampleTexts(cp.samples);
        for (const std::string& s : qvtest::SampleTexts(cp.samples)) {
            names.push_back("a" + s);
            names.push_back("A" + s + "b");
            names.push_back(s + "B");
        }
        for (const std::string& t : qvtest::MixedTexts()) {
            names.push_back(t);
        }
        names.insert(names.end(), {"a", "B", "_", "\x83",
                                   "\x83"
                                   "A",
                                   "\x83"
                                   "a"});
        const qv::core::CodePage library = qv::core::AnsiCodePage();
        for (const std::string& a : names) {
            for (const std::string& b : names) {
                const int model = qvmodel::CompareFolded(cp.model, a.c_str(), b.c_str());
                const int mine = qv::lists::CompareFolded(library, a.c_str(), b.c_str());
                ASSERT_EQ(mine < 0, model < 0) << id << ": " << a << " / " << b;
                ASSERT_EQ(mine == 0, model == 0) << id << ": " << a << " / " << b;
            }
        }
        // The sort, which learns the code page itself: in order, and the pair is no tie.
        Fixture f({});
        for (const std::string& name : names) {
            f.nodes.push_back(std::make_unique<Node>(name.c_str()));
            f.list.AddTail(f.nodes.back().get());
        }
        f.list.Sort(nullptr);
        const Strings sorted = Names(f.list);
        for (size_t i = 1; i < sorted.size(); ++i) {
            EXPECT_LE(qvmodel::CompareFolded(cp.model, sorted[i - 1].c_str(), sorted[i].c_str()), 0)
                << id << ": " << sorted[i - 1] << " before " << sorted[i];
        }
        for (bool upperFirst : {true, false}) {
            Fixture pair({});
            for (const std::string* name :
                 {upperFirst ? &upper : &lower, upperFirst ? &lower : &upper}) {
                pair.nodes.push_back(std::make_unique<Node>(name->c_str()));
                pair.list.AddTail(pair.nodes.back().get());
            }
            pair.list.Sort(nullptr);
            const bool tie = qvmodel::CompareFolded(cp.model, upper.c_str(), lower.c_str()) == 0;
            const bool upperSorts =
                qvmodel::CompareFolded(cp.model, upper.c_str(), lower.c_str()) < 0;
            // A tie puts the later one first; otherwise the lesser comes first.
            const std::string first = tie          ? (upperFirst ? lower : upper)
                                      : upperSorts ? upper
                                                   : lower;
            EXPECT_EQ(Names(pair.list).front(), first) << id;
        }
    }
}

TEST(XPListSort, TiesOfAnAlwaysZeroComparator) {
    struct Case {
        int count;
        std::vector<int> order;
    } cases[] = {{2, {2, 1}}, {3, {2, 3, 1}}, {4, {4, 2, 3, 1}}};
    for (const Case& c : cases) {
        Fixture f(c.count);
        f.list.Sort(&AlwaysTie);
        EXPECT_EQ(Serials(f.list), c.order) << c.count << " nodes";
    }
}

// The same merge sort on an array, as the oracle for exact tie orders.
template <typename Less>
std::vector<int> ModelSort(const std::vector<int>& items, Less firstGoesFirst) {
    if (items.size() <= 1) {
        return items;
    }
    std::vector<int> first, second;
    for (size_t i = 0; i < items.size(); ++i) {
        (i % 2 == 0 ? first : second).push_back(items[i]);
    }
    first = ModelSort(first, firstGoesFirst);
    second = ModelSort(second, firstGoesFirst);
    std::vector<int> merged;
    size_t i = 0, j = 0;
    while (i < first.size() && j < second.size()) {
        merged.push_back(firstGoesFirst(first[i], second[j]) ? first[i++] : second[j++]);
    }
    merged.insert(merged.end(), first.begin() + i, first.end());
    merged.insert(merged.end(), second.begin() + j, second.end());
    return merged;
}

int KeyOf(int serial) {
    return static_cast<int>((static_cast<uint32_t>(serial) * 2654435761u) >> 29); // 0..7
}

const XPList* gSorted;
qv_long ByKey(const XPNode* a, const XPNode* b) {
    // Both nodes are real, and they are in the temporary halves, not in the list.
    if (a == nullptr || b == nullptr || a->GetList() == gSorted || b->GetList() == gSorted ||
        a->GetList() == b->GetList()) {
        ADD_FAILURE() << "compared outside the two halves";
        return 0;
    }
    return KeyOf(static_cast<const Node*>(a)->serial) - KeyOf(static_cast<const Node*>(b)->serial);
}

TEST(XPListSort, LengthsOfEveryBitPatternAgainstTheModel) {
    std::vector<int> lengths;
    for (int n = 2; n <= 40; ++n) {
        lengths.push_back(n);
    }
    for (int n : {63, 64, 65, 127, 128, 129, 255, 256, 257, 1000, 1023, 1025}) {
        lengths.push_back(n);
    }
    for (int n : lengths) {
        Fixture f(n);
        std::vector<Node*> before;
        for (auto& node : f.nodes) {
            before.push_back(node.get());
        }
        gSorted = &f.list;
        f.list.Sort(&ByKey);
        std::vector<int> serials(n);
        for (int i = 0; i < n; ++i) {
            serials[i] = i + 1;
        }
        auto expected = ModelSort(serials, [](int a, int b) { return KeyOf(a) - KeyOf(b) < 0; });
        ASSERT_EQ(Serials(f.list), expected) << n << " nodes";
        EXPECT_EQ(f.list.GetCount(), n);
        for (Node* node : before) {
            EXPECT_EQ(node->GetList(), &f.list);
        }
    }
}

const char* gStackTop;
size_t gStackUsed;
struct Bare : XPNode {
    int serial = 0;
};

uint32_t BitReversed20(uint32_t position) {
    uint32_t reversed = 0;
    for (int bit = 0; bit < 20; ++bit, position >>= 1) {
        reversed = (reversed << 1) | (position & 1);
    }
    return reversed;
}

qv_long BareByKey(const XPNode* a, const XPNode* b) {
    char here;
    size_t used = static_cast<size_t>(gStackTop - &here);
    if (used > gStackUsed) {
        gStackUsed = used;
    }
    return KeyOf(static_cast<const Bare*>(a)->serial) - KeyOf(static_cast<const Bare*>(b)->serial);
}

TEST(XPListSort, AMillionNodesWithoutAllocationOrADeepStack) {
    constexpr int kCount = 1000000;
    // Alternate splitting spreads every half over all of memory. Linking the nodes in
    // bit-reversed order of their addresses makes each half a block of its own, which
    // keeps the sort in the caches: about three times faster, the same work.
    std::unique_ptr<Bare[]> nodes(new Bare[1 << 20]);
    XPList list;
    for (int position = 0; position < kCount; ++position) {
        Bare& node = nodes[BitReversed20(static_cast<uint32_t>(position))];
        node.serial = position;
        list.AddTail(&node);
    }
    qv::sim::Resources before = qv::sim::Outstanding();
    unsigned mallocs = qv::sim::FallibleCalls(qv::sim::Op::malloc);
    char top;
    gStackTop = &top;
    gStackUsed = 0;
    list.Sort(&BareByKey);
    EXPECT_EQ(qv::sim::FallibleCalls(qv::sim::Op::malloc), mallocs);
    EXPECT_TRUE(qv::sim::Outstanding() == before);
    // Twenty levels of two lists each: far below what one level per node would take.
    EXPECT_GT(gStackUsed, 0u);
    EXPECT_LT(gStackUsed, 64u * 1024u) << "bytes of stack";

    ASSERT_EQ(list.GetCount(), kCount);
    std::vector<bool> seen(kCount);
    int previousKey = -1;
    int count = 0;
    for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext(), ++count) {
        int serial = static_cast<Bare*>(node)->serial;
        ASSERT_FALSE(seen[serial]);
        seen[serial] = true;
        ASSERT_LE(previousKey, KeyOf(serial));
        previousKey = KeyOf(serial);
    }
    EXPECT_EQ(count, kCount);
    qvtest::Unlink(list);
}

// ---- MoveNode --------------------------------------------------------------------

TEST(XPListMoveNode, Examples) {
    struct Case {
        qv_long from, to;
        Strings result;
    } cases[] = {
        {0, 2, {"B", "C", "A", "D"}},
        {3, 0, {"D", "A", "B", "C"}},
        {1, 1, {"A", "B", "C", "D"}},
        {2, 7, {"C", "A", "B", "D"}},
        {0, 3, {"B", "C", "D", "A"}},
        {3, 3, {"A", "B", "C", "D"}},
        {1, -1, {"B", "A", "C", "D"}},
        {2, 4, {"C", "A", "B", "D"}},
        // An index that names no node moves nothing.
        {4, 0, {"A", "B", "C", "D"}},
        {-1, 2, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        Fixture f({"A", "B", "C", "D"});
        f.list.MoveNode(c.from, c.to);
        EXPECT_EQ(Names(f.list), c.result) << c.from << " to " << c.to;
    }
}

// ---- MakeUniqueName --------------------------------------------------------------

// Runs MakeUniqueName into a buffer with guard bytes after `size`, checking that
// nothing beyond size - 1 characters and the NUL is written.
std::string Unique(const XPList& list, const std::string& base, size_t size) {
    std::vector<char> buffer(size + 64, '#');
    list.MakeUniqueName(base.c_str(), buffer.data(), size);
    for (size_t i = size; i < buffer.size(); ++i) {
        if (buffer[i] != '#') {
            ADD_FAILURE() << "written beyond size " << size;
            break;
        }
    }
    if (size == 0) {
        return buffer[0] == '#' ? "<untouched>" : "<written>";
    }
    std::string result(buffer.data(), ::strnlen(buffer.data(), size));
    EXPECT_LT(result.size(), size) << "not terminated within size";
    return result;
}

struct NameCase {
    std::initializer_list<const char*> taken;
    const char* base;
    size_t size;
    const char* result;
};

void CheckCases(std::initializer_list<NameCase> cases) {
    for (const NameCase& c : cases) {
        Fixture f(c.taken);
        EXPECT_EQ(Unique(f.list, c.base, c.size), c.result) << "'" << c.base << "' " << c.size;
        // The same in place: out is the buffer that holds the base name.
        if (c.size > std::strlen(c.base)) {
            std::vector<char> inPlace(c.base, c.base + std::strlen(c.base) + 1);
            inPlace.resize(c.size);
            f.list.MakeUniqueName(inPlace.data(), inPlace.data(), c.size);
            EXPECT_STREQ(inPlace.data(), c.result) << "in place, '" << c.base << "'";
        }
    }
}

TEST(XPListUniqueName, WorkedExamples) {
    CheckCases({
        {{}, "Clip", 64, "Clip1"},
        {{"Clip", "Clip2"}, "Clip", 64, "Clip3"},
        {{"Clip1"}, "Clip", 64, "Clip2"},
        {{"clip1"}, "Clip", 64, "Clip1"},
        {{}, "", 64, "1"},
        {{""}, "", 64, "2"},
        {{}, "Take 07", 64, "Take 07"},
        {{"Take 07", "Take 08"}, "Take 07", 64, "Take 09"},
        {{"a9b"}, "a9b", 64, "a10b"},
        {{"Rev1.2"}, "Rev1.2", 64, "Rev2.2"},
        {{"x099"}, "x099", 64, "x100"},
        {{"Layer 2 copy"}, "Layer 2 copy", 64, "Layer 3 copy"},
        {{}, "Background", 8, "Backgr1"},
        {{}, "Shot10_final", 10, "Shot10_fi"},
        {{"Clip1", "Clip2", "Clip3", "Clip4", "Clip5", "Clip6", "Clip7", "Clip8", "Clip9"},
         "Clip",
         6,
         "Cli10"},
        {{}, "Clip%", 64, "Clip%1"},
        {{}, "50%", 64, "50%"},
    });
}

TEST(XPListUniqueName, ShorteningAndTheCasesThatCannotFit) {
    CheckCases({
        // With a digit run, the prefix goes once the suffix is used up.
        {{}, "Shot10_final", 7, "Shot10"},
        {{}, "Shot10_final", 3, "10"},
        {{"10"}, "Shot10_final", 3, "11"},
        // Not even the number fits: the empty string.
        {{}, "Shot10_final", 2, ""},
        {{}, "x0007", 4, ""},
        {{}, "Clip", 2, "1"},
        {{}, "Clip", 1, ""},
        {{"Clip1", "Clip2", "Clip3", "Clip4", "Clip5", "Clip6", "Clip7", "Clip8", "Clip9"},
         "Clip",
         2,
         "1"},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9"}, "Clip", 2, ""},
        // The whole base name decides where the counter starts, however much is kept.
        {{"Background"}, "Background", 8, "Backgr2"},
        // A shortened text stays short for the later numbers.
        {{"ab1", "ab2", "ab3", "ab4", "ab5", "ab6", "ab7", "ab8", "ab9", "a10"}, "ab", 4, "a11"},
    });
    Fixture f({});
    EXPECT_EQ(Unique(f.list, "Clip", 0), "<untouched>");
}

TEST(XPListUniqueName, TheCounterIsNotBoundTo32Bits) {
    CheckCases({
        {{"x2147483647"}, "x2147483647", 64, "x2147483648"},
        {{}, "v99999999999", 64, "v99999999999"},
        {{"v99999999999"}, "v99999999999", 64, "v100000000000"},
        {{"0"}, "0", 64, "1"},
        {{"000", "001"}, "000", 64, "002"},
        {{"9"}, "9", 64, "10"},
    });
}

TEST(XPListUniqueName, OnlyTheStoredTemplatesWorthOfTheBaseIsRead) {
    Fixture f({});
    // Ordinary characters: reading stops at 997.
    EXPECT_EQ(Unique(f.list, std::string(2000, 'a'), 4096), std::string(997, 'a') + "1");
    // A percent sign counts twice: 499 of them fill 998 bytes.
    EXPECT_EQ(Unique(f.list, std::string(600, '%') + "b", 4096), std::string(499, '%') + "1");
    // A digit run that starts before the limit is read whole; what follows is not.
    std::string atLimit = std::string(996, 'a') + "12345zz";
    EXPECT_EQ(Unique(f.list, atLimit, 4096), std::string(996, 'a') + "12345");
    // At the limit a digit is not read: the number is appended.
    EXPECT_EQ(Unique(f.list, std::string(997, 'a') + "5", 4096), std::string(997, 'a') + "1");
}

// Shortened by whole characters: cut at every byte of a double-byte character and of
// UTF-8 sequences of 3 and 4 bytes, the base with and without a digit run.
TEST(XPListUniqueName, ShortensByWholeCharactersInEveryCodePage) {
    for (unsigned id : qvmodel::kTestedCodePages) {
        const qvtest::TestedCodePage cp = qvtest::UseCodePage(id);
        const std::string pair = cp.samples.pair.bytes;
        for (const std::string& base : {pair, "1" + pair, pair + "7" + pair}) {
            Fixture f({});
            for (size_t size = 0; size <= base.size() + 2; ++size) {
                const std::string expected =
                    size == 0 ? "<untouched>"
                              : qvmodel::PlainUniqueName(cp.model, base, size,
                                                         [](const std::string&) { return false; });
                EXPECT_EQ(Unique(f.list, base, size), expected)
                    << id << ": " << base << " " << size;
            }
        }
    }
    // The cases, 表示 in 932.
    qvtest::UseCodePage(932);
    CheckCases({
        {{}, "\x95\x5C\x8E\xA6", 3, "1"},
        {{},
         "\x95\x5C\x8E\xA6",
         5,
         "\x95\x5C"
         "1"},
        {{}, "1\x95\x5C\x8E\xA6", 3, "1"},
        {{}, "1\x95\x5C\x8E\xA6", 5, "1\x95\x5C"},
        {{"\x95\x5C"
          "1"},
         "\x95\x5C\x8E\xA6",
         5,
         "\x95\x5C"
         "2"},
    });
}

TEST(XPListUniqueName, CandidatesStayWithinTheirBuffer) {
    Fixture f({});
    // The number padded to 1,000 digits and two characters of prefix fit in 1,023.
    std::string wide = "ab" + std::string(999, '0') + "7";
    EXPECT_EQ(Unique(f.list, wide, 4096), wide);
    // 1,023 digits leave no room for the prefix, whatever size the caller gives.
    std::string wider = "a" + std::string(1022, '0') + "7";
    EXPECT_EQ(Unique(f.list, wider, 4096), wider.substr(1));
    // No candidate can hold 1,024 digits.
    EXPECT_EQ(Unique(f.list, "a" + std::string(1024, '1'), 4096), "");
    EXPECT_EQ(Unique(f.list, "a" + std::string(100000, '0'), 4096), "");
}

TEST(XPListUniqueName, ManyTakenNamesEndInAFreeOne) {
    std::vector<std::string> names;
    for (int i = 1; i <= 150; ++i) {
        names.push_back("n" + std::to_string(i));
    }
    XPList list;
    std::vector<std::unique_ptr<Node>> nodes;
    for (const std::string& name : names) {
        nodes.push_back(std::make_unique<Node>(name.c_str()));
        list.AddTail(nodes.back().get());
    }
    EXPECT_EQ(Unique(list, "n", 64), "n151");
    // "n100" does not fit below 4, and shortening is for good.
    EXPECT_EQ(Unique(list, "n", 4), "100");
    EXPECT_EQ(Unique(list, "n", 3), "10");
    qvtest::Unlink(list);
}

} // namespace
