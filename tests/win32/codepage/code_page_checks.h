// The checks of a process of a chosen ANSI code page, written once for both flavours:
// the includer defines CP_CHECK(condition) (GoogleTest's EXPECT_TRUE, or the plain
// programs' QV_CHECK), sets Asked() and runs each case that QV_CODE_PAGE_CASES names.
// They hold the platform to the reference model of code-page text where the library's
// rules stand on it (lead bytes, boundaries, the last path component), and the DLL to
// the sound result in every code page: names that its file search passes through and
// corrects, in folders whose names hold such characters, and the texts its message dialog
// shows, each fitting its control at the size the dialog measured it.
#pragma once

#ifndef CP_CHECK
#error "define CP_CHECK(condition) before including code_page_checks.h"
#endif

#include <qvcore/files.h>

#include "code_page_dialog.h"
#include "code_page_process.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#define QV_CODE_PAGE_CASES(X)                                                                      \
    X(HasTheCodePageAsked)                                                                         \
    X(LeadBytesAreTheModels)                                                                       \
    X(SamplesAreTheirCharacters)                                                                   \
    X(PrefixesConvertWhereTheModelHasBoundaries)                                                   \
    X(StepsAsTheModelInDoubleAndSingleByteCodePages)                                               \
    X(PathFindFileNameAgreesWithTheModel)                                                          \
    X(RealNamesAreMadeAndFound)                                                                    \
    X(WindowTextIsConvertedWithTheCodePage)                                                        \
    X(DialogShowsItsTextsAsGiven)                                                                  \
    X(NamesInFoldersOfSuchNamesAreCorrected)                                                       \
    X(DialogMeasuresEachTextAsItsControlShowsIt)

namespace qvcp {
namespace checks {

inline unsigned& Asked() {
    static unsigned asked = 0;
    return asked;
}

inline qvmodel::CodePage Model() {
    return qvmodel::KnownCodePage(Asked());
}

inline const qvmodel::CodePageSamples& Samples() {
    static const qvmodel::CodePageSamples kNone = {};
    const qvmodel::CodePageSamples* s = qvmodel::SamplesFor(Asked());
    return s != nullptr ? *s : kNone;
}

// The check's result, with what it was about when it failed.
inline bool Noted(bool ok, const char* what, const char* bytes) {
    if (!ok) {
        char hex[200];
        std::fprintf(stderr, "  %s: %s\n", what, Hex(bytes, std::strlen(bytes), hex, sizeof hex));
    }
    return ok;
}

// The samples of this code page that it has, null-ended.
inline int SampleBytes(const char* (&out)[8]) {
    const qvmodel::CodePageSamples& s = Samples();
    const qvmodel::Sample all[] = {s.backslashTrail, s.pair,      s.upper,  s.lower,
                                   s.three,          s.pipeTrail, s.atTrail};
    int n = 0;
    for (const qvmodel::Sample& sample : all) {
        if (sample.bytes != nullptr) {
            out[n++] = sample.bytes;
        }
    }
    out[n] = nullptr;
    return n;
}

inline void HasTheCodePageAsked() {
    CP_CHECK(Asked() != 0);
    CP_CHECK(GetACP() == Asked());
    // GetCPInfo's MaxCharSize and lead-byte ranges are the model's table.
    CP_CHECK(HasCodePage(Asked()));
    CP_CHECK(Samples().id == Asked());
}

inline void LeadBytesAreTheModels() {
    qvmodel::CodePage cp = Model();
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<BYTE>(b);
        bool model = qvmodel::IsLeadByte(cp, byte);
        char one[2] = {static_cast<char>(byte), '\0'};
        CP_CHECK(Noted((IsDBCSLeadByteEx(CP_ACP, byte) != FALSE) == model, "byte", one));
        CP_CHECK(Noted((IsDBCSLeadByte(byte) != FALSE) == model, "byte", one));
    }
}

inline void SamplesAreTheirCharacters() {
    const qvmodel::CodePageSamples& s = Samples();
    const qvmodel::Sample all[] = {s.backslashTrail, s.pair,      s.upper,  s.lower,
                                   s.three,          s.pipeTrail, s.atTrail};
    for (const qvmodel::Sample& sample : all) {
        if (sample.bytes == nullptr) {
            continue;
        }
        wchar_t wide[32] = {};
        int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, sample.bytes, -1, wide, 32);
        CP_CHECK(Noted(n > 0 && SameWide(wide, sample.text), "sample", sample.bytes));
        char back[32] = {};
        WideCharToMultiByte(CP_ACP, 0, wide, -1, back, sizeof back, nullptr, nullptr);
        CP_CHECK(Noted(std::strcmp(back, sample.bytes) == 0, "sample", sample.bytes));
    }
}

