// SaveDIB against one WriteFile of the same bytes, and CopyWindowToDIB against a bare
// BitBlt + GetDIBits of the same area (the Windows build only: the real file system,
// GDI and display answer). Each is measured at two sizes to show how it grows.
//
// The baselines do what the library cannot avoid and nothing more: the save creates,
// writes and closes the file; the capture copies the screen into a bitmap made once and
// converts it into a buffer made once. CopyWindowToDIB makes its contexts, bitmap and
// block on every call, and the caller releases the block (DestroyDIB, timed with it).
#include <windows.h>

#include <qvcore/bitmaps.h>

#include "../tests/support/painted_window.h"
#include "bench_support.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

uint32_t RowBytes(int width, int bitCount) {
    return ((static_cast<uint32_t>(width) * static_cast<uint32_t>(bitCount) + 31) / 32) * 4;
}

BITMAPINFOHEADER Header24(int width, int height) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = RowBytes(width, 24) * static_cast<uint32_t>(height);
    return header;
}

std::string TempFile(const char* name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

// A 24-bit BI_RGB DIB in a movable block, its pixels a pattern.
struct Dib {
    HGLOBAL block = nullptr;
    size_t packedSize = 0;

    Dib(int width, int height) {
        BITMAPINFOHEADER header = Header24(width, height);
        packedSize = sizeof header + header.biSizeImage;
        block = GlobalAlloc(GMEM_MOVEABLE, packedSize);
        auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
        std::memcpy(bytes, &header, sizeof header);
        for (size_t i = sizeof header; i < packedSize; ++i) {
            bytes[i] = static_cast<uint8_t>(i * 7);
        }
        GlobalUnlock(block);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    ~Dib() { GlobalFree(block); }
};

// The BMP file of a DIB: the 14-byte file header the format defines, then the packed DIB
// byte for byte.
std::vector<uint8_t> BmpFileOf(const Dib& dib) {
    std::vector<uint8_t> bytes(14 + dib.packedSize);
    BITMAPFILEHEADER fileHeader{};
    fileHeader.bfType = 0x4D42;
    fileHeader.bfSize = static_cast<DWORD>(bytes.size());
    fileHeader.bfOffBits = 14 + sizeof(BITMAPINFOHEADER);
    std::memcpy(bytes.data(), &fileHeader, 14);
    std::memcpy(bytes.data() + 14, GlobalLock(dib.block), dib.packedSize);
    GlobalUnlock(dib.block);
    return bytes;
}

bool FileHolds(const std::string& path, const std::vector<uint8_t>& expected) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    std::vector<uint8_t> bytes(expected.size() + 1);
    DWORD read = 0;
    bool ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    return ok && read == expected.size() &&
           std::equal(expected.begin(), expected.end(), bytes.begin());
}

void Bitmaps_SaveDIB(benchmark::State& state) {
    auto width = static_cast<int>(state.range(0));
    auto height = static_cast<int>(state.range(1));
    Dib dib(width, height);
    std::string path = TempFile("qvbench_savedib.bmp");
    for (auto _ : state) {
        if (SaveDIB(dib.block, path.c_str()) != 0) {
            qvbench::Fail(state, "SaveDIB failed");
            break;
        }
    }
    if (!FileHolds(path, BmpFileOf(dib))) {
        qvbench::Fail(state, "the file is not the DIB's BMP file byte for byte");
    }
    DeleteFileA(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (14 + dib.packedSize)));
}

// The same bytes as SaveDIB writes (file header and packed DIB). With `chunk` 0 in one
// WriteFile, the goal's baseline; with 32767 in SaveDIB's own pattern (the 14-byte
// header, then chunks of 32767 bytes): the calls that SaveDIB makes, made directly.
void WriteDibFile(benchmark::State& state, uint32_t chunk) {
    auto width = static_cast<int>(state.range(0));
    auto height = static_cast<int>(state.range(1));
    Dib dib(width, height);
    std::vector<uint8_t> bytes = BmpFileOf(dib);
    std::string path = TempFile("qvbench_writefile.bmp");
    auto write = [](HANDLE file, const uint8_t* data, size_t count) {
        DWORD written = 0;
        return WriteFile(file, data, static_cast<DWORD>(count), &written, nullptr) &&
               written == count;
    };
    for (auto _ : state) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        bool ok = file != INVALID_HANDLE_VALUE;
        if (ok && chunk == 0) {
            ok = write(file, bytes.data(), bytes.size());
        } else if (ok) {
            ok = write(file, bytes.data(), 14);
            for (size_t done = 14; ok && done < bytes.size(); done += chunk) {
                ok = write(file, bytes.data() + done, std::min<size_t>(chunk, bytes.size() - done));
            }
        }
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
        if (!ok) {
            qvbench::Fail(state, "WriteFile failed");
            break;
        }
    }
    if (!FileHolds(path, bytes)) {
        qvbench::Fail(state, "the file does not hold the bytes");
    }
    DeleteFileA(path.c_str());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void Raw_WriteFile(benchmark::State& state) {
    WriteDibFile(state, 0);
}
void Raw_WriteFileChunked(benchmark::State& state) {
    WriteDibFile(state, 32767);
}

