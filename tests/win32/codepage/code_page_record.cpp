// What the DLL does with text in the process's ANSI code page, case by case, through its
// plain and its C++ names: the input, the DLL's result and the sound result (what the
// reference model of code-page text gives, characters decoded first), one line each;
// and what the platform answers about that code page and such text (lines marked
// "fact"). Real files and folders with such names are made in the temporary folder.
//
// Usage: code_page_record <code page>, in a process of that code page. Exit code 2 when
// the process has another code page, 1 when any case differs from the sound result, else
// 0: every case holds in every code page.
#include <qvcore/qvcore.h>

#include "code_page_dialog.h"
#include "code_page_process.h"
#include "support/unhandled_exception.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

using qvmodel::CodePage;

CodePage gCp;
int gDiffers;

struct Text {
    char s[600];
};

Text HexOf(const char* bytes, size_t n) {
    Text t;
    qvcp::Hex(bytes, n, t.s, sizeof t.s);
    return t;
}

Text HexOf(const char* text) {
    return HexOf(text, std::strlen(text));
}

Text WideOf(const wchar_t* text) {
    Text t;
    qvcp::HexWide(text, t.s, sizeof t.s);
    return t;
}

// A path inside the temporary folder, written as "(tmp)" and the hex of the rest.
Text PathOf(const char* path, const qvcp::TempFolder& tmp) {
    size_t n = std::strlen(tmp.Path());
    if (std::strncmp(path, tmp.Path(), n) != 0) {
        return HexOf(path);
    }
    Text t;
    std::snprintf(t.s, sizeof t.s, "(tmp) %s", HexOf(path + n).s);
    return t;
}

void Row(const char* name, const char* input, const char* dll, const char* sound) {
    bool same = std::strcmp(dll, sound) == 0;
    gDiffers += same ? 0 : 1;
    std::printf("cp%u | %s | %s | %s | %s | %s\n", gCp.id, name, input, dll, sound,
                same ? "same" : "DIFFERS");
}

void Fact(const char* name, const char* what) {
    std::printf("cp%u | fact | %s | %s\n", gCp.id, name, what);
}

// ---- the platform ---------------------------------------------------------------------

void CodePageFacts() {
    CPINFOEXA info;
    std::memset(&info, 0, sizeof info);
    GetCPInfoExA(CP_ACP, 0, &info);
    char what[400];
    std::snprintf(what, sizeof what,
                  "GetACP %u, GetOEMCP %u; GetCPInfoEx(CP_ACP): MaxCharSize %u, DefaultChar %s, "
                  "LeadByte %s, name \"%s\"",
                  GetACP(), GetOEMCP(), info.MaxCharSize,
                  HexOf(reinterpret_cast<const char*>(info.DefaultChar), 2).s,
                  HexOf(reinterpret_cast<const char*>(info.LeadByte), 12).s, info.CodePageName);
    Fact("code page", what);
    // The lead bytes as ranges, one byte at a time.
    size_t used = 0;
    what[0] = '\0';
    for (int b = 0; b < 256; ++b) {
        bool lead = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b)) != FALSE;
        bool before = b > 0 && IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b - 1)) != FALSE;
        bool after = b < 255 && IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(b + 1)) != FALSE;
        if (lead && !before) {
            used += static_cast<size_t>(
                std::snprintf(what + used, sizeof what - used, "%s%02X", used != 0 ? ", " : "", b));
        }
        if (lead && !after) {
            used += static_cast<size_t>(std::snprintf(what + used, sizeof what - used, "-%02X", b));
        }
    }
    Fact("IsDBCSLeadByteEx(CP_ACP) true for", used != 0 ? what : "no byte");
}