// A prefix of whole characters converts strictly (MB_ERR_INVALID_CHARS); one that ends
// inside a character is refused.
inline void PrefixesConvertWhereTheModelHasBoundaries() {
    qvmodel::CodePage cp = Model();
    const char* samples[8];
    SampleBytes(samples);
    for (const char* const* s = samples; *s != nullptr; ++s) {
        int length = static_cast<int>(std::strlen(*s));
        for (int k = 1; k <= length; ++k) {
            int n = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, *s, k, nullptr, 0);
            CP_CHECK(Noted((n > 0) == qvmodel::IsBoundary(cp, *s, static_cast<size_t>(k)),
                           "prefix of", *s));
        }
    }
}

// CharNextExA steps a character at a time as the model does, broken text included. (In
// UTF-8 it steps a byte at a time: there the model decodes sequences instead.)
inline void StepsAsTheModelInDoubleAndSingleByteCodePages() {
    qvmodel::CodePage cp = Model();
    if (cp.kind == qvmodel::CodePageKind::kUtf8) {
        return;
    }
    const char* texts[12] = {"\x81\x20", "a\x95", "\xE8\xA1", "\x80\xFF\x61"};
    const char* samples[8];
    int n = SampleBytes(samples);
    for (int i = 0; i < n; ++i) {
        texts[4 + i] = samples[i];
    }
    for (int i = 0; i < 4 + n; ++i) {
        for (const char* p = texts[i]; *p != '\0';) {
            const char* next = CharNextExA(CP_ACP, p, 0);
            CP_CHECK(Noted(next == p + qvmodel::CharLength(cp, p), "steps through", texts[i]));
            p = next > p ? next : p + 1;
        }
    }
}

inline void PathFindFileNameAgreesWithTheModel() {
    FindFileNameFunction find = PathFindFileNameFunction();
    CP_CHECK(find != nullptr);
    if (find == nullptr) {
        return;
    }
    const qvmodel::CodePageSamples& s = Samples();
    char paths[5][64];
    Join(paths[0], 64, "D:\\dir\\", s.backslashTrail.bytes, ".TXT");
    Join(paths[1], 64, "D:\\dir\\", s.pair.bytes);
    Join(paths[2], 64, "C:", s.backslashTrail.bytes, "\\x");
    Join(paths[3], 64, s.backslashTrail.bytes, "/", s.pair.bytes);
    Join(paths[4], 64, "a:", s.three.bytes);
    qvmodel::CodePage cp = Model();
    for (const char* path : paths) {
        size_t at = static_cast<size_t>(find(path) - path);
        CP_CHECK(Noted(at == qvmodel::LastComponentStart(cp, path, "\\/:"), "path", path));
    }
}