// ---- capture -------------------------------------------------------------------------

LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        // Bands of colour: the capture has real pixels to convert.
        for (int band = 0; band < 16; ++band) {
            RECT r = client;
            r.top = client.bottom * band / 16;
            r.bottom = client.bottom * (band + 1) / 16;
            qvtest::FillSolid(dc, r, RGB(band * 16, 255 - band * 16, (band * 40) & 255));
        }
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A borderless window at the screen's top left whose client area is the captured area
// of the benchmark's size, made once per size and raised before each run; null (and the
// benchmark failed) when there is none.
struct Shown {
    HWND window;
    int width, height;
};

Shown ShownWindow(benchmark::State& state) {
    auto width = static_cast<int>(state.range(0));
    auto height = static_cast<int>(state.range(1));
    static std::map<std::pair<int, int>, std::unique_ptr<qvtest::PaintedWindow>> windows;
    std::unique_ptr<qvtest::PaintedWindow>& made = windows[{width, height}];
    if (made == nullptr) {
        made = std::make_unique<qvtest::PaintedWindow>(
            "qvbench_capture", "qvbench capture", &PaintProc, WS_POPUP, RECT{0, 0, width, height});
    }
    HWND window = made->Handle();
    if (window == nullptr) {
        qvbench::Fail(state, "no window (is there a display?)");
        return {nullptr, width, height};
    }
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    qvtest::PumpMessages(25);
    return {window, width, height};
}

// A 24-bit capture of the window's client area against what the screen shows: the
// pixel of each colour band's middle, read back from the window by GetPixel.
std::string CaptureMismatch(HWND window, int width, int height) {
    HGLOBAL dib = CopyWindowToDIB(window, 2);
    if (dib == nullptr) {
        return "CopyWindowToDIB failed";
    }
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(dib));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    std::string mismatch;
    if (header.biBitCount != 24 || header.biWidth != width || header.biHeight != height) {
        mismatch = "the DIB is not a 24-bit DIB of the client area";
    }
    HDC dc = GetDC(window);
    for (int band = 0; band < 16 && mismatch.empty(); ++band) {
        const int x = width / 2 + band;
        const int y = height * (2 * band + 1) / 32;
        const COLORREF shown = GetPixel(dc, x, y);
        // Rows are stored bottom-up, each pixel as blue, green, red.
        const uint8_t* pixel = bytes + header.biSize +
                               RowBytes(width, 24) * static_cast<size_t>(height - 1 - y) +
                               3 * static_cast<size_t>(x);
        if (RGB(pixel[2], pixel[1], pixel[0]) != shown) {
            mismatch = "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                       ") differs from the screen";
        }
    }
    ReleaseDC(window, dc);
    GlobalUnlock(dib);
    DestroyDIB(dib);
    return mismatch;
}

void Bitmaps_CopyWindowToDIB(benchmark::State& state) {
    auto [window, width, height] = ShownWindow(state);
    if (window == nullptr) {
        return;
    }
    BITMAPINFOHEADER first{};
    for (auto _ : state) {
        HGLOBAL dib = CopyWindowToDIB(window, 2);
        if (dib == nullptr) {
            qvbench::Fail(state, "CopyWindowToDIB failed");
            break;
        }
        if (first.biSize == 0) {
            std::memcpy(&first, GlobalLock(dib), sizeof first);
            GlobalUnlock(dib);
        }
        DestroyDIB(dib);
    }
    if (first.biSize != 0 && (first.biWidth != width || first.biHeight != height)) {
        qvbench::Fail(state, "the DIB is not of the window's client area");
    }
    std::string mismatch = CaptureMismatch(window, width, height);
    if (!mismatch.empty()) {
        qvbench::Fail(state, mismatch);
    }
    state.SetLabel(std::to_string(first.biBitCount) + "-bit DIB");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * RowBytes(width, 24) *
                                                 static_cast<uint64_t>(height)));
}