// How the platform steps through and converts broken text: a lead byte at the end, a
// lead byte before a byte that is no trail, a cut or overlong UTF-8 sequence.
void BrokenTextFacts() {
    const char* const texts[] = {"\x95\x5C\x8E", "\x81\x20",     "\xE8\xA1",
                                 "\xC0\xAF",     "\xE8\xA1\xA8", "\x95\x5C"};
    for (const char* text : texts) {
        char steps[64] = {};
        size_t used = 0;
        for (const char* p = text; *p != '\0';) {
            const char* next = CharNextExA(CP_ACP, p, 0);
            used += static_cast<size_t>(std::snprintf(steps + used, sizeof steps - used, "%s%d",
                                                      used != 0 ? " " : "",
                                                      static_cast<int>(next - p)));
            if (next == p) {
                break;
            }
            p = next;
        }
        wchar_t wide[16] = {};
        int n = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, 16);
        SetLastError(0);
        int strict = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
        DWORD error = GetLastError();
        char what[300];
        std::snprintf(what, sizeof what,
                      "CharNextExA steps %s; MultiByteToWideChar %d units %s; with "
                      "MB_ERR_INVALID_CHARS %d (error %lu)",
                      steps, n, WideOf(wide).s, strict, error);
        char name[64];
        std::snprintf(name, sizeof name, "text %s", HexOf(text).s);
        Fact(name, what);
    }
}

void PathFindFileNameFacts(const qvcp::TempFolder& tmp, const qvmodel::CodePageSamples& s) {
    qvcp::FindFileNameFunction find = qvcp::PathFindFileNameFunction();
    if (find == nullptr) {
        Fact("PathFindFileNameA", "not found");
        return;
    }
    char a[MAX_PATH];
    char b[MAX_PATH];
    char c[MAX_PATH];
    char e[MAX_PATH];
    const char* paths[] = {
        tmp.Inside(qvcp::Join(e, sizeof e, s.backslashTrail.bytes, ".TXT"), a, sizeof a),
        tmp.Inside(s.pair.bytes, b, sizeof b),
        qvcp::Join(c, sizeof c, "C:", s.backslashTrail.bytes, "\\x")};
    for (const char* path : paths) {
        char what[300];
        std::snprintf(what, sizeof what,
                      "%s: the name begins at byte %d; the model's last component at %d",
                      PathOf(path, tmp).s, static_cast<int>(find(path) - path),
                      static_cast<int>(qvmodel::LastComponentStart(gCp, path, "\\/:")));
        Fact("PathFindFileNameA", what);
    }
}

// SetWindowTextA and SetDlgItemTextA on a static control, read back in UTF-16.
void WindowTextFacts(const qvmodel::CodePageSamples& s) {
    qvcp::TextWindow window;
    if (!window.Made()) {
        Fact("SetWindowTextA", "no window could be made");
        return;
    }
    char cut[32];
    std::snprintf(cut, sizeof cut, "%s", s.pair.bytes);
    cut[std::strlen(cut) - 1] = '\0'; // the last character without its last byte
    const char* const texts[] = {s.backslashTrail.bytes, s.pair.bytes, s.three.bytes, cut};
    for (const char* text : texts) {
        wchar_t viaWindow[64];
        wchar_t viaDialog[64];
        wchar_t converted[64] = {};
        window.Shown(text, false, viaWindow, 64);
        window.Shown(text, true, viaDialog, 64);
        qvcp::ToWide(text, -1, converted, 64);
        char what[300];
        std::snprintf(
            what, sizeof what,
            "%s: SetWindowTextA gives %s, SetDlgItemTextA %s, MultiByteToWideChar(CP_ACP) "
            "%s",
            HexOf(text).s, WideOf(viaWindow).s, WideOf(viaDialog).s, WideOf(converted).s);
        Fact("window text", what);
    }
}

void FindFirstFileFacts(const qvcp::TempFolder& tmp) {
    char pattern[MAX_PATH];
    tmp.Inside("*", pattern, sizeof pattern);
    WIN32_FIND_DATAA a;
    HANDLE find = FindFirstFileA(pattern, &a);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &a)) {
        if (std::strcmp(a.cFileName, ".") == 0 || std::strcmp(a.cFileName, "..") == 0) {
            continue;
        }
        wchar_t wide[MAX_PATH];
        qvcp::ToWide(a.cFileName, -1, wide, MAX_PATH);
        char what[300];
        std::snprintf(what, sizeof what, "FindFirstFileA reports %s, which is UTF-16 %s",
                      HexOf(a.cFileName).s, WideOf(wide).s);
        Fact("file name", what);
    }
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
    }
    WIN32_FIND_DATAW w;
    wchar_t widePattern[MAX_PATH];
    qvcp::ToWide(pattern, -1, widePattern, MAX_PATH);
    find = FindFirstFileW(widePattern, &w);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &w)) {
        if (w.cFileName[0] != L'.') {
            Fact("file name", qvcp::Join(pattern, sizeof pattern, "FindFirstFileW reports ",
                                         WideOf(w.cFileName).s));
        }
    }
    if (find != INVALID_HANDLE_VALUE) {
        FindClose(find);
    }
}

// ---- the DLL --------------------------------------------------------------------------

// RealityCheckFileName as it should be: the last component after a separator that is a
// character, replaced by the entry's name when the result fits.
void SoundRealityCheck(const char* path, size_t size, char* out) {
    std::snprintf(out, MAX_PATH, "%s", path);
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path, &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    FindClose(find);
    size_t start = qvmodel::LastComponentStart(gCp, path, "\\:");
    if (start + std::strlen(data.cFileName) < size) {
        std::snprintf(out + start, MAX_PATH - start, "%s", data.cFileName);
    }
}

void RealityCheckRow(const char* name, const char* path, const qvcp::TempFolder& tmp) {
    char dll[MAX_PATH];
    char sound[MAX_PATH];
    std::snprintf(dll, sizeof dll, "%s", path);
    RealityCheckFileName(dll, MAX_PATH);
    SoundRealityCheck(path, MAX_PATH, sound);
    Row(name, PathOf(path, tmp).s, PathOf(dll, tmp).s, PathOf(sound, tmp).s);
}

void FileCases(const qvcp::TempFolder& tmp, const qvmodel::CodePageSamples& s) {
    char file[64];
    qvcp::Join(file, sizeof file, s.backslashTrail.bytes, ".txt");
    char asked[64];
    qvcp::Join(asked, sizeof asked, s.backslashTrail.bytes, ".TXT");
    char path[MAX_PATH];
    RealityCheckRow("RealityCheckFileName, a file", tmp.Inside(asked, path, sizeof path), tmp);
    RealityCheckRow("RealityCheckFileName, a folder spelt right",
                    tmp.Inside(s.pair.bytes, path, sizeof path), tmp);

    WIN32_FIND_DATAA data;
    std::memset(&data, 0, sizeof data);
    tmp.Inside(file, path, sizeof path);
    char dll[300];
    char sound[300];
    std::snprintf(dll, sizeof dll, "%s", FileExists(path) ? "true" : "false");
    Row("FileExists", PathOf(path, tmp).s, dll, "true");
    bool found = FindFileInfo(path, &data);
    std::snprintf(dll, sizeof dll, "%s %s", found ? "true" : "false", HexOf(data.cFileName).s);
    std::snprintf(sound, sizeof sound, "true %s", HexOf(file).s);
    Row("FindFileInfo, its name", PathOf(path, tmp).s, dll, sound);
}

Text At(const char* match, const char* text) {
    Text t;
    if (match == nullptr) {
        std::snprintf(t.s, sizeof t.s, "null");
    } else {
        std::snprintf(t.s, sizeof t.s, "at %d", static_cast<int>(match - text));
    }
    return t;
}

void SubstrRow(const char* name, const char* text, const char* find) {
    if (text == nullptr) {
        return;
    }
    char input[200];
    std::snprintf(input, sizeof input, "%s / %s", HexOf(text).s, HexOf(find).s);
    Row(name, input, At(substr(text, find), text).s,
        At(qvmodel::FindMatch(gCp, text, find), text).s);
}

void RemstringRow(const char* name, const char* text, const char* remove) {
    char dll[100];
    char sound[100];
    std::snprintf(dll, sizeof dll, "%s", text);
    std::snprintf(sound, sizeof sound, "%s", text);
    remstring(dll, remove);
    qvmodel::RemoveMatches(gCp, sound, remove);
    char input[200];
    std::snprintf(input, sizeof input, "%s / %s", HexOf(text).s, HexOf(remove).s);
    Row(name, input, HexOf(dll).s, HexOf(sound).s);
}

void StringCases(const qvmodel::CodePageSamples& s) {
    char last[2] = {s.upper.bytes[std::strlen(s.upper.bytes) - 1], '\0'};
    SubstrRow("substr, a letter", s.upper.bytes, "a");
    SubstrRow("substr, the last byte", s.upper.bytes, last);
    SubstrRow("substr, '\\'", s.backslashTrail.bytes, "\\");
    SubstrRow("substr, '|'", s.pipeTrail.bytes, "|");
    SubstrRow("substr, '@'", s.atTrail.bytes, "@");
    // The first byte of the pair's second character, alone: a match may not end inside it.
    char second[2] = {s.pair.bytes[qvmodel::CharLength(gCp, s.pair.bytes)], '\0'};
    SubstrRow("substr, a first byte alone", s.pair.bytes, second);

    char text[64];
    qvcp::Join(text, sizeof text, s.three.bytes, " data");
    RemstringRow("remstring, a letter", text, "a");
    char lastOfThree[2] = {s.three.bytes[std::strlen(s.three.bytes) - 1], '\0'};
    RemstringRow("remstring, the last byte", text, lastOfThree);

    size_t length = std::strlen(s.pair.bytes);
    for (size_t size = 1; size <= length + 1; ++size) {
        char dll[16];
        std::memset(dll, 'X', sizeof dll);
        strnzcpy(dll, s.pair.bytes, size);
        char name[40];
        std::snprintf(name, sizeof name, "strnzcpy, size %u", static_cast<unsigned>(size));
        Row(name, HexOf(s.pair.bytes).s, HexOf(dll).s,
            HexOf(s.pair.bytes, qvmodel::CutLength(gCp, s.pair.bytes, size)).s);
    }
}

// The local-drive UNC name as it should be: the text after the first '\' that is a
// character, cut before a character that does not fit.
Text SoundUnc(const char* path, size_t size) {
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD n = sizeof computer;
    GetComputerNameA(computer, &n);
    const char* rest = "";
    for (const char* p = path; *p != '\0'; p += qvmodel::CharLength(gCp, p)) {
        if (*p == '\\') {
            rest = p + 1;
            break;
        }
    }
    char full[MAX_PATH];
    std::snprintf(full, sizeof full, "\\\\%s\\%c$\\%s", computer, path[0], rest);
    Text t;
    std::snprintf(t.s, sizeof t.s, "true %s", HexOf(full, qvmodel::CutLength(gCp, full, size)).s);
    return t;
}

void UncRow(const char* name, const char* path, size_t size) {
    char output[MAX_PATH];
    std::memset(output, 'X', sizeof output);
    bool ok = ConvertDOSFilenameToUNCFilename(path, output, size);
    Text dll;
    std::snprintf(dll.s, sizeof dll.s, "%s %s", ok ? "true" : "false",
                  HexOf(output, ok ? std::strlen(output) : 0).s);
    Row(name, HexOf(path).s, dll.s, SoundUnc(path, size).s);
}

void UncCases(const qvmodel::CodePageSamples& s) {
    char path[64];
    UncRow("ConvertDOSFilenameToUNCFilename, drive-relative",
           qvcp::Join(path, sizeof path, "C:", s.backslashTrail.bytes, "\\x"), MAX_PATH);
    // The result cut at every byte of the pair.
    char computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD n = sizeof computer;
    GetComputerNameA(computer, &n);
    size_t prefix = 2 + std::strlen(computer) + 4; // \\HOST\C$\ .
    qvcp::Join(path, sizeof path, "C:\\", s.pair.bytes);
    size_t length = std::strlen(s.pair.bytes);
    for (size_t k = 1; k <= length + 1; ++k) {
        char name[80];
        std::snprintf(name, sizeof name, "ConvertDOSFilenameToUNCFilename, size %u",
                      static_cast<unsigned>(prefix + k));
        UncRow(name, path, prefix + k);
    }
}

struct Named : XPNamedNode {
    explicit Named(const char* name) { SetName(name); }
};

// The order two names come out of XPList::Sort in, from either order in: "UL" when the
// upper-case one comes first.
Text SortedPairs(const char* upper, const char* lower) {
    Text t;
    t.s[0] = '\0';
    for (int start = 0; start < 2; ++start) {
        Named u(upper);
        Named l(lower);
        XPList list;
        list.AddTail(start == 0 ? static_cast<XPNode*>(&u) : &l);
        list.AddTail(start == 0 ? static_cast<XPNode*>(&l) : &u);
        list.Sort(nullptr);
        bool upperFirst = list.GetHead() == &u;
        std::snprintf(t.s + std::strlen(t.s), sizeof t.s - std::strlen(t.s), "%s%s -> %s",
                      start == 0 ? "" : ", ", start == 0 ? "UL" : "LU", upperFirst ? "UL" : "LU");
        while (list.RemHead() != nullptr) {
        }
    }
    return t;
}

// What a sort of two by a comparison gives: the first stays first only when it is less.
Text SoundPairs(const char* upper, const char* lower) {
    bool upperFirstFromUL = qvmodel::CompareFolded(gCp, upper, lower) < 0;
    bool lowerFirstFromLU = qvmodel::CompareFolded(gCp, lower, upper) < 0;
    Text t;
    std::snprintf(t.s, sizeof t.s, "UL -> %s, LU -> %s", upperFirstFromUL ? "UL" : "LU",
                  lowerFirstFromLU ? "LU" : "UL");
    return t;
}

void ListCases(const qvmodel::CodePageSamples& s) {
    char input[100];
    std::snprintf(input, sizeof input, "U %s, L %s", HexOf(s.upper.bytes).s,
                  HexOf(s.lower.bytes).s);
    Row("XPList::Sort, default order", input, SortedPairs(s.upper.bytes, s.lower.bytes).s,
        SoundPairs(s.upper.bytes, s.lower.bytes).s);
    std::snprintf(input, sizeof input, "U A, L a");
    Row("XPList::Sort, default order", input, SortedPairs("A", "a").s, SoundPairs("A", "a").s);

    // An empty list: a base without a digit run gains the number 1 and loses characters
    // from its end; one whose digit run comes first loses them from its suffix.
    XPList list;
    char base[32];
    const char* const bases[] = {s.pair.bytes, qvcp::Join(base, sizeof base, "1", s.pair.bytes)};
    for (const char* b : bases) {
        bool digitFirst = b[0] == '1';
        const char* rest = digitFirst ? b + 1 : b;
        for (size_t size = 1; size <= std::strlen(b) + 2; ++size) {
            char dll[40];
            std::memset(dll, 'X', sizeof dll);
            list.MakeUniqueName(b, dll, size);
            char sound[40] = {};
            if (size >= 2) {
                size_t keep = qvmodel::CutLength(gCp, rest, size - 1);
                std::snprintf(sound, sizeof sound, "%s%.*s%s", digitFirst ? "1" : "",
                              static_cast<int>(keep), rest, digitFirst ? "" : "1");
            }
            char name[60];
            std::snprintf(name, sizeof name, "XPList::MakeUniqueName, size %u",
                          static_cast<unsigned>(size));
            Row(name, HexOf(b).s, HexOf(dll).s, HexOf(sound).s);
        }
    }
}

Text Size(long cx, long cy) {
    Text t;
    std::snprintf(t.s, sizeof t.s, "%ldx%ld", cx, cy);
    return t;
}

// The sizes the DLL measured its texts at, read back from the layout: each button is its
// largest label's size plus the padding; the message control is as wide as the message
// unless the button row is wider or the dialog was widened to the smallest window the
// platform makes. Then the message was measured at most as wide as its control, and the
// sound result is that its extent is no wider.
void MeasuredRows(const qvcp::ShownDialog& shown, const qvcp::ShownControl& message,
                  const qvcp::ShownControl& first, const qvcp::ShownControl& second) {
    long rowW = (shown.gap.cx + first.client.cx) * 2 + shown.gap.cx;
    Text dll = Size(message.client.cx, message.client.cy);
    Text sound = Size(message.extentW.cx, message.extentW.cy);
    if (message.client.cx <= rowW - shown.margin.cx || shown.window.cx <= shown.smallest.cx) {
        std::snprintf(dll.s, sizeof dll.s, "at most %ldx%ld", message.client.cx, message.client.cy);
        if (message.extentW.cx <= message.client.cx && message.extentW.cy == message.client.cy) {
            std::snprintf(sound.s, sizeof sound.s, "%s", dll.s);
        }
    }
    Row("SimpleDialog, the message measured at", "its text's extent in the control's font", dll.s,
        sound.s);
    long labelW = first.extentW.cx > second.extentW.cx ? first.extentW.cx : second.extentW.cx;
    long labelH = first.extentW.cy > second.extentW.cy ? first.extentW.cy : second.extentW.cy;
    Row("SimpleDialog, the labels measured at", "the largest label's extent",
        Size(first.client.cx - shown.pad.cx, first.client.cy - shown.pad.cy).s,
        Size(labelW, labelH).s);
}

