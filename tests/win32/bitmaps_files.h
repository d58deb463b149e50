// Helpers of the bitmaps tests on the real platform: a scratch folder, whole-file reads,
// a BMP reader written from the file format, and ImageMagick as a second reader where
// the tests run under Wine on a machine that has it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

using Bytes = std::vector<uint8_t>;

// A fresh folder under the temporary folder, removed with its files at the end.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        path_ = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileA((path_ + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(find, &found));
            FindClose(find);
        }
        RemoveDirectoryA(path_.c_str());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

inline std::optional<Bytes> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteWholeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}
inline uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A BMP file read by the format's own rules (file header, then BITMAPINFOHEADER), for
// uncompressed 24-bit images, bottom-up or top-down.
struct BmpFile {
    bool valid = false;
    uint32_t fileSize = 0;
    uint32_t bitsOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    Bytes bytes;

    static BmpFile Parse(const Bytes& file) {
        BmpFile bmp;
        if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || Le32(&file[14]) != 40) {
            return bmp;
        }
        bmp.fileSize = Le32(&file[2]);
        bmp.bitsOffset = Le32(&file[10]);
        bmp.width = static_cast<int32_t>(Le32(&file[18]));
        bmp.height = static_cast<int32_t>(Le32(&file[22]));
        bmp.bitCount = Le16(&file[28]);
        bmp.compression = Le32(&file[30]);
        bmp.bytes = file;
        uint64_t rows = bmp.height < 0 ? -int64_t{bmp.height} : bmp.height;
        bmp.valid = bmp.fileSize == file.size() && bmp.width > 0 &&
                    bmp.bitsOffset + Stride(bmp) * rows <= file.size();
        return bmp;
    }
    static uint64_t Stride(const BmpFile& bmp) {
        return (uint64_t{bmp.bitCount} * bmp.width + 31) / 32 * 4;
    }
    // The colour of pixel (x, y) counted from the top, for 24-bit files.
    COLORREF Pixel(int x, int y) const {
        int row = height > 0 ? height - 1 - y : y;
        const uint8_t* p = &bytes[bitsOffset + Stride(*this) * row + 3 * x];
        return RGB(p[2], p[1], p[0]);
    }
};

// ImageMagick's convert, run from Wine as a Unix program: asks it for each format
// expression given (for instance "%w") on the file and returns its answers, one per
// line. Nullopt when not under Wine or when /usr/bin/convert is missing.
inline std::optional<std::vector<std::string>>
ImageMagickAnswers(const std::string& file, const std::vector<std::string>& expressions) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Through void*, since FARPROC and the real signature differ.
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) {
        return std::nullopt;
    }
    auto toUnix = [&](const std::string& path) -> std::string {
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
        char* name = unixName(wide);
        if (name == nullptr) {
            return "";
        }
        std::string result(name);
        HeapFree(GetProcessHeap(), 0, name);
        return result;
    };
    const std::string convert = "/usr/bin/convert";
    if (GetFileAttributesA(("Z:" + convert).c_str()) == INVALID_FILE_ATTRIBUTES) {
        return std::nullopt;
    }
    std::string format;
    for (const std::string& e : expressions) {
        format += e + "\\n";
    }
    // Wine starts a Unix program detached, without a process handle to wait on: a shell
    // runs convert and renames its answers into place once they are complete.
    std::string answers = file + ".txt";
    std::string unixAnswers = toUnix(answers);
    std::string command = "/bin/sh -c \"" + convert + " '" + toUnix(file) + "' -format '" + format +
                          "' info:'" + unixAnswers + ".part' && mv '" + unixAnswers + ".part' '" +
                          unixAnswers + "'\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return std::nullopt;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::optional<Bytes> text;
    for (int waited = 0; waited < 400 && !(text = ReadWholeFile(answers)); ++waited) {
        Sleep(50);
    }
    EXPECT_TRUE(text.has_value()) << "no answers from: " << command;
    if (!text.has_value()) {
        return std::vector<std::string>{};
    }
    DeleteFileA(answers.c_str());
    std::vector<std::string> result;
    std::string all(text->begin(), text->end());
    for (size_t at = 0, next; at < all.size(); at = next + 1) {
        next = all.find('\n', at);
        if (next == std::string::npos) {
            next = all.size();
        }
        result.push_back(all.substr(at, next - at));
    }
    return result;
}

} // namespace qvtest