void Raw_BitBltGetDIBits(benchmark::State& state) {
    auto [window, width, height] = ShownWindow(state);
    if (window == nullptr) {
        return;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    BITMAPINFOHEADER header = Header24(width, height);
    std::vector<uint8_t> bits(header.biSizeImage);
    for (auto _ : state) {
        HGDIOBJ kept = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        SelectObject(memory, kept);
        int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), bits.data(),
                             reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
        if (rows != height) {
            qvbench::Fail(state, "GetDIBits failed");
            break;
        }
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bits.size()));
}

// The platform calls that CopyWindowToDIB makes for a client area on a display without
// a palette, in its order, made directly: a fresh display context, memory context and
// bitmap; the default palette selected and realized; a block for the header, grown to
// the whole DIB and filled by GetDIBits; everything but the block released, and the
// block released as the caller releases it.
void Raw_CaptureCalls(benchmark::State& state) {
    auto [window, width, height] = ShownWindow(state);
    if (window == nullptr) {
        return;
    }
    for (auto _ : state) {
        RECT client;
        GetClientRect(window, &client);
        POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
        ClientToScreen(window, &corners[0]);
        ClientToScreen(window, &corners[1]);
        int w = corners[1].x - corners[0].x;
        int h = corners[1].y - corners[0].y;

        HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        HDC memory = CreateCompatibleDC(display);
        GetDeviceCaps(display, HORZRES);
        GetDeviceCaps(display, VERTRES);
        HBITMAP bitmap = CreateCompatibleBitmap(display, w, h);
        HGDIOBJ kept = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, w, h, display, corners[0].x, corners[0].y, SRCCOPY);
        SelectObject(memory, kept);
        DeleteDC(memory);
        DeleteDC(display);

        HDC screen = GetDC(nullptr);
        GetDeviceCaps(screen, SIZEPALETTE);
        GetDeviceCaps(screen, NUMCOLORS);
        ReleaseDC(nullptr, screen);

        BITMAP described;
        GetObjectA(bitmap, sizeof described, &described);
        HPALETTE palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
        screen = GetDC(nullptr);
        HPALETTE keptPalette = SelectPalette(screen, palette, FALSE);
        RealizePalette(screen);
        BITMAPINFOHEADER header = Header24(w, h);
        header.biSizeImage = 0;
        HGLOBAL block = GlobalAlloc(GHND, sizeof header);
        auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
        std::memcpy(bytes, &header, sizeof header);
        GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), nullptr,
                  reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS);
        GlobalUnlock(block);
        block = GlobalReAlloc(block, sizeof header + RowBytes(w, 24) * static_cast<size_t>(h), 0);
        bytes = static_cast<uint8_t*>(GlobalLock(block));
        int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(h), bytes + sizeof header,
                             reinterpret_cast<BITMAPINFO*>(bytes), DIB_RGB_COLORS);
        GlobalUnlock(block);
        SelectPalette(screen, keptPalette, TRUE);
        RealizePalette(screen);
        ReleaseDC(nullptr, screen);
        DeleteObject(bitmap);
        GlobalFree(block);
        if (rows != height) {
            qvbench::Fail(state, "GetDIBits failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * RowBytes(width, 24) *
                                                 static_cast<uint64_t>(height)));
}

const bool kRegistered = [] {
    using qvbench::Group;
    for (auto size : {std::vector<int64_t>{640, 480}, std::vector<int64_t>{1920, 1080}}) {
        Group({QVBENCH_CASE(Bitmaps_SaveDIB), QVBENCH_CASE(Raw_WriteFile),
               QVBENCH_CASE(Raw_WriteFileChunked)},
              size, benchmark::kMillisecond);
    }
    for (auto size : {std::vector<int64_t>{640, 512}, std::vector<int64_t>{1280, 1024}}) {
        Group({QVBENCH_CASE(Bitmaps_CopyWindowToDIB), QVBENCH_CASE(Raw_BitBltGetDIBits),
               QVBENCH_CASE(Raw_CaptureCalls)},
              size, benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