void DialogCases(const qvmodel::CodePageSamples& s) {
    // A message wider than the button row, so that the layout shows how it was measured.
    char title[32];
    char message[120];
    char text[200];
    qvcp::Join(title, sizeof title, "cp ", s.pair.bytes);
    std::snprintf(message, sizeof message, "%s %s %s %s %s %s", s.three.bytes, s.pair.bytes,
                  s.three.bytes, s.pair.bytes, s.three.bytes, s.pair.bytes);
    std::snprintf(text, sizeof text, "%s\b%s\b*%s\b%s", title, message, s.upper.bytes,
                  s.pair.bytes);
    qvcp::ShownDialog shown;
    int result = qvcp::ShowAndRead(text, &shown);
    if (!shown.seen) {
        char what[60];
        std::snprintf(what, sizeof what, "no dialog was seen; SimpleDialog gave %d", result);
        Row("SimpleDialog", HexOf(text).s, what, "shown");
        return;
    }
    struct Field {
        const char* what;
        int id;
        const char* bytes;
    };
    const Field fields[] = {{"title", 0, title},
                            {"message", 12, message},
                            {"default button", IDOK, s.upper.bytes},
                            {"second button", 14, s.pair.bytes}};
    for (const Field& f : fields) {
        const qvcp::ShownControl* c = qvcp::Control(shown, f.id);
        wchar_t expected[128];
        qvcp::ToWide(f.bytes, -1, expected, 128);
        char name[60];
        std::snprintf(name, sizeof name, "SimpleDialog, the %s shown", f.what);
        Row(name, HexOf(f.bytes).s, c != nullptr ? WideOf(c->text).s : "no control",
            WideOf(expected).s);
        if (c == nullptr || f.id == 0) {
            continue;
        }
        char input[120];
        std::snprintf(input, sizeof input, "W %ldx%ld (A %ldx%ld) in %ldx%ld", c->extentW.cx,
                      c->extentW.cy, c->extentA.cx, c->extentA.cy, c->client.cx, c->client.cy);
        std::snprintf(name, sizeof name, "SimpleDialog, the %s fits", f.what);
        Row(name, input, qvcp::Fits(*c) ? "fits" : "does not fit", "fits");
    }
    const qvcp::ShownControl* m = qvcp::Control(shown, 12);
    const qvcp::ShownControl* first = qvcp::Control(shown, IDOK);
    const qvcp::ShownControl* second = qvcp::Control(shown, 14);
    if (m != nullptr && first != nullptr && second != nullptr) {
        MeasuredRows(shown, *m, *first, *second);
    }
    char what[160];
    std::snprintf(what, sizeof what,
                  "the dialog's font has character set %d; its window is %ldx%ld, the smallest "
                  "%ldx%ld",
                  shown.charset, shown.window.cx, shown.window.cy, shown.smallest.cx,
                  shown.smallest.cy);
    Fact("SimpleDialog", what);
}

} // namespace

int main(int argc, char** argv) {
    qvtest::EndOnUnhandledException();
    unsigned asked = qvcp::AskedCodePage(argc, argv);
    if (!qvcp::HasCodePage(asked)) {
        return 2;
    }
    gCp = qvcp::ProcessCodePage();
    const qvmodel::CodePageSamples* s = qvmodel::SamplesFor(asked);
    qvcp::TempFolder tmp;
    char file[64];
    if (s == nullptr || !tmp.Made() ||
        !tmp.MakeFile(qvcp::Join(file, sizeof file, s->backslashTrail.bytes, ".txt")) ||
        !tmp.MakeFolder(s->pair.bytes)) {
        std::fprintf(stderr, "no samples for %u, or the files could not be made (error %lu)\n",
                     asked, GetLastError());
        return 2;
    }
    std::printf("cp%u | case | input | DLL | sound | verdict\n", gCp.id);

    CodePageFacts();
    BrokenTextFacts();
    PathFindFileNameFacts(tmp, *s);
    WindowTextFacts(*s);
    FindFirstFileFacts(tmp);

    FileCases(tmp, *s);
    StringCases(*s);
    UncCases(*s);
    ListCases(*s);
    DialogCases(*s);

    std::printf("cp%u | %d cases differ from the sound result\n", gCp.id, gDiffers);
    std::fflush(stdout);
    return gDiffers != 0 ? 1 : 0;
}
