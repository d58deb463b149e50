// DList and XPList against boost::intrusive::list: the same operations on the same
// records, sorting with the same comparator, and the growth of MakeUniqueName.
//
// Every record carries the library's links and a Boost hook, so both lists hold the very
// same objects. The DList baseline is Boost's list without a size and with plain hooks
// (DList keeps no count and leaves an unlinked node's links alone); the XPList baseline
// is Boost's default list, which keeps a size and clears unlinked hooks, as XPList does.
// Iteration calls one visitor per node through a function pointer on both sides: the
// library's walks call back, so the baseline does the same work per node.
#include <qvcore/lists.h>

#include "bench_support.h"
#include "lists/fold_compare.h"

#include <boost/intrusive/list.hpp>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace bi = boost::intrusive;

namespace {

// The length of the fixed-size benchmarks, and also the key by which DListOf and XPListOf pick
// their fixture: this exact size gets the large one, every other size shares the small one.
constexpr size_t kListNodes = 1000000;

// ---- DList ---------------------------------------------------------------------------

struct DRecord {
    DNode link; // first: DList's nodes begin with their links
    bi::list_member_hook<bi::link_mode<bi::normal_link>> hook;
    // The record's index in the fixture, so that a full walk adds up to SumTo(n) whatever order
    // the nodes stand in.
    uint64_t value;
};
using DHook = bi::list_member_hook<bi::link_mode<bi::normal_link>>;
using BoostDList = bi::list<DRecord, bi::member_hook<DRecord, DHook, &DRecord::hook>,
                            bi::constant_time_size<false>>;

// Both lists run through the same records by separate links, so work on one leaves the other as it
// was. The vector gets its full size at construction and must not grow later: the lists hold the
// addresses of its elements.
struct DFixture {
    std::vector<DRecord> records;
    DList list;
    BoostDList boost;
    // In neither list between iterations; the insert/remove benchmarks link it and take it out
    // again within one iteration.
    DRecord extra{};
    // Stays linked in both lists for good, which makes it a valid anchor to insert at even after
    // other benchmarks have rotated the list around it.
    DRecord* middle = nullptr;

