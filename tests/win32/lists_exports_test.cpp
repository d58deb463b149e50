/*
 * Pins the names under which the list and memory functions are exported, because a host that links
 * to a name or looks it up stops working when it changes. The plain C names stand in the first
 * test; the class members follow under their Itanium C++ ABI names. Those encode the parameter
 * types and constness but not the return type, so changing a parameter renames the export and has
 * to be matched here.
 */
#include "support/exports.h"

namespace {

// A plain name carries no parameter types, so a changed signature would still match here. Such a
// change has to be caught by calling the function through a pointer of the right type.
TEST(ListsExports, PlainNames) {
    qvtest::ExpectExports({"NewList",
                           "AddHead",
                           "AddTail",
                           "RemHead",
                           "RemTail",
                           "Insert",
                           "Remove",
                           "FindNode",
                           "GetNodePtr",
                           "NodeNumber",
                           "NumNodes",
                           "AllocMemory",
                           "FreeMemory",
                           "ReallocMemory",
                           "AllocString",
                           "AllocTracker",
                           "AllocTrackerA",
                           "AllocMemoryTracked",
                           "FreeMemoryTracked",
                           "FreeTracker"});
}

// C1 and C2 are the complete-object and base-object constructors, listed separately because a
// derived class calls the second. The K in _ZNK marks a const member, so dropping const from a
// lookup also changes its name.
TEST(ListsExports, DListMembers) {
    qvtest::ExpectExports({
        "_ZN5DListC1Ev",
        "_ZN5DListC2Ev",
        "_ZN5DList7AddHeadEP5DNode",
        "_ZN5DList7AddTailEP5DNode",
        "_ZN5DList7RemHeadEv",
        "_ZN5DList7RemTailEv",
        "_ZN5DList6InsertEP5DNodeS1_",
        "_ZN5DList6RemoveEP5DNode",
        "_ZNK5DList15FindDNodeByNameEPKc",
        "_ZNK5DList17FindDNodeByNumberEm",
        "_ZNK5DList14FindDNodeIndexEPK5DNode",
        "_ZNK5DList14FindDNodeCountEv",
        "_ZN5DList12IterateDListEPFmPS_P5DNodemPvES3_",
        "_ZN5DListaSERKS_",
    });
}

// D1 is the complete-object destructor and D0 the deleting one, which a delete expression reaches
// through the virtual table. _ZTV names the virtual table itself.
TEST(ListsExports, XPNodeAndXPNamedNodeMembers) {
    qvtest::ExpectExports({
        "_ZN6XPNodeC1Ev",
        "_ZN6XPNodeC1ERKS_",
        "_ZN6XPNodeaSERKS_",
        "_ZN6XPNodeD0Ev",
        "_ZN6XPNodeD1Ev",
        "_ZNK6XPNode7GetNextEv",
        "_ZNK6XPNode7GetPredEv",
        "_ZNK6XPNode8IsInListEv",
        "_ZNK6XPNode7GetListEv",
        "_ZNK6XPNode10IsRealNodeEv",
        "_ZN6XPNode6InsertEPS_",
        "_ZN6XPNode6RemoveEv",
        "_ZNK6XPNode8GetIndexEv",
        "_ZTV6XPNode",
        "_ZN11XPNamedNodeC1Ev",
        "_ZN11XPNamedNodeC1ERKS_",
        "_ZN11XPNamedNodeaSERKS_",
        "_ZN11XPNamedNodeD0Ev",
        "_ZN11XPNamedNodeD1Ev",
        "_ZNK11XPNamedNode7GetNameEv",
        "_ZN11XPNamedNode7SetNameEPKc",
        "_ZTV11XPNamedNode",
    });
}

// The Find overloads differ only in their parameter suffix: EPKc takes a string, El a long. The
// final y of MakeUniqueName is unsigned long long, the type of size_t on 64-bit Windows, so a
// 32-bit build would give that member another name.
TEST(ListsExports, XPListMembers) {
    qvtest::ExpectExports({
        "_ZN6XPListC1Ev",
        "_ZN6XPListC1ERKS_",
        "_ZN6XPListaSERKS_",
        "_ZN6XPListD1Ev",
        "_ZNK6XPList7IsEmptyEv",
        "_ZNK6XPList8GetCountEv",
        "_ZNK6XPList7GetHeadEv",
        "_ZNK6XPList7GetTailEv",
        "_ZNK6XPList7GetNextEPK6XPNode",
        "_ZNK6XPList7GetPredEPK6XPNode",
        "_ZNK6XPList7GetPrevEPK6XPNode",
        "_ZN6XPList6InsertEP6XPNodeS1_",
        "_ZN6XPList6RemoveEP6XPNode",
        "_ZN6XPList7AddHeadEP6XPNode",
        "_ZN6XPList7AddTailEP6XPNode",
        "_ZN6XPList7RemHeadEv",
        "_ZN6XPList7RemTailEv",
        "_ZNK6XPList10FindByNameEPKc",
        "_ZNK6XPList4FindEPKc",
        "_ZNK6XPList11FindByIndexEl",
        "_ZNK6XPList4FindEl",
        "_ZNK6XPList4FindEPFlPK6XPNodePKvES4_",
        "_ZNK6XPList8IsInListEPK6XPNode",
        "_ZNK6XPList8GetIndexEPK6XPNode",
        "_ZN6XPList7IterateEPF20XPListIteratorStatusPS_P6XPNodelPvES4_",
        "_ZN6XPList9EmptyListEv",
        "_ZN6XPList4SortEPFlPK6XPNodeS2_E",
        "_ZN6XPList8MoveNodeEll",
        "_ZNK6XPList14MakeUniqueNameEPKcPcy",
        "_ZN6XPList10sSplitListEPS_S0_S0_",
        "_ZN6XPList11sMergeListsEPS_S0_S0_PFlPK6XPNodeS3_E",
        "_ZN6XPList19sXPNamedNodeCompareEPK6XPNodeS2_",
    });
}

} // namespace