// Files and folders named in this code page are made and found under the same bytes,
// as the characters asked; the DLL's file search passes such names through.
// In tmp, a folder named by the pair of characters and in it the file
// <backslash-trail character><tail>: its name into file, its path in tmp into sub.
struct FolderAndFile {
    char file[32];
    char sub[64];
};
inline FolderAndFile MakeFolderAndFile(TempFolder& tmp, const char* tail) {
    const qvmodel::CodePageSamples& s = Samples();
    FolderAndFile made;
    CP_CHECK(tmp.Made());
    Join(made.file, sizeof made.file, s.backslashTrail.bytes, tail);
    Join(made.sub, sizeof made.sub, s.pair.bytes, "\\", made.file);
    CP_CHECK(Noted(tmp.MakeFolder(s.pair.bytes), "folder", s.pair.bytes));
    CP_CHECK(Noted(tmp.MakeFile(made.sub), "file", made.sub));
    return made;
}

inline void RealNamesAreMadeAndFound() {
    const qvmodel::CodePageSamples& s = Samples();
    TempFolder tmp;
    const FolderAndFile made = MakeFolderAndFile(tmp, ".txt");
    const char* file = made.file;
    const char* sub = made.sub;
    CP_CHECK(Noted(tmp.MakeFile(file), "file", file));

    const char* const names[] = {file, s.pair.bytes, sub};
    for (const char* name : names) {
        char path[MAX_PATH];
        tmp.Inside(name, path, sizeof path);
        const char* last = name == sub ? file : name;
        WIN32_FIND_DATAA a;
        HANDLE find = FindFirstFileA(path, &a);
        CP_CHECK(Noted(find != INVALID_HANDLE_VALUE, "found", name));
        if (find == INVALID_HANDLE_VALUE) {
            continue;
        }
        FindClose(find);
        CP_CHECK(Noted(std::strcmp(a.cFileName, last) == 0, "reported as asked", name));
        // Stored as the characters: the UTF-16 name is the conversion of the 8-bit one.
        wchar_t widePath[MAX_PATH];
        ToWide(path, -1, widePath, MAX_PATH);
        WIN32_FIND_DATAW w;
        find = FindFirstFileW(widePath, &w);
        CP_CHECK(Noted(find != INVALID_HANDLE_VALUE, "found by its UTF-16 name", name));
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            wchar_t expected[MAX_PATH];
            ToWide(last, -1, expected, MAX_PATH);
            CP_CHECK(Noted(lstrcmpW(w.cFileName, expected) == 0, "UTF-16 name of", name));
        }

        CP_CHECK(Noted(FileExists(path), "FileExists", name));
        WIN32_FIND_DATAA info;
        std::memset(&info, 0xAB, sizeof info);
        CP_CHECK(Noted(FindFileInfo(path, &info) && std::strcmp(info.cFileName, last) == 0,
                       "FindFileInfo", name));
    }
}

inline void WindowTextIsConvertedWithTheCodePage() {
    TextWindow window;
    CP_CHECK(window.Made());
    const char* samples[8];
    SampleBytes(samples);
    for (const char* const* s = samples; window.Made() && *s != nullptr; ++s) {
        wchar_t expected[64];
        ToWide(*s, -1, expected, 64);
        for (int via = 0; via < 2; ++via) {
            bool viaDialog = via == 1;
            wchar_t shown[64];
            window.Shown(*s, viaDialog, shown, 64);
            CP_CHECK(Noted(lstrcmpW(shown, expected) == 0,
                           viaDialog ? "SetDlgItemTextA" : "SetWindowTextA", *s));
        }
    }
}

inline void DialogShowsItsTextsAsGiven() {
    const qvmodel::CodePageSamples& s = Samples();
    char title[32];
    char message[64];
    char text[160];
    Join(title, sizeof title, "cp ", s.pair.bytes);
    Join(message, sizeof message, s.three.bytes, "\n", s.backslashTrail.bytes);
    std::snprintf(text, sizeof text, "%s\b%s\b*%s\b%s", title, message, s.upper.bytes,
                  s.pair.bytes);
    ShownDialog shown;
    CP_CHECK(ShowAndRead(text, &shown) == 1);
    CP_CHECK(shown.seen);
    struct Field {
        int id;
        const char* bytes;
    };
    const Field fields[] = {{0, title}, {12, message}, {IDOK, s.upper.bytes}, {14, s.pair.bytes}};
    for (const Field& f : fields) {
        const ShownControl* c = Control(shown, f.id);
        wchar_t expected[128];
        ToWide(f.bytes, -1, expected, 128);
        CP_CHECK(Noted(c != nullptr && lstrcmpW(c->text, expected) == 0, "shown", f.bytes));
    }
}

