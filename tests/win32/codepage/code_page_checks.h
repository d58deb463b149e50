// The checks of a process of a chosen ANSI code page, written once for both flavours:
// the includer defines CP_CHECK(condition) (GoogleTest's EXPECT_TRUE, or the plain
// programs' QV_CHECK), sets Asked() and runs each case that QV_CODE_PAGE_CASES names.
// They hold the platform to the reference model of code-page text where the library's
// rules will stand on it (lead bytes, boundaries, the last path component), and check
// what the DLL already handles soundly in every code page: names that its file search
// passes through, and the texts its message dialog shows.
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
    X(DialogShowsItsTextsAsGiven)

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
inline void RealNamesAreMadeAndFound() {
    const qvmodel::CodePageSamples& s = Samples();
    TempFolder tmp;
    CP_CHECK(tmp.Made());
    char file[32];
    Join(file, sizeof file, s.backslashTrail.bytes, ".txt");
    CP_CHECK(Noted(tmp.MakeFile(file), "file", file));
    CP_CHECK(Noted(tmp.MakeFolder(s.pair.bytes), "folder", s.pair.bytes));
    char sub[64];
    Join(sub, sizeof sub, s.pair.bytes, "\\", file);
    CP_CHECK(Noted(tmp.MakeFile(sub), "file", sub));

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

} // namespace checks
} // namespace qvcp
