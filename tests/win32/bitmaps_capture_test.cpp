// CopyWindowToDIB on the real display: a window painted with known solid colours,
// captured whole and by its client area, saved and read back by independent readers.
#include <windows.h>

#include <qvcore/bitmaps.h>

#include "bitmaps_files.h"
#include "support/painted_window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The client area: red top-left quarter, green top-right quarter, blue bottom half, in
// client coordinates (in a mirrored window the screen shows red on the right).
LRESULT CALLBACK PaintedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        LONG midX = client.right / 2, midY = client.bottom / 2;
        const struct {
            RECT rect;
            COLORREF colour;
        } parts[] = {
            {{0, 0, midX, midY}, kRed},
            {{midX, 0, client.right, midY}, kGreen},
            {{0, midY, client.right, client.bottom}, kBlue},
        };
        for (const auto& part : parts) {
            qvtest::FillSolid(dc, part.rect, part.colour);
        }
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Far from the screen's centre and topmost; a mirrored one (right-to-left layout) in a
// corner of its own.
class PaintedWindow : public qvtest::PaintedWindow {
public:
    explicit PaintedWindow(bool mirrored = false)
        : qvtest::PaintedWindow("QvcoreCaptureTest", "qvcore capture", PaintedWindowProc,
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                mirrored ? RECT{980, 60, 1240, 260} : RECT{980, 700, 1240, 900},
                                mirrored ? WS_EX_LAYOUTRTL : 0) {}
};

// An in-memory DIB as the capture made it.
struct DibView {
    BITMAPINFOHEADER header{};
    qvtest::Bytes bytes;

    explicit DibView(HGLOBAL block) {
        auto* data = static_cast<uint8_t*>(GlobalLock(block));
        bytes.assign(data, data + GlobalSize(block));
        GlobalUnlock(block);
        std::memcpy(&header, bytes.data(), sizeof header);
    }
    size_t TableBytes() const {
        DWORD colours = header.biClrUsed != 0    ? header.biClrUsed
                        : header.biBitCount <= 8 ? 1u << header.biBitCount
                                                 : 0;
        return colours * 4;
    }
    size_t Stride() const { return (size_t{header.biBitCount} * header.biWidth + 31) / 32 * 4; }
    // COLORREF of pixel (x, y) from the top, for 24-bit DIBs.
    COLORREF Pixel(int x, int y) const {
        const uint8_t* p =
            &bytes[header.biSize + TableBytes() + Stride() * (header.biHeight - 1 - y) + 3 * x];
        return RGB(p[2], p[1], p[0]);
    }
};

// Captures until check passes: the window's pixels reach the screen a little after
// painting. At most about five seconds.
HGLOBAL CaptureWhen(HWND window, unsigned short mode, const std::function<bool(HGLOBAL)>& check) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        qvtest::PumpMessages();
        HGLOBAL dib = CopyWindowToDIB(window, mode);
        if (dib != nullptr && check(dib)) {
            return dib;
        }
        DestroyDIB(dib);
        Sleep(50);
    }
    return CopyWindowToDIB(window, mode);
}

struct Expected {
    int left, top; // the client area's top-left corner within the DIB, as the screen shows it
    LONG clientWidth, clientHeight;
    bool mirrored = false; // the client area shown right to left
};

// The centre of each painted part, and a point just inside each corner of the client
// area, with its colour as the screen shows it.
std::vector<std::pair<POINT, COLORREF>> ProbePoints(const Expected& e) {
    LONG w = e.clientWidth, h = e.clientHeight;
    const COLORREF left = e.mirrored ? kGreen : kRed, right = e.mirrored ? kRed : kGreen;
    std::vector<std::pair<POINT, COLORREF>> points = {
        {{w / 4, h / 4}, left},  {{3 * w / 4, h / 4}, right}, {{w / 2, 3 * h / 4}, kBlue},
        {{1, 1}, left},          {{w - 2, 1}, right},         {{1, h - 2}, kBlue},
        {{w - 2, h - 2}, kBlue},
    };
    for (auto& [point, colour] : points) {
        point.x += e.left;
        point.y += e.top;
    }
    return points;
}

bool PixelsMatch(const DibView& dib, const Expected& e) {
    for (const auto& [point, colour] : ProbePoints(e)) {
        if (dib.Pixel(point.x, point.y) != colour) {
            return false;
        }
    }
    return true;
}

std::string Hex(COLORREF c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Saves the DIB and reads the file back with the test's own reader and, where it is at
// hand, with ImageMagick: the same size, bit count and pixels.
void ExpectSavedFileMatches(HGLOBAL block, const Expected& e, const std::string& file) {
    DibView dib(block);
    ASSERT_EQ(SaveDIB(block, file.c_str()), 0);
    auto saved = qvtest::ReadWholeFile(file);
    ASSERT_TRUE(saved.has_value());
    auto bmp = qvtest::BmpFile::Parse(*saved);
    ASSERT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, dib.header.biWidth);
    EXPECT_EQ(bmp.height, dib.header.biHeight);
    EXPECT_EQ(bmp.bitCount, 24);
    EXPECT_EQ(bmp.fileSize, 14 + 40 + dib.Stride() * dib.header.biHeight);
    EXPECT_EQ(bmp.bitsOffset, 54u);

    std::vector<std::string> expressions = {"%w", "%h"};
    std::vector<std::string> expected = {std::to_string(bmp.width), std::to_string(bmp.height)};
    for (const auto& [point, colour] : ProbePoints(e)) {
        EXPECT_EQ(bmp.Pixel(point.x, point.y), colour) << point.x << "," << point.y;
        expressions.push_back("%[hex:p{" + std::to_string(point.x) + "," + std::to_string(point.y) +
                              "}]");
        expected.push_back(Hex(colour));
    }
    if (auto answers = qvtest::ImageMagickAnswers(file, expressions)) {
        EXPECT_EQ(*answers, expected);
    } else {
        std::printf("ImageMagick is not at hand: the file was read by the test's reader only\n");
    }
}