    // Needs n of at least 1, because the middle is taken as records[n / 2].
    explicit DFixture(size_t n) : records(n) {
        for (size_t i = 0; i < n; ++i) {
            records[i].value = i;
            list.AddTail(&records[i].link);
            boost.push_back(records[i]);
        }
        // For n = 10000 this is records[5000], with 5000 nodes before it and 4999 after it at
        // first.
        middle = &records[n / 2];
    }
};

// Lives for the whole program: a million records are made once, not per run.
DFixture& DListOf(size_t n) {
    // There is one slot for all sizes other than kListNodes, and the first such size fills it. A
    // second small size would get the fixture of the first, and the sum checks of the walks would
    // then fail, so the registered sizes must stay at one small and one large.
    static DFixture* small = nullptr;
    static DFixture* large = nullptr;
    DFixture*& f = n == kListNodes ? large : small;
    if (f == nullptr) {
        f = new DFixture(n);
    }
    return *f;
}

// Boost's operations kept out of line, called as the library's are: the difference that
// remains against the library is its own code, not the call.
#if defined(__GNUC__)
#define QVBENCH_NOINLINE __attribute__((noinline))
#else
#define QVBENCH_NOINLINE
#endif

// Record appears only in the return type and cannot be deduced, so callers spell out both template
// arguments.
template <typename List, typename Record>
QVBENCH_NOINLINE Record* OutOfLinePopFront(List& list) {
    // The list does not own its records, so the reference stays good after pop_front, which only
    // unlinks.
    Record& record = list.front();
    list.pop_front();
    return &record;
}
template <typename List, typename Record>
QVBENCH_NOINLINE void OutOfLinePushBack(List& list, Record* record) {
    list.push_back(*record);
}
template <typename List, typename Record>
QVBENCH_NOINLINE void OutOfLineInsertAfter(List& list, Record* record, Record* after) {
    // insert places the record before the position it is given, so the position is one past
    // `after`. When `after` is the last record that position is end(), and the record becomes the
    // new tail.
    list.insert(std::next(list.iterator_to(*after)), *record);
}
template <typename List, typename Record>
QVBENCH_NOINLINE void OutOfLineErase(List& list, Record* record) {
    // iterator_to goes straight from the record to its position without a search, so the record
    // must be linked in this list.
    list.erase(list.iterator_to(*record));
}

// Each iteration moves the head to the tail, so the length never changes and the loop can run any
// number of times; after 1000000 iterations the original order is back. Later benchmarks on the
// same fixture may therefore find the list rotated.
void DList_AddTailRemHead(benchmark::State& state) {
    DFixture& f = DListOf(kListNodes);
    for (auto _ : state) {
        DNode* node = f.list.RemHead();
        f.list.AddTail(node);
    }
    // Walking the list for its count comes after the loop, so it is not part of the measured time.
    if (f.list.FindDNodeCount() != kListNodes) {
        qvbench::Fail(state, "the list lost nodes");
    }
}

// The same rotation with Boost's operations open to inlining: the baseline without any call cost.
void BoostDList_AddTailRemHead(benchmark::State& state) {
    DFixture& f = DListOf(kListNodes);
    for (auto _ : state) {
        DRecord& record = f.boost.front();
        f.boost.pop_front();
        f.boost.push_back(record);
        // Makes the compiler assume that memory is read here, so the link writes of one iteration
        // cannot be dropped or merged with those of the next.
        benchmark::ClobberMemory();
    }
}

void BoostDListCalls_AddTailRemHead(benchmark::State& state) {
    DFixture& f = DListOf(kListNodes);
    for (auto _ : state) {
        DRecord* record = OutOfLinePopFront<BoostDList, DRecord>(f.boost);
        OutOfLinePushBack(f.boost, record);
    }
}

// Two calls through pointers that do nothing, made as a host calls the library: the
// least that any pair of exported operations costs, against Boost's pair inlined.
QVBENCH_NOINLINE DNode* TakeNothing(void* list) {
    // Hands its argument back so that the second call takes the first one's result, as RemHead and
    // AddTail do. The pointer is never dereferenced, which is why one pair of stubs serves both
    // kinds of list.
    return static_cast<DNode*>(list);
}
QVBENCH_NOINLINE void PutNothing(void* /*list*/, void* /*node*/) {}

// Works with any fixture that has a member named `list`; only the address of that member is used.
template <typename Fixture>
void EmptyCalls(benchmark::State& state, Fixture& f) {
    DNode* (*take)(void*) = &TakeNothing;
    void (*put)(void*, void*) = &PutNothing;
    // Hides the pointers' values from the optimizer, so that both calls stay real indirect calls
    // instead of being resolved to the known empty functions.
    benchmark::DoNotOptimize(take);
    benchmark::DoNotOptimize(put);
    for (auto _ : state) {
        DNode* node = take(&f.list);
        put(&f.list, node);
    }
}

void DListEmptyCalls_AddTailRemHead(benchmark::State& state) {
    EmptyCalls(state, DListOf(kListNodes));
}

void DList_InsertRemoveMiddle(benchmark::State& state) {
    DFixture& f = DListOf(kListNodes);
    for (auto _ : state) {
        // Insert and Remove undo each other, so every iteration starts from the same list and
        // `extra` is free again at the end, ready for the next benchmark or round.
        f.list.Insert(&f.extra.link, &f.middle->link);
        DList::Remove(&f.extra.link);
    }
}

void BoostDList_InsertRemoveMiddle(benchmark::State& state) {
    DFixture& f = DListOf(kListNodes);
    for (auto _ : state) {
        // The position after the middle is worked out in each iteration from the record itself, so
        // its cost is part of the figure, as it is in the out-of-line variant.
        f.boost.insert(std::next(f.boost.iterator_to(*f.middle)), f.extra);
        f.boost.erase(f.boost.iterator_to(f.extra));
        benchmark::ClobberMemory();
    }
}

void BoostDListCalls_InsertRemoveMiddle(benchmark::State& state) {
    DFixture& f = DListOf(kListNodes);
    for (auto _ : state) {
        OutOfLineInsertAfter(f.boost, &f.extra, f.middle);
        OutOfLineErase(f.boost, &f.extra);
    }
}

// The cast from node to record holds only because `link` is the first member of DRecord. The sum
// travels through `data`, and the result 0 is the value on which the Boost loop goes on.
qv_ulong VisitDNode(DList* /*list*/, DNode* node, qv_ulong /*index*/, void* data) {
    *static_cast<uint64_t*>(data) += reinterpret_cast<DRecord*>(node)->value;
    return 0;
}

using BoostDVisitor = qv_ulong (*)(BoostDList*, DRecord*, qv_ulong, void*);
qv_ulong VisitBoostDRecord(BoostDList* /*list*/, DRecord* record, qv_ulong /*index*/, void* data) {
    *static_cast<uint64_t*>(data) += record->value;
    return 0;
}

// The sum 0 + 1 + .. + (n - 1): for n = 10000 it is 10000 * 9999 / 2 = 49995000. For 1000000 it is
// 499999500000, beyond 32 bits, so n is widened before the multiplication.
uint64_t SumTo(size_t n) {
    return static_cast<uint64_t>(n) * (n - 1) / 2;
}

void DList_Iterate(benchmark::State& state) {
    auto n = static_cast<size_t>(state.range(0));
    DFixture& f = DListOf(n);
    uint64_t sum = 0;
    for (auto _ : state) {
        // Starting again from 0 in each pass leaves the sum of the last walk alone after the loop,
        // which is what the check compares.
        sum = 0;
        f.list.IterateDList(&VisitDNode, &sum);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != SumTo(n)) {
        qvbench::Fail(state, "the walk missed nodes");
    }
    // Counts nodes rather than walks, so the reported rate can be compared between list sizes.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void BoostDList_Iterate(benchmark::State& state) {
    auto n = static_cast<size_t>(state.range(0));
    DFixture& f = DListOf(n);
    BoostDVisitor visit = &VisitBoostDRecord;
    uint64_t sum = 0;
    for (auto _ : state) {
        // Repeated in each pass so that the compiler cannot assume which function `visit` points
        // to and inline it into the loop; that would spare the baseline the call per node that the
        // library has to make.
        benchmark::DoNotOptimize(visit);
        sum = 0;
        qv_ulong index = 0;
        for (DRecord& record : f.boost) {
            // The running index and the test of the result are there to give the baseline the
            // per-node work of a callback walk; VisitBoostDRecord returns 0 for every node, so the
            // break is not taken.
            if (visit(&f.boost, &record, index++, &sum) != 0) {
                break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum != SumTo(n)) {
        qvbench::Fail(state, "the walk missed nodes");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// ---- XPList --------------------------------------------------------------------------

struct XRecord : XPNamedNode {
    // Boost's default hook mode: a hook is reset when its record is unlinked, and a record must be
    // unlinked before it can be linked again or destroyed.
    bi::list_member_hook<> hook;
    uint64_t value = 0;
};
using BoostXList =
    bi::list<XRecord, bi::member_hook<XRecord, bi::list_member_hook<>, &XRecord::hook>>;

// The records are the fixture's, not the list's: they are unlinked before anything is
// destroyed, so that no list deletes them.
struct XFixture {
    // Sized once and never resized, since both lists and `middle` point into it.
    std::vector<XRecord> records;
    XPList list;
    BoostXList boost;
    XRecord extra;
    XRecord* middle = nullptr;

    explicit XFixture(size_t n) : records(n) {
        for (size_t i = 0; i < n; ++i) {
            records[i].value = i;
            list.AddTail(&records[i]);
            boost.push_back(records[i]);
        }
        middle = &records[n / 2];
    }
    XFixture(const XFixture&) = delete;
    XFixture& operator=(const XFixture&) = delete;
    ~XFixture() {
        // RemHead unlinks a node and hands it back without deleting it, so the loop ends with an
        // empty list and the records intact for the vector to destroy.
        while (list.RemHead() != nullptr) {
        }
        boost.clear();
    }
};

XFixture& XPListOf(size_t n) {
    // The same two slots as in DListOf, with the same limit of one size besides kListNodes.
    static XFixture* small = nullptr;
    static XFixture* large = nullptr;
    XFixture*& f = n == kListNodes ? large : small;
    if (f == nullptr) {
        f = new XFixture(n);
    }
    return *f;
}

void XPList_AddTailRemHead(benchmark::State& state) {
    XFixture& f = XPListOf(kListNodes);
    for (auto _ : state) {
        XPNode* node = f.list.RemHead();
        f.list.AddTail(node);
    }
    // Compares the count that the list keeps, not a walk, so it shows whether RemHead and AddTail
    // adjust it in step.
    if (f.list.GetCount() != static_cast<qv_long>(kListNodes)) {
        qvbench::Fail(state, "the count drifted");
    }
}

void BoostXList_AddTailRemHead(benchmark::State& state) {
    XFixture& f = XPListOf(kListNodes);
    for (auto _ : state) {
        XRecord& record = f.boost.front();
        f.boost.pop_front();
        f.boost.push_back(record);
        benchmark::ClobberMemory();
    }
}

void BoostXListCalls_AddTailRemHead(benchmark::State& state) {
    XFixture& f = XPListOf(kListNodes);
    for (auto _ : state) {
        XRecord* record = OutOfLinePopFront<BoostXList, XRecord>(f.boost);
        OutOfLinePushBack(f.boost, record);
    }
}

void XPListEmptyCalls_AddTailRemHead(benchmark::State& state) {
    EmptyCalls(state, XPListOf(kListNodes));
}

void XPList_InsertRemoveMiddle(benchmark::State& state) {
    XFixture& f = XPListOf(kListNodes);
    for (auto _ : state) {
        f.list.Insert(&f.extra, f.middle);
        // Called on the list, unlike DList's static Remove.
        f.list.Remove(&f.extra);
    }
}

void BoostXList_InsertRemoveMiddle(benchmark::State& state) {
    XFixture& f = XPListOf(kListNodes);
    for (auto _ : state) {
        f.boost.insert(std::next(f.boost.iterator_to(*f.middle)), f.extra);
        f.boost.erase(f.boost.iterator_to(f.extra));
        benchmark::ClobberMemory();
    }
}

void BoostXListCalls_InsertRemoveMiddle(benchmark::State& state) {
    XFixture& f = XPListOf(kListNodes);
    for (auto _ : state) {
        OutOfLineInsertAfter(f.boost, &f.extra, f.middle);
        OutOfLineErase(f.boost, &f.extra);
    }
}

// The downcast relies on every node of the list being an XRecord, which holds because the fixture
// links nothing else.
XPListIteratorStatus VisitXPNode(XPList* /*list*/, XPNode* node, qv_long /*index*/, void* data) {
    *static_cast<uint64_t*>(data) += static_cast<XRecord*>(node)->value;
    return XPListContinue;
}

using BoostXVisitor = XPListIteratorStatus (*)(BoostXList*, XRecord*, qv_long, void*);
XPListIteratorStatus VisitBoostXRecord(BoostXList* /*list*/, XRecord* record, qv_long /*index*/,
                                       void* data) {
    *static_cast<uint64_t*>(data) += record->value;
    return XPListContinue;
}

void XPList_Iterate(benchmark::State& state) {
    auto n = static_cast<size_t>(state.range(0));
    XFixture& f = XPListOf(n);
    uint64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        f.list.Iterate(&VisitXPNode, &sum);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != SumTo(n)) {
        qvbench::Fail(state, "the walk missed nodes");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

void BoostXList_Iterate(benchmark::State& state) {
    auto n = static_cast<size_t>(state.range(0));
    XFixture& f = XPListOf(n);
    BoostXVisitor visit = &VisitBoostXRecord;
    uint64_t sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(visit);
        sum = 0;
        qv_long index = 0;
        for (XRecord& record : f.boost) {
            // Stops on anything but XPListContinue, mirroring the status protocol of the library's
            // callback.
            if (visit(&f.boost, &record, index++, &sum) != XPListContinue) {
                break;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    if (sum != SumTo(n)) {
        qvbench::Fail(state, "the walk missed nodes");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}

// ---- sorting -------------------------------------------------------------------------

// The code page the benchmarks' processes have: single-byte (the simulation's 1252,
// Wine's en-US), which XPList::Sort learns once per sort.
const qv::core::CodePage kCodePage{};

// The library's default order (the same function as the library's), called through a
// pointer by Boost's sort as XPList::Sort calls its comparator.
qv_long FoldCompare(const XPNode* a, const XPNode* b) {
    // A three-way result: negative when a's name comes first, zero when the names are equal under
    // folding, positive otherwise. Both nodes must be XPNamedNodes, as the casts are unchecked.
    return qv::lists::CompareFolded(kCodePage, static_cast<const XPNamedNode*>(a)->GetName(),
                                    static_cast<const XPNamedNode*>(b)->GetName());
}

// Not const, so that FoldLess reaches the comparator through a pointer; SortBoost also hides the
// value from the optimizer before timing.
XPListCompareFunc gCompare = &FoldCompare;

// One tally shared by the library's and Boost's counting sorts, so it has to be set to 0 before
// each of them and read right after.
uint64_t gComparisons = 0;
// Used only for the counting sorts in SortFixture's constructor; the timed sorts run without the
// cost of the counter.
qv_long CountingCompare(const XPNode* a, const XPNode* b) {
    ++gComparisons;
    return FoldCompare(a, b);
}

struct FoldLess {
    // Strictly less: equal names give false in both directions, which a sort predicate must do.
    bool operator()(const XRecord& a, const XRecord& b) const { return gCompare(&a, &b) < 0; }
};
struct CountingFoldLess {
    bool operator()(const XRecord& a, const XRecord& b) const {
        return CountingCompare(&a, &b) < 0;
    }
};

// The tie order that the sort prescribes, from the same merge sort on an array: split
// alternately, sort both halves, merge with a tie going to the second half.
std::vector<const XPNode*> ModelSorted(const std::vector<const XPNode*>& items) {
    // Ends the recursion; an empty list and a single node are already sorted.
    if (items.size() <= 1) {
        return items;
    }
    std::vector<const XPNode*> first, second;
    // Nodes go by position: A B C D E splits into A C E and B D.
    for (size_t i = 0; i < items.size(); ++i) {
        (i % 2 == 0 ? first : second).push_back(items[i]);
    }
    first = ModelSorted(first);
    second = ModelSorted(second);
    std::vector<const XPNode*> merged;
    merged.reserve(items.size());
    size_t i = 0, j = 0;
    while (i < first.size() && j < second.size()) {
        // A comparison of 0 takes from the second half, so two equal nodes a b come out as b a.
        // Four equal nodes a b c d split into a c and b d, which sort to c a and d b and merge to
        // d b c a: neither the original order nor its reverse.
        merged.push_back(FoldCompare(first[i], second[j]) < 0 ? first[i++] : second[j++]);
    }
    // At most one of the halves still has nodes here, so the order of the two appends does not
    // matter.
    merged.insert(merged.end(), first.begin() + static_cast<std::ptrdiff_t>(i), first.end());
    merged.insert(merged.end(), second.begin() + static_cast<std::ptrdiff_t>(j), second.end());
    return merged;
}

// Names with many equal keys: each node bears one of 100 words, each letter in either
// case at random, so that about n / 100 nodes compare equal.
std::vector<std::string> TiedNames(size_t n) {
    // The serial number at the end of each word contains no letters, so the 100 words remain 100
    // different keys whatever happens to the case of their letters. With n = 10000, about 100
    // nodes share each key.
    std::vector<std::string> words = qvbench::RandomNames(100, 4242);
    // The fixed seed gives the same names in every run, and with them the same comparison counts.
    std::mt19937 random(99);
    std::vector<std::string> names(n);
    for (std::string& name : names) {
        name = words[random() % words.size()];
        for (char& c : name) {
            // A letter of either case is flipped with a chance of one half, using one random draw
            // per letter; digits pass both tests by and use no draw.
            if (c >= 'a' && c <= 'z' && random() % 2 == 0) {
                c = static_cast<char>(c - 'a' + 'A');
            } else if (c >= 'A' && c <= 'Z' && random() % 2 == 0) {
                c = static_cast<char>(c - 'A' + 'a');
            }
        }
    }
    return names;
}

// Everything for one combination of size and ties: the records, the order they are linked in, the
// comparison counts of both sorts and, with ties, the expected result. Building it is costly, so
// SortOf keeps it for later runs.
struct SortFixture {
    std::vector<XRecord> records;
    std::vector<std::string> names;
    // The record indices in the order of linking; both lists are always filled from it, so both
    // sorts start from the same sequence.
    std::vector<size_t> order;
    XPList list;
    BoostXList boost;
    uint64_t libraryComparisons = 0;
    uint64_t boostComparisons = 0;
    bool ties;
    std::vector<const XPNode*> expected; // the order the library must give, with ties

    SortFixture(size_t n, bool withTies)
        : records(n), names(withTies ? TiedNames(n) : qvbench::RandomNames(n)),
          order(qvbench::Shuffled(n)), ties(withTies) {
        for (size_t i = 0; i < n; ++i) {
            records[i].SetName(names[i].c_str());
        }
        // Counted once per size: the order is the same in every run.
        LinkLibrary();
        if (ties) {
            // The model must see the nodes in the order in which they are linked, because the
            // order of equal names depends on where they stood before the sort.
            std::vector<const XPNode*> linked;
            for (size_t i : order) {
                linked.push_back(&records[i]);
            }
            expected = ModelSorted(linked);
        }
        gComparisons = 0;
        // This sort leaves the list sorted, which does no harm: SortLibrary links the records
        // afresh before each timed sort.
        list.Sort(&CountingCompare);
        libraryComparisons = gComparisons;
        LinkBoost();
        gComparisons = 0;
        // Boost's list starts from the same sequence as the library's did, so the two counts
        // describe the same task.
        boost.sort(CountingFoldLess());
        boostComparisons = gComparisons;
    }
    SortFixture(const SortFixture&) = delete;
    SortFixture& operator=(const SortFixture&) = delete;
    ~SortFixture() {
        while (list.RemHead() != nullptr) {
        }
        boost.clear();
    }

    // Both lists get the records in the same random order.
    void LinkLibrary() {
        // After a sort all records are still linked, so they are taken out first; a node must not
        // be added while it is in the list.
        while (list.RemHead() != nullptr) {
        }
        for (size_t i : order) {
            list.AddTail(&records[i]);
        }
    }
    void LinkBoost() {
        // Resets the hooks of all the records as well, without which they could not be pushed
        // again.
        boost.clear();
        for (size_t i : order) {
            boost.push_back(records[i]);
        }
    }
};

SortFixture& SortOf(size_t n, bool ties) {
    // Allocated and never deleted, so the fixtures are not torn down at exit. Each sits behind its
    // own unique_ptr, so a reference handed out earlier survives when the vector grows.
    static std::vector<std::unique_ptr<SortFixture>>* fixtures =
        new std::vector<std::unique_ptr<SortFixture>>;
    for (auto& f : *fixtures) {
        // Both the size and the ties must match, as the same n is used with and without ties.
        if (f->records.size() == n && f->ties == ties) {
            return *f;
        }
    }
    fixtures->push_back(std::make_unique<SortFixture>(n, ties));
    return *fixtures->back();
}

template <typename Range>
bool InFoldOrder(const Range& nodes) {
    const XPNode* previous = nullptr;
    for (const XPNode* node : nodes) {
        // Comparing neighbours is enough for the whole order. Equal names pass, and so do an empty
        // range and a single node.
        if (previous != nullptr && FoldCompare(previous, node) > 0) {
            return false;
        }
        previous = node;
    }
    return true;
}

std::vector<const XPNode*> Nodes(const XPList& list) {
    std::vector<const XPNode*> nodes;
    // Follows the forward links from the head to null, so a node lost from that chain shows up as
    // a shorter result.
    for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
        nodes.push_back(node);
    }
    return nodes;
}

void SortLibrary(benchmark::State& state, bool ties) {
    auto n = static_cast<size_t>(state.range(0));
    SortFixture& f = SortOf(n, ties);
    for (auto _ : state) {
        // Relinking is kept out of the measured time. It is needed before each sort, since
        // otherwise every pass after the first would sort a list already in order.
        state.PauseTiming();
        f.LinkLibrary();
        state.ResumeTiming();
        // A null comparator asks for the library's default order, the one that FoldCompare
        // reproduces for the checks.
        f.list.Sort(nullptr);
    }
    std::vector<const XPNode*> nodes = Nodes(f.list);
    // The size is tested along with the order, because a list that lost nodes could still be in
    // order.
    if (nodes.size() != n || !InFoldOrder(nodes)) {
        qvbench::Fail(state, "the list is not in order");
    } else if (ties && nodes != f.expected) {
        qvbench::Fail(state, "equal names are not in the prescribed order");
    }
    // For n = 1000, CeilLog2 gives 10 (512 < 1000 <= 1024) and the bound is 10000; for n = 1000000
    // it gives 20 and the bound is 20000000. The count held against it is the one made in the
    // fixture, not one from the timed sorts.
    uint64_t bound = n * qvbench::CeilLog2(n);
    state.counters["comparisons"] = static_cast<double>(f.libraryComparisons);
    state.counters["bound"] = static_cast<double>(bound);
    if (f.libraryComparisons > bound) {
        qvbench::Fail(state, "more than n*ceil(log2 n) comparisons");
    }
}

void SortBoost(benchmark::State& state, bool ties) {
    auto n = static_cast<size_t>(state.range(0));
    SortFixture& f = SortOf(n, ties);
    benchmark::DoNotOptimize(gCompare);
    for (auto _ : state) {
        state.PauseTiming();
        f.LinkBoost();
        state.ResumeTiming();
        f.boost.sort(FoldLess());
    }
    std::vector<const XPNode*> nodes;
    for (const XRecord& record : f.boost) {
        nodes.push_back(&record);
    }
    // Checks completeness and order only; the order of equal names is not compared with the model
    // here, even with ties.
    if (nodes.size() != n || !InFoldOrder(nodes)) {
        qvbench::Fail(state, "the list is not in order");
    }
    // Reported beside the library's count for comparison; no bound is applied to it.
    state.counters["comparisons"] = static_cast<double>(f.boostComparisons);
}

void XPList_Sort(benchmark::State& state) {
    SortLibrary(state, false);
}
void BoostXList_Sort(benchmark::State& state) {
    SortBoost(state, false);
}
void XPList_SortTies(benchmark::State& state) {
    SortLibrary(state, true);
}
void BoostXList_SortTies(benchmark::State& state) {
    SortBoost(state, true);
}

// ---- unique names --------------------------------------------------------------------

// 'Clip', 'Clip2' .. 'ClipN': N taken names of one base, so the answer is 'Clip<N+1>',
// the N-th candidate.
struct UniqueNameFixture {
    std::vector<std::string> names;
    std::vector<XPNamedNode> nodes;
    XPList list;

    explicit UniqueNameFixture(size_t n) : nodes(n) {
        names.reserve(n);
        names.emplace_back("Clip");
        // Numbering starts at 2 because the bare base stands for the first name. With n = 3 the
        // names are Clip, Clip2 and Clip3, so Clip2, Clip3 and Clip4 are tried and the third one
        // is free.
        for (size_t i = 2; i <= n; ++i) {
            names.push_back("Clip" + std::to_string(i));
        }
        for (size_t i = 0; i < n; ++i) {
            nodes[i].SetName(names[i].c_str());
            list.AddTail(&nodes[i]);
        }
    }
    UniqueNameFixture(const UniqueNameFixture&) = delete;
    UniqueNameFixture& operator=(const UniqueNameFixture&) = delete;
    ~UniqueNameFixture() {
        // Empties the list before the nodes are destroyed, so that the list does not delete
        // elements of the vector.
        while (list.RemHead() != nullptr) {
        }
    }

    void Check(benchmark::State& state, const char* out) const {
        // With 100 nodes the only accepted answer is Clip101.
        if (std::strcmp(out, ("Clip" + std::to_string(nodes.size() + 1)).c_str()) != 0) {
            qvbench::Fail(state, std::string("unexpected name ") + out);
        }
        state.counters["candidates"] = static_cast<double>(nodes.size());
    }
};

void XPList_MakeUniqueName(benchmark::State& state) {
    // Built anew for each run and released at its end, unlike the shared fixtures above; this
    // happens outside the timed loop.
    UniqueNameFixture f(static_cast<size_t>(state.range(0)));
    char out[64] = {};
    for (auto _ : state) {
        // The name found is not added to the list, so every iteration searches the same names and
        // gets the same answer.
        f.list.MakeUniqueName("Clip", out, sizeof out);
        benchmark::DoNotOptimize(out);
    }
    f.Check(state, out);
}

// The method the interface describes, for the same call: each candidate in turn, one
// search of the list for each ('Clip' has no digit run: the counter starts at 2 when a
// node bears 'Clip').
void PlainSearch_MakeUniqueName(benchmark::State& state) {
    UniqueNameFixture f(static_cast<size_t>(state.range(0)));
    char out[64] = {};
    for (auto _ : state) {
        // The starting search is made once per iteration. With 100 nodes it finds Clip, the
        // counter runs from 2 to 101, and 101 searches are made in all; each added name means one
        // more search of a longer list, so the work grows faster than n.
        for (int counter = f.list.FindByName("Clip") != nullptr ? 2 : 1;; ++counter) {
            std::snprintf(out, sizeof out, "Clip%d", counter);
            if (f.list.FindByName(out) == nullptr) {
                break;
            }
        }
        benchmark::DoNotOptimize(out);
    }
    f.Check(state, out);
}

// The initializer runs before main, so the groups are in place when main registers the rounds. The
// value itself carries no information; the variable exists for the side effect.
const bool kRegistered = [] {
    using qvbench::Group;
    Group({QVBENCH_CASE(DList_AddTailRemHead), QVBENCH_CASE(BoostDList_AddTailRemHead),
           QVBENCH_CASE(BoostDListCalls_AddTailRemHead),
           QVBENCH_CASE(DListEmptyCalls_AddTailRemHead)});
    Group({QVBENCH_CASE(DList_InsertRemoveMiddle), QVBENCH_CASE(BoostDList_InsertRemoveMiddle),
           QVBENCH_CASE(BoostDListCalls_InsertRemoveMiddle)});
    Group({QVBENCH_CASE(XPList_AddTailRemHead), QVBENCH_CASE(BoostXList_AddTailRemHead),
           QVBENCH_CASE(BoostXListCalls_AddTailRemHead),
           QVBENCH_CASE(XPListEmptyCalls_AddTailRemHead)});
    Group({QVBENCH_CASE(XPList_InsertRemoveMiddle), QVBENCH_CASE(BoostXList_InsertRemoveMiddle),
           QVBENCH_CASE(BoostXListCalls_InsertRemoveMiddle)});
    // These are the two sizes for which DListOf and XPListOf have slots; another small size here
    // would be given the wrong fixture.
    for (int64_t n : {int64_t{10000}, int64_t{kListNodes}}) {
        Group({QVBENCH_CASE(DList_Iterate), QVBENCH_CASE(BoostDList_Iterate)}, {n},
              benchmark::kMicrosecond);
        Group({QVBENCH_CASE(XPList_Iterate), QVBENCH_CASE(BoostXList_Iterate)}, {n},
              benchmark::kMicrosecond);
    }
    // SortOf keeps a fixture for each size, so sizes can be added here freely, at the price of
    // memory held until the program ends.
    for (int64_t n : {1000, 10000, 100000, 1000000}) {
        Group({QVBENCH_CASE(XPList_Sort), QVBENCH_CASE(BoostXList_Sort)}, {n},
              benchmark::kMillisecond);
    }
    for (int64_t n : {10000, 1000000}) {
        Group({QVBENCH_CASE(XPList_SortTies), QVBENCH_CASE(BoostXList_SortTies)}, {n},
              benchmark::kMillisecond);
    }
    for (int64_t n : {100, 1000, 10000}) {
        Group({QVBENCH_CASE(XPList_MakeUniqueName), QVBENCH_CASE(PlainSearch_MakeUniqueName)}, {n},
              benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace
