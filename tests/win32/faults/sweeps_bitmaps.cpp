// SaveDIB and CopyWindowToDIB (both modes) on the display the process has: a true-colour
// one, or an 8-bit palette one (the bitmaps test run once more on such an X server).
#include "faults.h"

#include <qvcore/bitmaps.h>

#include <string.h>

namespace qvfaults {

namespace {

// ---- SaveDIB ---------------------------------------------------------------------------

// An 8-bit DIB of 300 x 300 with 16 colours: 90104 bytes, written as the file header and
// chunks of 32767, 32767 and 24570.
constexpr LONG kSide = 300;
constexpr DWORD kColours = 16;
constexpr size_t kPacked = 40 + 4 * kColours + kSide * kSide;
constexpr size_t kFileSize = 14 + kPacked;
const DWORD kWrites[] = {14, 32767, 32767, 24570};

unsigned char gBefore[kPacked];
unsigned char gExpectedFile[kFileSize];
unsigned char gFile[kFileSize + 16];

// The file as it is now, or -1 when there is none.
long ReadWholeFile(const char* name) {
    HANDLE file =
        CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    DWORD read = 0;
    ReadFile(file, gFile, sizeof gFile, &read, nullptr);
    CloseHandle(file);
    return static_cast<long>(read);
}

void Put32(unsigned char* at, DWORD value) {
    memcpy(at, &value, 4);
}

struct SaveDibSweep {
    char name[MAX_PATH];
    HGLOBAL dib = nullptr;
    unsigned short result = 0;

    SaveDibSweep() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        wsprintfA(name, "%sqvfaults-%lu.bmp", temp, GetCurrentProcessId());
        // The block: header, 16 colours, pixels.
        BITMAPINFOHEADER header;
        memset(&header, 0, sizeof header);
        header.biSize = 40;
        header.biWidth = kSide;
        header.biHeight = kSide;
        header.biPlanes = 1;
        header.biBitCount = 8;
        header.biClrUsed = kColours;
        memcpy(gBefore, &header, sizeof header);
        for (size_t i = 40; i < kPacked; ++i) {
            gBefore[i] = static_cast<unsigned char>(i * 7 + 3);
        }
        // The BMP file as the format defines it: 'BM', the file's size, two reserved
        // words, the offset of the pixels; then the block with its image size filled in.
        memset(gExpectedFile, 0, 14);
        gExpectedFile[0] = 'B';
        gExpectedFile[1] = 'M';
        Put32(gExpectedFile + 2, static_cast<DWORD>(kFileSize));
        Put32(gExpectedFile + 10, 14 + 40 + 4 * kColours);
        memcpy(gExpectedFile + 14, gBefore, kPacked);
        Put32(gExpectedFile + 14 + 20, kSide * kSide);
    }
    ~SaveDibSweep() { DeleteFileA(name); }

    void Prepare() {
        dib = GlobalAlloc(GHND, kPacked);
        void* bytes = GlobalLock(dib);
        memcpy(bytes, gBefore, kPacked);
        GlobalUnlock(dib);
        HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "old", 3, &written, nullptr);
        CloseHandle(file);
    }
    void Run() { result = SaveDIB(dib, name); }
    void Check(const FaultRun& r, Expect&) {
        const long size = ReadWholeFile(name);
        const auto* block = static_cast<const unsigned char*>(GlobalLock(dib));
        const bool unchanged = memcmp(block, gBefore, kPacked) == 0;
        const bool sized = memcmp(block, gExpectedFile + 14, kPacked) == 0;
        GlobalUnlock(dib);
        QVF_CHECK((GlobalFlags(dib) & GMEM_LOCKCOUNT) == 0);

        if (!r.faulted || r.Failed("GlobalUnlock") || r.Failed("CloseHandle")) {
            // The results the library does not examine: saved all the same.
            QVF_CHECK(result == 0);
            QVF_CHECK(size == static_cast<long>(kFileSize) &&
                      memcmp(gFile, gExpectedFile, kFileSize) == 0);
            QVF_CHECK(sized);
        } else if (r.Failed("CreateFileA")) {
            QVF_CHECK(result == 4);
            QVF_CHECK(size == 3 && memcmp(gFile, "old", 3) == 0);
            QVF_CHECK(unchanged);
        } else if (r.Failed("GlobalLock") || r.Failed("GlobalSize")) {
            // No block to read, or no size to bound the reading: refused, the file empty.
            QVF_CHECK(result == 3);
            QVF_CHECK(size == 0);
            QVF_CHECK(unchanged);
        } else if (r.Failed("WriteFile")) {
            // What came before the failed write, and half of it when it was short; the
            // header's write is no exception.
            QVF_CHECK(result == 4);
            QVF_CHECK(r.n >= 1 && r.n <= 4);
            long expected = 0;
            for (unsigned i = 1; i < r.n && i <= 4; ++i) {
                expected += static_cast<long>(kWrites[i - 1]);
            }
            if (r.mode == Mode::Short && r.n <= 4) {
                expected += static_cast<long>(kWrites[r.n - 1] / 2);
            }
            QVF_CHECK(size == expected &&
                      memcmp(gFile, gExpectedFile, static_cast<size_t>(size)) == 0);
        } else {
            QVF_CHECK(!"a call SaveDIB is not known to make");
        }
        // The platform's error when it refused, never one of the library's.
        QVF_CHECK(r.setErrorCount == 0);
        QVF_CHECK(!r.Failed("CreateFileA") || r.lastError == ERROR_ACCESS_DENIED);
    }
    void Release() {
        GlobalFree(dib);
        dib = nullptr;
    }
};

// ---- CopyWindowToDIB ---------------------------------------------------------------------

constexpr COLORREF kLeft = RGB(255, 0, 0);
constexpr COLORREF kRight = RGB(0, 0, 255);

LRESULT CALLBACK PaintedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        RECT left = {0, 0, client.right / 2, client.bottom};
        RECT right = {client.right / 2, 0, client.right, client.bottom};
        HBRUSH red = CreateSolidBrush(kLeft);
        HBRUSH blue = CreateSolidBrush(kRight);
        FillRect(dc, &left, red);
        FillRect(dc, &right, blue);
        DeleteObject(red);
        DeleteObject(blue);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A topmost window of known pixels, in the top-right corner, away from the other tests'
// windows and the dialogs at the centre.
HWND MakePaintedWindow() {
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = PaintedProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "QvFaultsPainted";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, "QvFaultsPainted", "qvcore faults",
                                  WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 1000, 40, 240, 160,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    UpdateWindow(window);
    PumpFor(300);
    return window;
}

struct CallPoint {
    const char* import;
    unsigned n;
};

// A capture's outcome: null, or a whole DIB of the window (or its client area) with the
// window's pixels, and the screen's device context left with its default palette.
struct CaptureSweep {
    HWND window = nullptr;
    unsigned short mode = 1;
    const CallPoint* survivors = nullptr; // the fault points a capture goes on without
    int survivorCount = 0;
    // A failed unlock of the block before it is resized: whether a locked block can be
    // resized is the platform's affair (Wine resizes it), so either outcome holds.
    CallPoint platformDecides = {"GlobalUnlock", 1};
    bool palette = false; // an 8-bit palette display
    HGLOBAL dib = nullptr;
    RECT expected; // the captured rectangle, in screen pixels
    POINT client;  // the client area's top-left corner within it
    SIZE clientSize;
    PALETTEENTRY system[256];
    PALETTEENTRY standard[20];

    void Prepare() {
        RECT rect;
        if (mode == 1) {
            GetWindowRect(window, &rect);
        } else {
            GetClientRect(window, &rect);
            MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
        }
        const int width = GetSystemMetrics(SM_CXSCREEN);
        const int height = GetSystemMetrics(SM_CYSCREEN);
        expected = {rect.left < 0 ? 0 : rect.left, rect.top < 0 ? 0 : rect.top,
                    rect.right > width ? width : rect.right,
                    rect.bottom > height ? height : rect.bottom};
        POINT origin = {0, 0};
        ClientToScreen(window, &origin);
        client = {origin.x - expected.left, origin.y - expected.top};
        RECT area;
        GetClientRect(window, &area);
        clientSize = {area.right, area.bottom};
        HDC screen = GetDC(nullptr);
        memset(system, 0, sizeof system);
        GetSystemPaletteEntries(screen, 0, 256, system);
        ReleaseDC(nullptr, screen);
        GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, standard);
    }
    void Run() { dib = CopyWindowToDIB(window, mode); }

    bool Survives(const FaultRun& r) const {
        for (int i = 0; i < survivorCount; ++i) {
            if (r.Failed(survivors[i].import) && r.n == survivors[i].n) {
                return true;
            }
        }
        return false;
    }

    // The colour of the DIB's pixel at (x, y) from the top.
    COLORREF Pixel(const unsigned char* bits, const BITMAPINFOHEADER& header, const RGBQUAD* table,
                   int x, int y) const {
        const LONG rowBytes = ((header.biWidth * header.biBitCount + 31) / 32) * 4;
        const unsigned char* row = bits + rowBytes * (header.biHeight - 1 - y);
        if (header.biBitCount == 8) {
            const RGBQUAD& q = table[row[x]];
            return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        }
        const unsigned char* p = row + x * 3;
        return RGB(p[2], p[1], p[0]);
    }

    void Check(const FaultRun& r, Expect& expect) {
        // No context of the screen keeps a palette of the capture's.
        HDC screen = GetDC(nullptr);
        QVF_CHECK(GetCurrentObject(screen, OBJ_PAL) == GetStockObject(DEFAULT_PALETTE));
        ReleaseDC(nullptr, screen);
        QVF_CHECK(r.setErrorCount == 0);

        if (r.Failed(platformDecides.import) && r.n == platformDecides.n) {
            // Either.
        } else if (!r.faulted || Survives(r)) {
            QVF_CHECK(dib != nullptr);
        } else {
            QVF_CHECK(dib == nullptr);
        }
        if (dib == nullptr) {
            return;
        }
        expect.Own(Kind::GlobalBlock, reinterpret_cast<uintptr_t>(dib));
        const SIZE_T blockSize = GlobalSize(dib);
        const auto* bytes = static_cast<const unsigned char*>(GlobalLock(dib));
        QVF_CHECK(bytes != nullptr);
        if (bytes == nullptr) {
            return;
        }
        BITMAPINFOHEADER header;
        memcpy(&header, bytes, sizeof header);
        const int width = expected.right - expected.left;
        const int height = expected.bottom - expected.top;
        QVF_CHECK(header.biSize == 40);
        QVF_CHECK(header.biWidth == width && header.biHeight == height);
        QVF_CHECK(header.biPlanes == 1 && header.biCompression == BI_RGB);
        QVF_CHECK(header.biBitCount == (palette ? 8 : 24));
        const DWORD colours = header.biClrUsed != 0 ? header.biClrUsed : (palette ? 256 : 0);
        const DWORD rowBytes = ((static_cast<DWORD>(width) * header.biBitCount + 31) / 32) * 4;
        const SIZE_T needed = 40 + 4 * colours + rowBytes * static_cast<DWORD>(height);
        QVF_CHECK(blockSize >= needed);
        QVF_CHECK(header.biSizeImage == 0 || header.biSizeImage == rowBytes * height);
        const auto* table = reinterpret_cast<const RGBQUAD*>(bytes + 40);
        if (palette && blockSize >= needed) {
            // The system palette's colours, or the default palette's.
            bool fromSystem = true, fromDefault = true;
            for (int i = 0; i < 10; ++i) {
                fromSystem = fromSystem && table[i].rgbRed == system[i].peRed &&
                             table[i].rgbGreen == system[i].peGreen &&
                             table[i].rgbBlue == system[i].peBlue;
                fromDefault = fromDefault && table[i].rgbRed == standard[i].peRed &&
                              table[i].rgbGreen == standard[i].peGreen &&
                              table[i].rgbBlue == standard[i].peBlue;
            }
            QVF_CHECK(fromSystem || fromDefault);
        }
        if (blockSize >= needed) {
            const unsigned char* bits = bytes + 40 + 4 * colours;
            const int y = client.y + clientSize.cy / 2;
            QVF_CHECK(Pixel(bits, header, table, client.x + clientSize.cx / 4, y) == kLeft);
            QVF_CHECK(Pixel(bits, header, table, client.x + clientSize.cx * 3 / 4, y) == kRight);
        }
        GlobalUnlock(dib);
    }
    void Release() {
        if (dib != nullptr) {
            DestroyDIB(dib);
            dib = nullptr;
        }
    }
};