TEST(CaptureWin32, PaintedWindowWholeAndClientArea) {
    PaintedWindow window;
    ASSERT_NE(window.Handle(), nullptr) << GetLastError();
    RECT frame, client;
    ASSERT_TRUE(GetWindowRect(window.Handle(), &frame));
    ASSERT_TRUE(GetClientRect(window.Handle(), &client));
    POINT origin{0, 0};
    ClientToScreen(window.Handle(), &origin);
    HDC screen = GetDC(nullptr);
    int screenWidth = GetDeviceCaps(screen, HORZRES);
    int bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    ASSERT_GT(bitsPerPixel, 8) << "these colours need a true-colour display";
    ASSERT_LE(frame.right, screenWidth);

    qvtest::ScratchFolder folder("qvcore-capture");
    struct Mode {
        unsigned short mode;
        LONG width, height;
        Expected expected;
    };
    const Mode modes[] = {
        {2, client.right, client.bottom, {0, 0, client.right, client.bottom}},
        {1,
         frame.right - frame.left,
         frame.bottom - frame.top,
         {origin.x - frame.left, origin.y - frame.top, client.right, client.bottom}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        HGLOBAL block = CaptureWhen(window.Handle(), m.mode, [&](HGLOBAL dib) {
            return PixelsMatch(DibView(dib), m.expected);
        });
        ASSERT_NE(block, nullptr);
        DibView dib(block);
        EXPECT_EQ(dib.header.biSize, 40u);
        EXPECT_EQ(dib.header.biWidth, m.width);
        EXPECT_EQ(dib.header.biHeight, m.height);
        EXPECT_EQ(dib.header.biPlanes, 1);
        EXPECT_EQ(dib.header.biBitCount, 24);
        EXPECT_EQ(dib.header.biCompression, DWORD{BI_RGB});
        EXPECT_GE(dib.bytes.size(), 40 + dib.Stride() * m.height);
        EXPECT_TRUE(PixelsMatch(dib, m.expected));
        // A long path: more than 128 characters.
        std::string file =
            folder.File(std::string(110, 'c') + "-mode" + std::to_string(m.mode) + ".bmp");
        ASSERT_GT(file.size(), 128u);
        ExpectSavedFileMatches(block, m.expected, file);
        EXPECT_EQ(DestroyDIB(block), 0);
    }
}

// A right-to-left window (as hosts in Arabic or Hebrew make) has its client origin at the
// client area's right edge, so its client corners convert to the screen with left and
// right swapped; the client area is still captured as the screen shows it.
TEST(CaptureWin32, AMirroredWindowsClientAreaAsTheScreenShowsIt) {
    PaintedWindow window(true);
    ASSERT_NE(window.Handle(), nullptr) << GetLastError();
    ASSERT_NE(GetWindowLongA(window.Handle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL, 0);
    RECT client;
    ASSERT_TRUE(GetClientRect(window.Handle(), &client));
    POINT corners[2] = {{0, 0}, {client.right, client.bottom}};
    ClientToScreen(window.Handle(), &corners[0]);
    ClientToScreen(window.Handle(), &corners[1]);
    ASSERT_GT(corners[0].x, corners[1].x) << "the client origin converts to the right edge";

    const Expected expected{0, 0, client.right, client.bottom, true};
    HGLOBAL block = CaptureWhen(window.Handle(), CaptureClientArea,
                                [&](HGLOBAL dib) { return PixelsMatch(DibView(dib), expected); });
    ASSERT_NE(block, nullptr) << "the client area " << client.right << " x " << client.bottom;
    DibView dib(block);
    EXPECT_EQ(dib.header.biWidth, client.right);
    EXPECT_EQ(dib.header.biHeight, client.bottom);
    EXPECT_EQ(dib.header.biBitCount, 24);
    for (const auto& [point, colour] : ProbePoints(expected)) {
        EXPECT_EQ(Hex(dib.Pixel(point.x, point.y)), Hex(colour)) << point.x << "," << point.y;
    }
    qvtest::ScratchFolder folder("qvcore-capture-mirrored");
    ExpectSavedFileMatches(block, expected, folder.File("mirrored.bmp"));
    EXPECT_EQ(DestroyDIB(block), 0);
}

TEST(CaptureWin32, NothingCapturedWithoutAWindowOrAMode) {
    EXPECT_EQ(CopyWindowToDIB(nullptr, 1), nullptr);
    HWND desktop = GetDesktopWindow();
    EXPECT_EQ(CopyWindowToDIB(desktop, 0), nullptr);
    EXPECT_EQ(CopyWindowToDIB(desktop, 3), nullptr);
    // A handle that names no window (a window made and destroyed).
    HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(CopyWindowToDIB(gone, 1), nullptr);
    EXPECT_EQ(CopyWindowToDIB(gone, 2), nullptr);
}

TEST(CaptureWin32, DesktopWindowGivesTheWholeDisplay) {
    HDC screen = GetDC(nullptr);
    int width = GetDeviceCaps(screen, HORZRES), height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    HGLOBAL block = CopyWindowToDIB(GetDesktopWindow(), 1);
    ASSERT_NE(block, nullptr);
    DibView dib(block);
    EXPECT_EQ(dib.header.biWidth, width);
    EXPECT_EQ(dib.header.biHeight, height);
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(DestroyDIB(block), 0);
}

} // namespace
