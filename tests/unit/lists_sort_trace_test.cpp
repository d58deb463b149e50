// XPList::Sort against the merge sort written out over the list's public operations:
// every comparator call must see the same two nodes in the same state of every list,
// and the final order must be the same, for consistent, always-equal and random
// comparators. A comparator can look at anything it is handed, so the trace takes in
// what it could find: each node's list (by its count, ends and whether it is the list
// being sorted), its neighbours, and for small lists the state of every node.
#include <qvcore/lists.h>

#include "unit/lists_test_nodes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using qvtest::Node;

// The merge sort as its steps are laid down, with RemHead and AddTail for every move.
void ModelSort(XPList* list, XPListCompareFunc compare) {
    if (list->GetCount() <= 1) {
        return;
    }
    XPList first;
    XPList second;
    while (list->GetCount() >= 2) {
        first.AddTail(list->RemHead());
        second.AddTail(list->RemHead());
    }
    if (list->GetCount() != 0) {
        first.AddTail(list->RemHead());
    }
    ModelSort(&first, compare);
    ModelSort(&second, compare);
    while (first.GetCount() != 0 && second.GetCount() != 0) {
        if (compare(first.GetHead(), second.GetHead()) < 0) {
            list->AddTail(first.RemHead());
        } else {
            list->AddTail(second.RemHead());
        }
    }
    while (first.GetCount() != 0) {
        list->AddTail(first.RemHead());
    }
    while (second.GetCount() != 0) {
        list->AddTail(second.RemHead());
    }
}

// What one comparator call sees, folded into one number per call.
struct Recorder {
    const XPList* sorted = nullptr;
    const std::vector<std::unique_ptr<Node>>* nodes = nullptr;
    bool everyNode = false;
    std::vector<uint64_t> calls;
    uint64_t hash = 0;

    void Add(int64_t value) { hash = (hash ^ static_cast<uint64_t>(value)) * 0x100000001b3u; }
    static int64_t Serial(const XPNode* node) {
        return node == nullptr ? -1 : static_cast<const Node*>(node)->serial;
    }
    void AddList(const XPList* list) {
        Add(list == nullptr ? -2 : list == sorted ? -3 : list->GetCount());
        if (list != nullptr) {
            Add(Serial(list->GetHead()));
            Add(Serial(list->GetTail()));
        }
    }
    void AddNode(const XPNode* node) {
        Add(Serial(node));
        AddList(node->GetList());
        Add(Serial(node->GetPred()));
        Add(Serial(node->GetNext()));
    }
    void Call(const XPNode* a, const XPNode* b) {
        hash = 0xcbf29ce484222325u;
        AddNode(a);
        AddNode(b);
        AddList(sorted);
        Add(sorted->GetCount());
        if (everyNode) {
            for (const auto& node : *nodes) {
                AddNode(node.get());
                Add(node->IsRealNode() ? 1 : 0);
            }
        }
        calls.push_back(hash);
    }
};

Recorder* gRecorder;
uint32_t gRandom;
int gKeys;

int KeyOf(const XPNode* node) {
    auto serial = static_cast<uint32_t>(static_cast<const Node*>(node)->serial);
    return static_cast<int>((serial * 2654435761u >> 8) % static_cast<uint32_t>(gKeys));
}
qv_long ByKey(const XPNode* a, const XPNode* b) {
    gRecorder->Call(a, b);
    return KeyOf(a) - KeyOf(b);
}
qv_long AlwaysEqual(const XPNode* a, const XPNode* b) {
    gRecorder->Call(a, b);
    return 0;
}
// Any answer, in the same sequence on both sides: a sort that asks other questions
// gets other answers from then on.
qv_long AtRandom(const XPNode* a, const XPNode* b) {
    gRecorder->Call(a, b);
    gRandom = gRandom * 1103515245u + 12345u;
    return static_cast<qv_long>((gRandom >> 16) % 3) - 1;
}

struct Run {
    std::vector<uint64_t> calls;
    std::vector<int> order;
};

Run Sorted(int count, XPListCompareFunc compare, bool useModel) {
    std::vector<std::unique_ptr<Node>> nodes;
    XPList list;
    for (int serial = 0; serial < count; ++serial) {
        nodes.push_back(std::make_unique<Node>("", serial));
        list.AddTail(nodes.back().get());
    }
    Recorder recorder;
    recorder.sorted = &list;
    recorder.nodes = &nodes;
    recorder.everyNode = count <= 40;
    gRecorder = &recorder;
    gRandom = 2024u + static_cast<uint32_t>(count);
    if (useModel) {
        ModelSort(&list, compare);
    } else {
        list.Sort(compare);
    }
    Run run{std::move(recorder.calls), qvtest::Serials(list)};
    EXPECT_EQ(list.GetCount(), count);
    qvtest::Unlink(list);
    return run;
}

void ExpectSameTrace(int count, XPListCompareFunc compare, const char* what) {
    Run model = Sorted(count, compare, true);
    Run library = Sorted(count, compare, false);
    ASSERT_EQ(library.calls.size(), model.calls.size()) << what << ", " << count << " nodes";
    for (size_t i = 0; i < model.calls.size(); ++i) {
        ASSERT_EQ(library.calls[i], model.calls[i])
            << what << ", " << count << " nodes: call " << i << " saw another state";
    }
    ASSERT_EQ(library.order, model.order) << what << ", " << count << " nodes";
}

TEST(XPListSortTrace, EverySizeUpTo300) {
    for (int count = 0; count <= 300; ++count) {
        gKeys = 5;
        ExpectSameTrace(count, &ByKey, "five keys");
        gKeys = 1000000;
        ExpectSameTrace(count, &ByKey, "distinct keys");
        ExpectSameTrace(count, &AlwaysEqual, "always equal");
        ExpectSameTrace(count, &AtRandom, "at random");
    }
}

TEST(XPListSortTrace, LargeSizes) {
    for (int count : {1000, 1024, 4097, 65537}) {
        gKeys = 16;
        ExpectSameTrace(count, &ByKey, "sixteen keys");
        ExpectSameTrace(count, &AlwaysEqual, "always equal");
        ExpectSameTrace(count, &AtRandom, "at random");
    }
}

} // namespace
