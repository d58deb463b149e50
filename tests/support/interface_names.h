// The DLL's interface as its export table holds it: one table per family (one per public
// header), each entry the exported name and the declaration it stands for. Plain data,
// so that a test of another C++ ABI can set its own decorated names beside these.
//
// The names are those of the MinGW-w64 (GCC) flavour: a plain name for what is declared
// extern "C", the Itanium mangling for the rest. GCC gives a constructor two names (C1
// for the complete object, C2 for a base subobject) and a virtual destructor three (D0
// deleting, D1, D2); they share one declaration. A polymorphic class adds its vtable and
// its typeinfo.
#pragma once

#include <cstddef>

namespace qvtest {

// What a name stands for: where its address lies, and whether another ABI has it too.
enum class ExportKind { Function, Data, VTable, TypeInfo };

// One row of a family table, filled by brace initialization in member order, so reordering the
// members would put the strings in the wrong place, and the compiler would accept a swap of the
// first two. A row that left out its kind would still compile and count as Function, the
// enumerator with value zero, so data or a vtable added that way would be held to the rule for
// code. The members are plain pointers and an enum, which lets whole tables be compile-time
// constants.
struct InterfaceName {
    // Looked up byte for byte, case included, both in the set of exported names and by
    // GetProcAddress. In a mangled name the digits are lengths and the letters after it are
    // parameter types: _Z10XPGetErrorl is a ten-character name taking one long. The types are
    // those behind the typedefs, so qv_long shows as l, qv_ulong as m and size_t as y (unsigned
    // long long, as on 64-bit Windows). Changing a typedef's underlying type therefore changes the
    // names of the mangled functions that take it, and their rows must follow.
    const char* name;        // as the export table holds it
    // Text for failure messages: ExpectExported prints it in parentheses after the name and
    // compares it with nothing, so a stale declaration here fails no check in that function. It
    // carries what the mangled name does not, above all the return type: _Z16XPGetCurrentTimev
    // says only that there are no parameters, while the text adds that a double comes back. Rows
    // for vtables and typeinfo have no declaration to quote and hold a description such as "vtable
    // for XPNode".
    const char* declaration; // as the public header declares it, without parameter names
    // Chooses the section check in ExpectExported. Function must lie in an executable section;
    // Data must lie in one that is writable and not executable; VTable and TypeInfo must only not
    // be executable. XPTimer::mLevel is a static member that is written, so its row says Data, and
    // marking it Function would fail as "is not code". That switch has no default branch, so a
    // further enumerator needs a case there, or its entries would be looked up but their section
    // flags not checked.
    ExportKind kind;
};

// Short form for the commonest kind, to keep the rows narrow; the few rows for data, vtables and
// typeinfo spell out their enumerator and so stand out. It has to be declared ahead of the tables,
// whose initializers read it. Being constexpr without inline, it has internal linkage, one copy
// per source file, which does no harm because the tables take only its value.
constexpr ExportKind kFunction = ExportKind::Function;

// qvcore/errors.h
inline constexpr InterfaceName kErrorsNames[] = {
    {"_Z10XPGetErrorl", "XPError XPGetError(qv_long)", kFunction},
    {"_Z13XPGetSysError7XPError", "qv_long XPGetSysError(XPError)", kFunction},
    {"_Z16XPGetErrorStringl", "const char* XPGetErrorString(qv_long)", kFunction},
};

// qvcore/version.h
inline constexpr InterfaceName kVersionNames[] = {
    {"OSEqualWin162", "int OSEqualWin162()", kFunction},
    {"OSEqualChicago2", "int OSEqualChicago2()", kFunction},
    {"OSEqualNT2", "int OSEqualNT2()", kFunction},
    {"OSSupportsAVI", "int OSSupportsAVI()", kFunction},
    {"IsWin95Shell", "bool IsWin95Shell()", kFunction},
};

// qvcore/lists.h
inline constexpr InterfaceName kListsNames[] = {
    // DList, as plain functions
    {"NewList", "void NewList(DList*)", kFunction},
    {"AddHead", "void AddHead(DList*, DNode*)", kFunction},
    {"AddTail", "void AddTail(DList*, DNode*)", kFunction},
    {"RemHead", "DNode* RemHead(DList*)", kFunction},
    {"RemTail", "DNode* RemTail(DList*)", kFunction},
    {"Insert", "void Insert(DList*, DNode*, DNode*)", kFunction},
    {"Remove", "void Remove(DNode*)", kFunction},
    {"FindNode", "TaggedNode* FindNode(const DList*, const char*)", kFunction},
    {"GetNodePtr", "DNode* GetNodePtr(const DList*, qv_ulong)", kFunction},
    {"NodeNumber", "qv_ulong NodeNumber(const DList*, const DNode*)", kFunction},
    {"NumNodes", "qv_ulong NumNodes(const DList*)", kFunction},
    // DList, the class
    {"_ZN5DListC1Ev", "DList::DList()", kFunction},
    {"_ZN5DListC2Ev", "DList::DList()", kFunction},
    {"_ZN5DList7AddHeadEP5DNode", "void DList::AddHead(DNode*)", kFunction},
    {"_ZN5DList7AddTailEP5DNode", "void DList::AddTail(DNode*)", kFunction},
    {"_ZN5DList7RemHeadEv", "DNode* DList::RemHead()", kFunction},
    {"_ZN5DList7RemTailEv", "DNode* DList::RemTail()", kFunction},
    {"_ZN5DList6InsertEP5DNodeS1_", "void DList::Insert(DNode*, DNode*)", kFunction},
    {"_ZN5DList6RemoveEP5DNode", "static void DList::Remove(DNode*)", kFunction},
    {"_ZNK5DList15FindDNodeByNameEPKc", "NamedNode* DList::FindDNodeByName(const char*) const",
     kFunction},
    {"_ZNK5DList17FindDNodeByNumberEm", "DNode* DList::FindDNodeByNumber(qv_ulong) const",
     kFunction},
    {"_ZNK5DList14FindDNodeIndexEPK5DNode", "qv_ulong DList::FindDNodeIndex(const DNode*) const",
     kFunction},
    {"_ZNK5DList14FindDNodeCountEv", "qv_ulong DList::FindDNodeCount() const", kFunction},
    {"_ZN5DList12IterateDListEPFmPS_P5DNodemPvES3_",
     "qv_ulong DList::IterateDList(DListIterateFunc, void*)", kFunction},
    {"_ZN5DListaSERKS_", "DList& DList::operator=(const DList&)", kFunction},
    // XPNode (its operator new and delete are inline members, which GCC's ABI never
    // exports: a host builds its own copies)
    {"_ZN6XPNodeC1Ev", "XPNode::XPNode()", kFunction},
    {"_ZN6XPNodeC2Ev", "XPNode::XPNode()", kFunction},
    {"_ZN6XPNodeC1ERKS_", "XPNode::XPNode(const XPNode&)", kFunction},
    {"_ZN6XPNodeC2ERKS_", "XPNode::XPNode(const XPNode&)", kFunction},
    {"_ZN6XPNodeaSERKS_", "XPNode& XPNode::operator=(const XPNode&)", kFunction},
    {"_ZN6XPNodeD0Ev", "virtual XPNode::~XPNode()", kFunction},
    {"_ZN6XPNodeD1Ev", "virtual XPNode::~XPNode()", kFunction},
    {"_ZN6XPNodeD2Ev", "virtual XPNode::~XPNode()", kFunction},
    {"_ZNK6XPNode7GetNextEv", "XPNode* XPNode::GetNext() const", kFunction},
    {"_ZNK6XPNode7GetPredEv", "XPNode* XPNode::GetPred() const", kFunction},
    {"_ZNK6XPNode8IsInListEv", "bool XPNode::IsInList() const", kFunction},
    {"_ZNK6XPNode7GetListEv", "XPList* XPNode::GetList() const", kFunction},
    {"_ZNK6XPNode10IsRealNodeEv", "bool XPNode::IsRealNode() const", kFunction},
    {"_ZN6XPNode6InsertEPS_", "void XPNode::Insert(XPNode*)", kFunction},
    {"_ZN6XPNode6RemoveEv", "void XPNode::Remove()", kFunction},
    {"_ZNK6XPNode8GetIndexEv", "qv_long XPNode::GetIndex() const", kFunction},
    {"_ZTV6XPNode", "vtable for XPNode", ExportKind::VTable},
    {"_ZTI6XPNode", "typeinfo for XPNode", ExportKind::TypeInfo},
    // XPNamedNode
    {"_ZN11XPNamedNodeC1Ev", "XPNamedNode::XPNamedNode()", kFunction},
    {"_ZN11XPNamedNodeC2Ev", "XPNamedNode::XPNamedNode()", kFunction},
    {"_ZN11XPNamedNodeC1ERKS_", "XPNamedNode::XPNamedNode(const XPNamedNode&)", kFunction},
    {"_ZN11XPNamedNodeC2ERKS_", "XPNamedNode::XPNamedNode(const XPNamedNode&)", kFunction},
    {"_ZN11XPNamedNodeaSERKS_", "XPNamedNode& XPNamedNode::operator=(const XPNamedNode&)",
     kFunction},
    {"_ZN11XPNamedNodeD0Ev", "XPNamedNode::~XPNamedNode() override", kFunction},
    {"_ZN11XPNamedNodeD1Ev", "XPNamedNode::~XPNamedNode() override", kFunction},
    {"_ZN11XPNamedNodeD2Ev", "XPNamedNode::~XPNamedNode() override", kFunction},
    {"_ZNK11XPNamedNode7GetNameEv", "const char* XPNamedNode::GetName() const", kFunction},
    {"_ZN11XPNamedNode7SetNameEPKc", "void XPNamedNode::SetName(const char*)", kFunction},
    {"_ZTV11XPNamedNode", "vtable for XPNamedNode", ExportKind::VTable},
    {"_ZTI11XPNamedNode", "typeinfo for XPNamedNode", ExportKind::TypeInfo},
    // XPList
    {"_ZN6XPListC1Ev", "XPList::XPList()", kFunction},
    {"_ZN6XPListC2Ev", "XPList::XPList()", kFunction},
    {"_ZN6XPListC1ERKS_", "XPList::XPList(const XPList&)", kFunction},
    {"_ZN6XPListC2ERKS_", "XPList::XPList(const XPList&)", kFunction},
    {"_ZN6XPListaSERKS_", "XPList& XPList::operator=(const XPList&)", kFunction},
    {"_ZN6XPListD1Ev", "XPList::~XPList()", kFunction},
    {"_ZN6XPListD2Ev", "XPList::~XPList()", kFunction},
    {"_ZNK6XPList7IsEmptyEv", "bool XPList::IsEmpty() const", kFunction},
    {"_ZNK6XPList8GetCountEv", "qv_long XPList::GetCount() const", kFunction},
    {"_ZNK6XPList7GetHeadEv", "XPNode* XPList::GetHead() const", kFunction},
    {"_ZNK6XPList7GetTailEv", "XPNode* XPList::GetTail() const", kFunction},
    {"_ZNK6XPList7GetNextEPK6XPNode", "XPNode* XPList::GetNext(const XPNode*) const", kFunction},
    {"_ZNK6XPList7GetPredEPK6XPNode", "XPNode* XPList::GetPred(const XPNode*) const", kFunction},
    {"_ZNK6XPList7GetPrevEPK6XPNode", "XPNode* XPList::GetPrev(const XPNode*) const", kFunction},
    {"_ZN6XPList6InsertEP6XPNodeS1_", "void XPList::Insert(XPNode*, XPNode*)", kFunction},
    {"_ZN6XPList6RemoveEP6XPNode", "void XPList::Remove(XPNode*)", kFunction},
    {"_ZN6XPList7AddHeadEP6XPNode", "void XPList::AddHead(XPNode*)", kFunction},
    {"_ZN6XPList7AddTailEP6XPNode", "void XPList::AddTail(XPNode*)", kFunction},
    {"_ZN6XPList7RemHeadEv", "XPNode* XPList::RemHead()", kFunction},
    {"_ZN6XPList7RemTailEv", "XPNode* XPList::RemTail()", kFunction},
    {"_ZNK6XPList10FindByNameEPKc", "XPNamedNode* XPList::FindByName(const char*) const",
     kFunction},
    {"_ZNK6XPList4FindEPKc", "XPNamedNode* XPList::Find(const char*) const", kFunction},
    {"_ZNK6XPList11FindByIndexEl", "XPNode* XPList::FindByIndex(qv_long) const", kFunction},
    {"_ZNK6XPList4FindEl", "XPNode* XPList::Find(qv_long) const", kFunction},
    {"_ZNK6XPList4FindEPFlPK6XPNodePKvES4_",
     "XPNode* XPList::Find(XPListFindFunc, const void*) const", kFunction},
    {"_ZNK6XPList8IsInListEPK6XPNode", "bool XPList::IsInList(const XPNode*) const", kFunction},
    {"_ZNK6XPList8GetIndexEPK6XPNode", "qv_long XPList::GetIndex(const XPNode*) const", kFunction},
    {"_ZN6XPList7IterateEPF20XPListIteratorStatusPS_P6XPNodelPvES4_",
     "XPListIteratorStatus XPList::Iterate(XPListIterateFunc, void*)", kFunction},
    {"_ZN6XPList9EmptyListEv", "void XPList::EmptyList()", kFunction},
    {"_ZN6XPList4SortEPFlPK6XPNodeS2_E", "void XPList::Sort(XPListCompareFunc)", kFunction},
    {"_ZN6XPList8MoveNodeEll", "void XPList::MoveNode(qv_long, qv_long)", kFunction},
    {"_ZNK6XPList14MakeUniqueNameEPKcPcy",
     "void XPList::MakeUniqueName(const char*, char*, size_t) const", kFunction},
    {"_ZN6XPList10sSplitListEPS_S0_S0_",
     "static void XPList::sSplitList(XPList*, XPList*, XPList*)", kFunction},
    {"_ZN6XPList11sMergeListsEPS_S0_S0_PFlPK6XPNodeS3_E",
     "static void XPList::sMergeLists(XPList*, XPList*, XPList*, XPListCompareFunc)", kFunction},
    {"_ZN6XPList19sXPNamedNodeCompareEPK6XPNodeS2_",
     "static qv_long XPList::sXPNamedNodeCompare(const XPNode*, const XPNode*)", kFunction},
};

// qvcore/memory.h
inline constexpr InterfaceName kMemoryNames[] = {
    {"AllocMemory", "void* AllocMemory(size_t, unsigned int)", kFunction},
    {"FreeMemory", "void FreeMemory(void*)", kFunction},
    {"ReallocMemory", "void* ReallocMemory(void*, size_t)", kFunction},
    {"AllocString", "char* AllocString(const char*)", kFunction},
    {"AllocTracker", "DList* AllocTracker()", kFunction},
    {"AllocTrackerA", "DList* AllocTrackerA()", kFunction},
    {"AllocMemoryTracked", "void* AllocMemoryTracked(DList*, size_t, unsigned int)", kFunction},
    {"FreeMemoryTracked", "void FreeMemoryTracked(DList*, void*)", kFunction},
    {"FreeTracker", "void FreeTracker(DList*)", kFunction},
};

// qvcore/time.h
inline constexpr InterfaceName kTimeNames[] = {
    {"_Z16XPGetCurrentTimev", "double XPGetCurrentTime()", kFunction},
    {"_ZN7XPTimerC1Ev", "XPTimer::XPTimer()", kFunction},
    {"_ZN7XPTimerC2Ev", "XPTimer::XPTimer()", kFunction},
    {"_ZN7XPTimerC1EPKc", "XPTimer::XPTimer(const char*)", kFunction},
    {"_ZN7XPTimerC2EPKc", "XPTimer::XPTimer(const char*)", kFunction},
    {"_ZN7XPTimerC1ERKS_", "XPTimer::XPTimer(const XPTimer&)", kFunction},
    {"_ZN7XPTimerC2ERKS_", "XPTimer::XPTimer(const XPTimer&)", kFunction},
    {"_ZN7XPTimerD1Ev", "XPTimer::~XPTimer()", kFunction},
    {"_ZN7XPTimerD2Ev", "XPTimer::~XPTimer()", kFunction},
    {"_ZN7XPTimeraSERKS_", "XPTimer& XPTimer::operator=(const XPTimer&)", kFunction},
    {"_ZN7XPTimer5ResetEv", "void XPTimer::Reset()", kFunction},
    {"_ZNK7XPTimer7GetTimeEv", "double XPTimer::GetTime() const", kFunction},
    {"_ZN7XPTimer16PrintElapsedTimeEPKc", "void XPTimer::PrintElapsedTime(const char*)", kFunction},
    {"_ZN7XPTimer7mIndentE", "static char XPTimer::mIndent[64]", ExportKind::Data},
    {"_ZN7XPTimer6mLevelE", "static int XPTimer::mLevel", ExportKind::Data},
    {"_ZN7DBTimerC1Ev", "DBTimer::DBTimer()", kFunction},
    {"_ZN7DBTimerC2Ev", "DBTimer::DBTimer()", kFunction},
    {"_ZN7DBTimerC1EPKc", "DBTimer::DBTimer(const char*)", kFunction},
    {"_ZN7DBTimerC2EPKc", "DBTimer::DBTimer(const char*)", kFunction},
    {"_ZN7DBTimeraSERKS_", "DBTimer& DBTimer::operator=(const DBTimer&)", kFunction},
    {"_ZN7DBTimer16PrintElapsedTimeEv", "void DBTimer::PrintElapsedTime()", kFunction},
    {"_ZN7DBTimer16PrintElapsedTimeEPKc", "void DBTimer::PrintElapsedTime(const char*)", kFunction},
};

// qvcore/periodicals.h
inline constexpr InterfaceName kPeriodicalsNames[] = {
    {"_ZN23XPPeriodicalInitializerC1Ev", "XPPeriodicalInitializer::XPPeriodicalInitializer()",
     kFunction},
    {"_ZN23XPPeriodicalInitializerC2Ev", "XPPeriodicalInitializer::XPPeriodicalInitializer()",
     kFunction},
    {"_ZN23XPPeriodicalInitializerD1Ev", "XPPeriodicalInitializer::~XPPeriodicalInitializer()",
     kFunction},
    {"_ZN23XPPeriodicalInitializerD2Ev", "XPPeriodicalInitializer::~XPPeriodicalInitializer()",
     kFunction},
    {"_ZN23XPPeriodicalInitializer10StartTimerEv", "bool XPPeriodicalInitializer::StartTimer()",
     kFunction},
    {"_ZN23XPPeriodicalInitializer9StopTimerEv", "void XPPeriodicalInitializer::StopTimer()",
     kFunction},
    {"_ZN12XPPeriodicalC1Ed", "XPPeriodical::XPPeriodical(double)", kFunction},
    {"_ZN12XPPeriodicalC2Ed", "XPPeriodical::XPPeriodical(double)", kFunction},
    {"_ZN12XPPeriodicalC1ERKS_", "XPPeriodical::XPPeriodical(const XPPeriodical&)", kFunction},
    {"_ZN12XPPeriodicalC2ERKS_", "XPPeriodical::XPPeriodical(const XPPeriodical&)", kFunction},
    {"_ZN12XPPeriodicalaSERKS_", "XPPeriodical& XPPeriodical::operator=(const XPPeriodical&)",
     kFunction},
    {"_ZN12XPPeriodicalD0Ev", "virtual XPPeriodical::~XPPeriodical()", kFunction},
    {"_ZN12XPPeriodicalD1Ev", "virtual XPPeriodical::~XPPeriodical()", kFunction},
    {"_ZN12XPPeriodicalD2Ev", "virtual XPPeriodical::~XPPeriodical()", kFunction},
    {"_ZN12XPPeriodical14StartRepeatingEv", "bool XPPeriodical::StartRepeating()", kFunction},
    {"_ZN12XPPeriodical14StartRepeatingEd", "bool XPPeriodical::StartRepeating(double)", kFunction},
    {"_ZN12XPPeriodical13StopRepeatingEv", "void XPPeriodical::StopRepeating()", kFunction},
    {"_ZN12XPPeriodical13RepeaterQueueEv", "static XPList& XPPeriodical::RepeaterQueue()",
     kFunction},
    {"_ZN12XPPeriodical6HelperEv", "static XPPeriodicalInitializer& XPPeriodical::Helper()",
     kFunction},
    {"_ZN12XPPeriodical23DevoteTimeToPeriodicalsEv",
     "static void XPPeriodical::DevoteTimeToPeriodicals()", kFunction},
    {"_ZTV12XPPeriodical", "vtable for XPPeriodical", ExportKind::VTable},
    {"_ZTI12XPPeriodical", "typeinfo for XPPeriodical", ExportKind::TypeInfo},
};

// qvcore/dialogs.h
inline constexpr InterfaceName kDialogsNames[] = {
    {"_Z19WriteDialogTemplatePtmiiiiiPKwiS1_",
     "unsigned short* WriteDialogTemplate(unsigned short*, qv_ulong, int, int, int, int, int, "
     "const qv_wchar*, int, const qv_wchar*)",
     kFunction},
    {"_Z23WriteDialogItemTemplatePtmiiiiiPKwS1_t",
     "unsigned short* WriteDialogItemTemplate(unsigned short*, qv_ulong, int, int, int, int, int, "
     "const qv_wchar*, const qv_wchar*, unsigned short)",
     kFunction},
    {"_Z23WriteDialogItemTemplatePtmiiiiiPKwS1_",
     "unsigned short* WriteDialogItemTemplate(unsigned short*, qv_ulong, int, int, int, int, int, "
     "const qv_wchar*, const qv_wchar*)",
     kFunction},
    {"_Z23WriteDialogItemTemplatePtmiiiiiPKwt",
     "unsigned short* WriteDialogItemTemplate(unsigned short*, qv_ulong, int, int, int, int, int, "
     "const qv_wchar*, unsigned short)",
     kFunction},
    {"_ZN17DisableAllWindowsC1Ev", "DisableAllWindows::DisableAllWindows()", kFunction},
    {"_ZN17DisableAllWindowsC2Ev", "DisableAllWindows::DisableAllWindows()", kFunction},
    {"_ZN17DisableAllWindowsD1Ev", "DisableAllWindows::~DisableAllWindows()", kFunction},
    {"_ZN17DisableAllWindowsD2Ev", "DisableAllWindows::~DisableAllWindows()", kFunction},
    {"_ZN17DisableAllWindowsaSERKS_",
     "DisableAllWindows& DisableAllWindows::operator=(const DisableAllWindows&)", kFunction},
    {"_ZN17DisableAllWindows7DisableEP6HWND__S1_", "void DisableAllWindows::Disable(HWND, HWND)",
     kFunction},
    {"_ZN17DisableAllWindows6EnableEv", "void DisableAllWindows::Enable()", kFunction},
    {"_ZN17DisableAllWindows13DisableWindowEP6HWND__",
     "void DisableAllWindows::DisableWindow(HWND)", kFunction},
    {"SimpleDialog", "int SimpleDialog(HWND, qv_ulong, const char*, ...)", kFunction},
};

// qvcore/bitmaps.h
inline constexpr InterfaceName kBitmapsNames[] = {
    {"SaveDIB", "unsigned short SaveDIB(HGLOBAL, const char*)", kFunction},
    {"DestroyDIB", "unsigned short DestroyDIB(HGLOBAL)", kFunction},
    {"CopyWindowToDIB", "HGLOBAL CopyWindowToDIB(HWND, unsigned short)", kFunction},
};

// qvcore/files.h
inline constexpr InterfaceName kFilesNames[] = {
    {"FileExists", "bool FileExists(const char*)", kFunction},
    {"FindFileInfo", "bool FindFileInfo(const char*, WIN32_FIND_DATAA*)", kFunction},
    {"RealityCheckFileName", "void RealityCheckFileName(char*, size_t)", kFunction},
    {"LoadDLLFunctions",
     "bool LoadDLLFunctions(const char*, HMODULE*, const char* const*, FARPROC*)", kFunction},
    {"_Z9IsPathUNCPKc", "bool IsPathUNC(const char*)", kFunction},
    {"_Z31ConvertDOSFilenameToUNCFilenamePKcPcy",
     "bool ConvertDOSFilenameToUNCFilename(const char*, char*, size_t)", kFunction},
};

// qvcore/strings.h
inline constexpr InterfaceName kStringsNames[] = {
    {"strnzcpy", "char* strnzcpy(char*, const char*, size_t)", kFunction},
    {"strins", "char* strins(char*, const char*)", kFunction},
    {"substr", "char* substr(const char*, const char*)", kFunction},
    {"remstring", "void remstring(char*, const char*)", kFunction},
};

// A view of one table: it borrows the rows and owns nothing, so copying it copies two pointers and
// a count. Tables of different lengths have different array types; this gives them one type, so
// that they can sit together in kInterface and be passed to ExpectExported. It must stay an
// aggregate with its members in this order, since Family fills it with a braced list. PrintTo in
// exports.h prints it by its name alone, not row by row.
struct InterfaceFamily {
    // A label for people, such as "errors" or "lists", and not an exported symbol. PrintTo streams
    // it as it stands, so it must not be null, and two families with the same label could not be
    // told apart in the output.
    const char* name;
    // The first row of the table. The array must outlive the view; the tables here are
    // namespace-scope constants and last as long as the program. The compiler enforces this for
    // kInterface, because a constexpr object may hold the address of an object with static storage
    // but not that of a local array.
    const InterfaceName* names;
    // The number of rows, not of bytes. The tables have no terminating row, so this is the only
    // thing that marks where they stop: a value too large would make the loops read past the
    // array. Family takes it from the array's type, so adding or removing a row needs no change
    // here.
    size_t count;
    // The lower-case names begin and end are what a range-based for looks for, as in the loops of
    // ExpectExported and InterfaceNames. Both are const because those loops reach the family
    // through a const reference.
    const InterfaceName* begin() const { return names; }
    // One past the last row, to be compared with and not read. For the errors family, with three
    // rows, this is names + 3, and the loop visits the rows at 0, 1 and 2. With a count of zero it
    // would equal begin() and the loop body would not run.
    const InterfaceName* end() const { return names + count; }
};

// Takes the table by reference to an array so that the compiler deduces N from its type:
// kStringsNames has four rows, so N is 4. As a plain pointer parameter the length would be lost
// and would have to be written by hand. Passing a pointer instead of an array does not compile,
// which rules out a family with a wrong count. It has to be constexpr because the initializer of
// kInterface calls it at compile time.
template <size_t N>
constexpr InterfaceFamily Family(const char* name, const InterfaceName (&names)[N]) {
    // The array turns into a pointer to its first row here, and N keeps the length that this
    // conversion drops. The values go in by position: label, rows, count.
    return {name, names, N};
}

// The list that InterfaceNames walks to gather every name into one set, where a name present in
// two families would count once. A new table has no effect there until it gets a line here, and a
// line left out would drop all of that table's names from the set without a compile error. The
// array's size follows from its initializers. It must come after the tables and Family, which it
// uses.
inline constexpr InterfaceFamily kInterface[] = {
    Family("errors", kErrorsNames),   Family("version", kVersionNames),
    Family("lists", kListsNames),     Family("memory", kMemoryNames),
    Family("time", kTimeNames),       Family("periodicals", kPeriodicalsNames),
    Family("dialogs", kDialogsNames), Family("bitmaps", kBitmapsNames),
    Family("files", kFilesNames),     Family("strings", kStringsNames),
};

// Parts of names that only the library's inside has: none of them may be exported.
inline constexpr const char* kInternalNameParts[] = {
    "N2qv",                // the library's own namespace, anywhere in a name
    "Enumeration",         // DisableAllWindows' window walk
    "SimpleDialogProc",    // the message dialog's procedure, state, measuring and spreading
    "SimpleDialogState",   //
    "MeasureDialogText",   //
    "SpreadPosition",      //
    "XPTrace",             // the timers' trace sink
    "12XPPeriodical4Tick", // the shared timer's procedure
};

} // namespace qvtest