// RealityCheckFileName in folders of such names: the last component corrected to the
// name as stored, the folders left as the caller wrote them, a pattern replaced by the
// first match, and a path spelt right left as it is. A separator is never the second
// byte of a character (表 is 95 5C in 932).
inline void NamesInFoldersOfSuchNamesAreCorrected() {
    const qvmodel::CodePageSamples& s = Samples();
    TempFolder tmp;
    const FolderAndFile made = MakeFolderAndFile(tmp, "x.txt");
    const char* sub = made.sub;
    char folder[64];
    char asked[64];
    char pattern[64];
    Join(folder, sizeof folder, s.pair.bytes, "\\", s.backslashTrail.bytes);
    Join(pattern, sizeof pattern, folder, "*");
    Join(asked, sizeof asked, folder, "X.TXT");
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{asked, sub}, {pattern, sub}, {sub, sub}, {s.pair.bytes, s.pair.bytes}};
    for (const Case& c : cases) {
        char path[MAX_PATH];
        char expected[MAX_PATH];
        tmp.Inside(c.name, path, sizeof path);
        tmp.Inside(c.expected, expected, sizeof expected);
        RealityCheckFileName(path, sizeof path);
        CP_CHECK(Noted(std::strcmp(path, expected) == 0, "corrected", c.name));
        // Too small a buffer for the corrected path: left exactly as it was.
        char small[MAX_PATH];
        tmp.Inside(c.name, small, sizeof small);
        const size_t size = std::strlen(expected);
        if (std::strlen(small) < size) {
            RealityCheckFileName(small, size);
            char again[MAX_PATH];
            CP_CHECK(Noted(std::strcmp(small, tmp.Inside(c.name, again, sizeof again)) == 0,
                           "not rewritten", c.name));
        }
    }
}

// A message wider than the buttons and the smallest window, and labels of such
// characters: each text is shown as given and fits its control, and the message control
// is exactly as wide as the message measures in UTF-16 in the control's font (in a UTF-8
// process the platform measures an 8-bit text in the font's own code page, far wider).
inline void DialogMeasuresEachTextAsItsControlShowsIt() {
    const qvmodel::CodePageSamples& s = Samples();
    char message[200];
    std::snprintf(message, sizeof message, "%s %s %s %s %s %s %s %s %s %s", s.three.bytes,
                  s.pair.bytes, s.three.bytes, s.pair.bytes, s.three.bytes, s.pair.bytes,
                  s.three.bytes, s.pair.bytes, s.three.bytes, s.pair.bytes);
    char text[400];
    std::snprintf(text, sizeof text, "Title\b%s\b*%s\b%s", message, s.upper.bytes, s.pair.bytes);
    ShownDialog shown;
    CP_CHECK(ShowAndRead(text, &shown) == 1);
    CP_CHECK(shown.seen);
    CP_CHECK(shown.window.cx > shown.smallest.cx);
    const ShownControl* m = Control(shown, 12);
    CP_CHECK(m != nullptr);
    if (m == nullptr) {
        return;
    }
    wchar_t expected[256];
    ToWide(message, -1, expected, 256);
    CP_CHECK(Noted(lstrcmpW(m->text, expected) == 0, "shown", message));
    CP_CHECK(Noted(m->client.cx == m->extentW.cx && m->client.cy == m->extentW.cy,
                   "measured at its extent", message));
    const int buttons[] = {IDOK, 14};
    for (int id : buttons) {
        const ShownControl* c = Control(shown, id);
        CP_CHECK(c != nullptr && Fits(*c));
    }
}

} // namespace checks
} // namespace qvcp