// The calls a capture goes on without, on a true-colour display. The calls in order:
// the rectangle; CreateDCA, CreateCompatibleDC, GetDeviceCaps 1-2 (the display's size),
// CreateCompatibleBitmap, SelectObject 1, BitBlt, SelectObject 2 (the kept bitmap back),
// DeleteDC 1-2; the palette copy: GetDC 1, GetDeviceCaps 3-4 (no palette, no colours),
// ReleaseDC 1; the conversion: GetObjectA, GetStockObject, GetDC 2, SelectPalette 1,
// RealizePalette 1, GlobalAlloc, GlobalLock 1, GetDIBits 1 (the header completed),
// GlobalUnlock 1, GlobalReAlloc, GlobalLock 2, GetDIBits 2 (the rows), GlobalUnlock 2,
// SelectPalette 2 and RealizePalette 2 (the kept palette back), ReleaseDC 2; DeleteObject
// (the bitmap).
const CallPoint kTrueColourSurvivors[] = {
    {"SelectObject", 2},  {"DeleteDC", 1},      {"DeleteDC", 2},      {"GetDC", 1},
    {"GetDeviceCaps", 3}, {"GetDeviceCaps", 4}, {"ReleaseDC", 1},     {"RealizePalette", 1},
    {"GetDIBits", 1},     {"GlobalUnlock", 2},  {"SelectPalette", 2}, {"RealizePalette", 2},
    {"ReleaseDC", 2},     {"DeleteObject", 1},
};

// On an 8-bit palette display the palette copy makes a palette (GetDeviceCaps 3 gives
// 256: GlobalAlloc 1, GlobalLock 1, GetSystemPaletteEntries, CreatePalette, GlobalUnlock
// 1, GlobalFree) and the conversion takes it instead of the stock one (no GetStockObject);
// its block is GlobalAlloc 2 and its locks GlobalLock 2-3. DeleteObject 1 is the
// palette's, 2 the bitmap's. Without a palette of its own (any failure of the copy) the
// capture takes the default palette.
const CallPoint kPaletteSurvivors[] = {
    {"SelectObject", 2},   {"DeleteDC", 1},     {"DeleteDC", 2},     {"GetDC", 1},
    {"GetDeviceCaps", 3},  {"GlobalAlloc", 1},  {"GlobalLock", 1},   {"GetSystemPaletteEntries", 1},
    {"CreatePalette", 1},  {"GlobalUnlock", 1}, {"GlobalFree", 1},   {"ReleaseDC", 1},
    {"RealizePalette", 1}, {"GetDIBits", 1},    {"GlobalUnlock", 3}, {"SelectPalette", 2},
    {"RealizePalette", 2}, {"ReleaseDC", 2},    {"DeleteObject", 1}, {"DeleteObject", 2},
};

} // namespace

void SweepCapture() {
    HDC screen = GetDC(nullptr);
    const bool palette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0;
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    Print("display: %d bits per pixel, %s\n", bits, palette ? "a palette display" : "true colour");

    HWND window = MakePaintedWindow();
    QVF_CHECK(window != nullptr);
    for (unsigned short mode = 1; mode <= 2; ++mode) {
        CaptureSweep capture;
        capture.window = window;
        capture.mode = mode;
        capture.palette = palette;
        if (palette) {
            capture.platformDecides = {"GlobalUnlock", 2};
            capture.survivors = kPaletteSurvivors;
            capture.survivorCount = sizeof kPaletteSurvivors / sizeof kPaletteSurvivors[0];
        } else {
            capture.survivors = kTrueColourSurvivors;
            capture.survivorCount = sizeof kTrueColourSurvivors / sizeof kTrueColourSurvivors[0];
        }
        Sweep(mode == 1 ? (palette ? "CopyWindowToDIB, the whole window, 8-bit palette display"
                                   : "CopyWindowToDIB, the whole window")
                        : (palette ? "CopyWindowToDIB, the client area, 8-bit palette display"
                                   : "CopyWindowToDIB, the client area"),
              capture);
    }
    DestroyWindow(window);
}

void SweepBitmaps() {
    SaveDibSweep save;
    Sweep("SaveDIB, an 8-bit DIB in four writes", save);
    SweepCapture();
}

} // namespace qvfaults
