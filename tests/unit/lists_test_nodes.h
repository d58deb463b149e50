// Nodes for the XPList tests: named, numbered, and logging their destruction.
#pragma once

#include <qvcore/lists.h>

#include <string>
#include <vector>

namespace qvtest {

struct Node : XPNamedNode {
    explicit Node(const char* name = "", int serial = 0) : serial(serial) { SetName(name); }
    ~Node() override { Destroyed().push_back(serial); }
    Node(const Node&) = default;
    Node& operator=(const Node&) = default;

    // Serials of the nodes destroyed so far, in order.
    static std::vector<int>& Destroyed() {
        static std::vector<int> log;
        return log;
    }
    int serial;
};

// Unlinks every node without deleting it (for nodes that the test owns).
inline void Unlink(XPList& list) {
    while (list.RemHead() != nullptr) {
    }
}

inline std::vector<XPNode*> Nodes(const XPList& list) {
    std::vector<XPNode*> nodes;
    for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
        nodes.push_back(node);
    }
    return nodes;
}

// The names from the head, checking the links backwards on the way.
inline std::vector<std::string> Names(const XPList& list) {
    std::vector<std::string> names;
    XPNode* previous = nullptr;
    for (XPNode* node = list.GetHead(); node != nullptr; node = node->GetNext()) {
        if (node->GetPred() != previous || node->GetList() != &list) {
            names.push_back("<broken link>");
        }
        names.push_back(static_cast<XPNamedNode*>(node)->GetName());
        previous = node;
    }
    if (list.GetTail() != previous || static_cast<long>(names.size()) != list.GetCount()) {
        names.push_back("<broken end or count>");
    }
    return names;
}

inline std::vector<int> Serials(const XPList& list) {
    std::vector<int> serials;
    for (XPNode* node : Nodes(list)) {
        serials.push_back(static_cast<Node*>(node)->serial);
    }
    return serials;
}

} // namespace qvtest
