// For the programs that run in a process of a chosen ANSI code page (one copy of the
// program per code page, each with an application manifest beside it that asks for it):
// the code page asked on the command line, the one the process has as the model sees
// it, hex output, UTF-16 helpers and a folder of real files whose names are in that code
// page. Plain C++ over the Win32 API, for both flavours (no compiled C++ runtime).
#pragma once

#include "support/code_page_model.h"
#include "support/code_page_samples.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qvcp {

// The code page the program was asked to run in: its first argument; 0 without one.
inline unsigned AskedCodePage(int argc, char** argv) {
    return argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 0;
}

// The process's ANSI code page as GetCPInfo reports it.
inline qvmodel::CodePage ProcessCodePage() {
    CPINFO info;
    std::memset(&info, 0, sizeof info);
    if (!GetCPInfo(CP_ACP, &info)) {
        return qvmodel::CodePage{0, qvmodel::CodePageKind::kSingleByte, {}};
    }
    return qvmodel::CodePageFromInfo(GetACP(), info.MaxCharSize, info.LeadByte);
}

// Whether the process has the code page asked, with the lead bytes the model knows for
// it; says what it has otherwise.
inline bool HasCodePage(unsigned asked) {
    qvmodel::CodePage have = ProcessCodePage();
    if (asked != 0 && qvmodel::SameCodePage(have, qvmodel::KnownCodePage(asked))) {
        return true;
    }
    std::fprintf(stderr, "asked for code page %u, the process has %u (GetACP %u)\n", asked, have.id,
                 GetACP());
    return false;
}

// Bytes as hex pairs ("95 5C"), into out; "(none)" for no bytes.
inline const char* Hex(const void* bytes, size_t n, char* out, size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    size_t used = 0;
    out[0] = '\0';
    for (size_t i = 0; i < n && used + 4 < size; ++i) {
        used += static_cast<size_t>(
            std::snprintf(out + used, size - used, i == 0 ? "%02X" : " %02X", b[i]));
    }
    if (n == 0) {
        std::snprintf(out, size, "(none)");
    }
    return out;
}

// UTF-16 text as hex code units ("8868 793A").
inline const char* HexWide(const wchar_t* text, char* out, size_t size) {
    size_t used = 0;
    out[0] = '\0';
    for (size_t i = 0; text[i] != 0 && used + 6 < size; ++i) {
        used += static_cast<size_t>(std::snprintf(
            out + used, size - used, i == 0 ? "%04X" : " %04X", static_cast<unsigned>(text[i])));
    }
    if (text[0] == 0) {
        std::snprintf(out, size, "(none)");
    }
    return out;
}

inline bool SameWide(const wchar_t* a, const char16_t* b) {
    size_t i = 0;
    for (; a[i] != 0 && b[i] != 0; ++i) {
        if (static_cast<char16_t>(a[i]) != b[i]) {
            return false;
        }
    }
    return a[i] == 0 && b[i] == 0;
}

// 8-bit text (length bytes, or up to its NUL for -1) as the platform converts it with the
// ANSI code page; the empty string when it cannot.
inline void ToWide(const char* text, int length, wchar_t* out, int count) {
    int n = MultiByteToWideChar(CP_ACP, 0, text, length, out, count - 1);
    out[n > 0 ? n : 0] = 0;
}

// Joins up to three texts into out (size bytes); a null text adds nothing.
inline const char* Join(char* out, size_t size, const char* a, const char* b = nullptr,
                        const char* c = nullptr) {
    std::snprintf(out, size, "%s%s%s", a, b != nullptr ? b : "", c != nullptr ? c : "");
    return out;
}

// The platform's PathFindFileNameA (shlwapi.dll, which stays loaded), or null.
using FindFileNameFunction = char*(WINAPI*)(const char*);
inline FindFileNameFunction PathFindFileNameFunction() {
    HMODULE shlwapi = LoadLibraryA("shlwapi.dll");
    return reinterpret_cast<FindFileNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(shlwapi, "PathFindFileNameA")));
}

// A hidden window with a static control of identifier kTextControlId, whose text is set
// through SetWindowTextA or SetDlgItemTextA and read back in UTF-16.
constexpr int kTextControlId = 100;
class TextWindow {
public:
    TextWindow() {
        parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr,
                                  nullptr, nullptr);
        child_ = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 200, 50, parent_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextControlId)),
                                 nullptr, nullptr);
    }
    ~TextWindow() {
        if (parent_ != nullptr) {
            DestroyWindow(parent_);
        }
    }
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;

    bool Made() const { return child_ != nullptr; }
    // What the control shows after SetWindowTextA (or SetDlgItemTextA) of text.
    void Shown(const char* text, bool viaDialog, wchar_t* out, int count) const {
        out[0] = 0;
        if (viaDialog) {
            SetDlgItemTextA(parent_, kTextControlId, text);
        } else {
            SetWindowTextA(child_, text);
        }
        GetWindowTextW(child_, out, count);
    }

private:
    HWND parent_ = nullptr;
    HWND child_ = nullptr;
};

// A folder of its own in the temporary folder, and the files and folders made in it,
// removed again (last made first) when it goes.
class TempFolder {
public:
    TempFolder() {
        char temp[MAX_PATH];
        DWORD n = GetTempPathA(MAX_PATH, temp);
        if (n == 0 || n >= MAX_PATH) {
            return;
        }
        std::snprintf(path_, sizeof path_, "%sQvCodePage-%lu-%lu", temp, GetCurrentProcessId(),
                      GetTickCount());
        made_ = CreateDirectoryA(path_, nullptr) != FALSE;
    }
    ~TempFolder() {
        while (count_ > 0) {
            --count_;
            if (!DeleteFileA(names_[count_])) {
                RemoveDirectoryA(names_[count_]);
            }
        }
        if (made_) {
            RemoveDirectoryA(path_);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return made_; }
    const char* Path() const { return path_; }

    // The full path of name (8-bit, in the ANSI code page) inside the folder.
    const char* Inside(const char* name, char* out, size_t size) const {
        std::snprintf(out, size, "%s\\%s", path_, name);
        return out;
    }

    // Makes an empty file or a folder of that name (a relative path inside the folder).
    bool MakeFile(const char* name) {
        char full[MAX_PATH];
        HANDLE file = CreateFileA(Inside(name, full, sizeof full), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(file);
        return Remember(full);
    }
    bool MakeFolder(const char* name) {
        char full[MAX_PATH];
        return CreateDirectoryA(Inside(name, full, sizeof full), nullptr) && Remember(full);
    }

private:
    bool Remember(const char* full) {
        if (count_ == kMost) {
            return false;
        }
        std::snprintf(names_[count_++], MAX_PATH, "%s", full);
        return true;
    }

    static constexpr int kMost = 8;
    char path_[MAX_PATH] = {};
    bool made_ = false;
    char names_[kMost][MAX_PATH] = {};
    int count_ = 0;
};

} // namespace qvcp
