/*
 * Checks the capture of windows into DIBs: first the arithmetic of rectangles, bit depths and
 * block sizes on plain values, then whole captures over a simulated display. The fixture resets
 * the simulator and paints known colours for each test; a test creates a window, captures it,
 * copies the block with ReadDib and compares pixels through Dib. ExpectOnlyTheDib then compares
 * the simulator's resource counts with those taken in SetUp, so a DIB must be destroyed, or passed
 * to it, by then. The last tests make platform calls fail, singly and in a sweep, to tell fatal
 * failures from those a capture goes on without.
 */
#include <qvcore/bitmaps.h>

#include "bitmaps/capture.h"
#include "bitmaps/capture_rules.h"
#include <qvsim/sim.h>
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using qv::bitmaps::BitmapInfoHeader;
using sys::Rect;

// ---- the arithmetic -----------------------------------------------------------------

TEST(CaptureRules, ClippingToTheDisplay) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        Rect rect;
        int32_t left, top;
        int64_t width, height;
    };
    // A negative edge moves to 0 and the size shrinks with it: -50 to 150 leaves 0 and a width of
    // 150. A rectangle off the display keeps its negative size, not clamped to 0: left 2000 on
    // 1920 columns gives 1920 - 2000 = -80.
    const Case cases[] = {
        {{100, 50, 400, 250}, 100, 50, 300, 200},
        {{-50, -20, 150, 80}, 0, 0, 150, 80},
        {{1800, 1000, 2000, 1200}, 1800, 1000, 120, 80},
        {{-10, -10, 5000, 5000}, 0, 0, 1920, 1080},
        {{2000, 10, 2100, 20}, 2000, 10, -80, 10}, // wholly right of the display
        {{10, -300, 20, -100}, 10, 0, 10, -100},   // wholly above it
        {{kMax - 1, 0, kMax, 10}, kMax - 1, 0, 1921 - int64_t{kMax}, 10},
        {{kMin, kMin, kMin + 1, kMin + 1}, 0, 0, int64_t{kMin} + 1, int64_t{kMin} + 1},
    };
    for (const Case& c : cases) {
        auto clip = qv::bitmaps::ClipToDisplay(c.rect, 1920, 1080);
        EXPECT_EQ(clip.left, c.left) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(clip.top, c.top) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(clip.width, c.width) << c.rect.left << "," << c.rect.top;
        EXPECT_EQ(clip.height, c.height) << c.rect.left << "," << c.rect.top;
    }
}

TEST(CaptureRules, TheRectangleSpannedByTwoCorners) {
    struct Case {
        sys::Point a, b;
        Rect rect;
    };
    // Each axis is ordered by itself: (400, 50) and (100, 250) swap only their x values.
    const Case cases[] = {
        {{10, 30}, {210, 130}, {10, 30, 210, 130}},
        {{400, 50}, {100, 250}, {100, 50, 400, 250}}, // a mirrored window's client corners
        {{10, 130}, {210, 30}, {10, 30, 210, 130}},
        {{210, 130}, {10, 30}, {10, 30, 210, 130}},
        {{-5, 7}, {-5, 9}, {-5, 7, -5, 9}}, // no width stays empty
    };
    for (const Case& c : cases) {
        const Rect r = qv::bitmaps::RectFromCorners(c.a, c.b);
        EXPECT_EQ(std::vector<int32_t>({r.left, r.top, r.right, r.bottom}),
                  std::vector<int32_t>({c.rect.left, c.rect.top, c.rect.right, c.rect.bottom}))
            << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    }
}

// A right edge left of the left one counts as empty too, not only equal edges.
TEST(CaptureRules, EmptyRectangles) {
    EXPECT_TRUE(qv::bitmaps::RectIsEmpty({10, 10, 10, 20}));
    EXPECT_TRUE(qv::bitmaps::RectIsEmpty({10, 10, 20, 10}));
    EXPECT_TRUE(qv::bitmaps::RectIsEmpty({20, 10, 10, 20}));
    EXPECT_FALSE(qv::bitmaps::RectIsEmpty({10, 10, 11, 11}));
    EXPECT_FALSE(qv::bitmaps::RectIsEmpty({-5, -5, -4, -4}));
}

// Planes times bits per pixel is rounded up to 1, 4, 8 or 24: 2 gives 4, 5 gives 8, 9 gives 24,
// while 32 comes down to 24. Of the wrapping products, 0x8000 × 2 is 65536, which is 0 in 16 bits
// and so gives 1.
TEST(CaptureRules, BitDepth) {
    struct Case {
        uint16_t planes, bitsPixel, bitCount;
    };
    // The last two products wrap in 16 bits: to 0, and to 1 from beyond the range of int.
    const Case cases[] = {
        {1, 0, 1},   {1, 1, 1},   {1, 2, 4},  {4, 1, 4},      {1, 4, 4},
        {1, 5, 8},   {1, 8, 8},   {2, 4, 8},  {1, 9, 24},     {1, 16, 24},
        {1, 24, 24}, {1, 32, 24}, {3, 8, 24}, {0x8000, 2, 1}, {0xFFFF, 0xFFFF, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::bitmaps::DibBitCountFor(c.planes, c.bitsPixel), c.bitCount)
            << c.planes << " x " << c.bitsPixel;
    }
}

TEST(CaptureRules, BlockSizeFromTheCompletedHeader) {
    using qv::bitmaps::CaptureBlockSize;
    using qv::bitmaps::CaptureHeader;
    BitmapInfoHeader completed = CaptureHeader(300, 200, 24);
    // An image size already in the header is used as it stands: 300 × 3 = 900 bytes a row, 200
    // rows.
    completed.biSizeImage = 180000;
    EXPECT_EQ(CaptureBlockSize(completed, 24, 300, 200), 40u + 180000);
    completed.biSizeImage = 0; // computed from the bit count and the bitmap's size
    // 301 pixels take 903 bytes, padded to 904 because rows are multiples of 4.
    EXPECT_EQ(CaptureBlockSize(completed, 24, 301, 200), 40u + 904 * 200);
    // A row of 5 bytes pads to 8, and a biClrUsed of 0 stands for the full table of 256 entries of
    // 4 bytes; with 16 set below, the table shrinks to 64 bytes.
    BitmapInfoHeader eight = CaptureHeader(5, 3, 8);
    EXPECT_EQ(CaptureBlockSize(eight, 8, 5, 3), 40u + 1024 + 8 * 3);
    eight.biClrUsed = 16;
    EXPECT_EQ(CaptureBlockSize(eight, 8, 5, 3), 40u + 64 + 8 * 3);
    eight.biSize = 12;
    EXPECT_EQ(CaptureBlockSize(eight, 8, 5, 3), 0u);
}

// ---- capture over the simulated display ---------------------------------------------

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kWhite = 0xFFFFFF;

// Gives a palette entry the form 0x00RRGGBB, which Dib::TableEntry returns and FillDisplay is
// given, so that the three compare directly.
uint32_t Rgb(const sys::PaletteEntry& e) {
    return uint32_t{e.peRed} << 16 | uint32_t{e.peGreen} << 8 | e.peBlue;
}

// A copy of a captured block, readable after the block is unlocked or destroyed. The accessors
// check no bounds and assume a bottom-up DIB of 8 or 24 bits.
struct Dib {
    BitmapInfoHeader header;
    std::vector<uint8_t> bytes;

    const uint8_t* Bits() const {
        return bytes.data() + header.biSize + qv::bitmaps::DIBColorTableSize(header);
    }
    // Pixel (x, y) from the top: 0x00RRGGBB at 24 bits, the palette index at 8.
    uint32_t Pixel(int x, int y) const {
        size_t stride = qv::bitmaps::DIBRowBytes(header.biBitCount, header.biWidth);
        // Rows are stored bottom first: at height 200, y = 0 is stored row 199. This needs a
        // positive biHeight.
        const uint8_t* row = Bits() + stride * (header.biHeight - 1 - y);
        if (header.biBitCount == 8) {
            return row[x];
        }
        // A pixel's bytes lie in the order blue, green, red; colour-table entries share it, with a
        // fourth byte behind.
        return uint32_t{row[3 * x + 2]} << 16 | uint32_t{row[3 * x + 1]} << 8 | row[3 * x];
    }
    // Colour-table entry i as 0x00RRGGBB.
    uint32_t TableEntry(int i) const {
        const uint8_t* quad = bytes.data() + header.biSize + 4 * i;
        return uint32_t{quad[2]} << 16 | uint32_t{quad[1]} << 8 | quad[0];
    }
};

// Copies the block and unlocks it at once, so that no lock of the test's own shows up in
// ExpectOnlyTheDib. The block stays the caller's to destroy, and it must hold at least the header
// that is copied out at the end.
Dib ReadDib(HGLOBAL block) {
    Dib dib;
    auto* bytes = static_cast<uint8_t*>(sys::GlobalLock(block));
    dib.bytes.assign(bytes, bytes + sys::GlobalSize(block));
    sys::GlobalUnlock(block);
    std::memcpy(&dib.header, dib.bytes.data(), sizeof dib.header);
    return dib;
}

class CaptureTest : public ::testing::Test {
public:
    void SetUp() override {
        sim::Reset();
        UseDisplay(32);
        // Taken last, so that whatever the display setup holds belongs to the starting state.
        baseline = sim::Outstanding();
    }

    // The defaults describe a display without a palette and with a colour count of -1. A further
    // call within a test replaces the display and paints the picture anew, so a test's own
    // FillDisplay calls must follow it.
    void UseDisplay(int bitsPerPixel, int sizePalette = 0, int numColors = -1) {
        sim::DisplaySpec display;
        display.width = 1920;
        display.height = 1080;
        display.bitsPerPixel = bitsPerPixel;
        display.sizePalette = sizePalette;
        display.numColors = numColors;
        sim::SetDisplay(display);
        // Four quarters of the window used below, and a white mark at (110, 60).
        sim::FillDisplay({100, 50, 250, 150}, kRed);
        sim::FillDisplay({250, 50, 400, 150}, kGreen);
        sim::FillDisplay({100, 150, 400, 250}, kBlue);
        // Painted last, since it lies on the red quarter. In a window at (100, 50) it is pixel
        // (10, 10), and being a single pixel it shows a shift or flip that the large areas could
        // hide.
        sim::FillDisplay({110, 60, 111, 61}, kWhite);
    }

    // origin is the screen point of the client area's corner. The defaults give an empty client
    // area, enough for tests that capture the window rectangle. Tests need not destroy the window,
    // as ExpectOnlyTheDib leaves windows out of its comparison.
    HWND Window(Rect rect, Rect client = {0, 0, 0, 0}, sys::Point origin = {0, 0},
                bool mirrored = false) {
        sim::WindowSpec spec;
        spec.rect = rect;
        spec.client = client;
        spec.clientOrigin = origin;
        spec.mirrored = mirrored;
        return sim::CreateWindow(spec);
    }

    // Only the DIB, if any, is left: no device context, object or lock.
    void ExpectOnlyTheDib(HGLOBAL dib) {
        // Compared with the state after SetUp, not with zero. Pass nullptr once the DIB is
        // destroyed; a live one adds one block.
        sim::Resources expected = baseline;
        expected[sim::Resource::GlobalBlocks] += dib != nullptr ? 1 : 0;
        sim::Resources now = sim::Outstanding();
        now[sim::Resource::Windows] = expected[sim::Resource::Windows]; // the test's own windows
        EXPECT_EQ(now, expected);
        EXPECT_EQ(sim::DcsLeftWithForeignPalette(), 0);
    }

    sim::Resources baseline;
};

TEST_F(CaptureTest, WholeWindowOnATrueColourDisplay) {
    HWND window = Window({100, 50, 400, 250});
    HGLOBAL block = CopyWindowToDIB(window, CaptureWindowRect);
    ASSERT_NE(block, nullptr);
    Dib dib = ReadDib(block);
    EXPECT_EQ(dib.header.biSize, 40u);
    EXPECT_EQ(dib.header.biWidth, 300);
    EXPECT_EQ(dib.header.biHeight, 200);
    EXPECT_EQ(dib.header.biPlanes, 1);
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(dib.header.biCompression, 0u);
    EXPECT_EQ(dib.header.biSizeImage, 900u * 200);
    EXPECT_EQ(dib.bytes.size(), 40u + 900 * 200);
    EXPECT_EQ(dib.Pixel(0, 0), kRed);
    EXPECT_EQ(dib.Pixel(10, 10), kWhite);
    // Pixels on both sides of each seam: x = 149 is screen column 249, the last red one, and x =
    // 150 is column 250, the first green one; y = 100 is screen row 150, where blue begins.
    EXPECT_EQ(dib.Pixel(149, 99), kRed);
    EXPECT_EQ(dib.Pixel(150, 0), kGreen);
    EXPECT_EQ(dib.Pixel(299, 99), kGreen);
    EXPECT_EQ(dib.Pixel(0, 100), kBlue);
    EXPECT_EQ(dib.Pixel(299, 199), kBlue);
    // The true-colour display has no palette to copy.
    EXPECT_EQ(sim::FallibleCalls(sim::Op::CreatePalette), 0u);
    ExpectOnlyTheDib(block);
    EXPECT_EQ(DestroyDIB(block), 0);
}

TEST_F(CaptureTest, RectanglesClippedToTheDisplay) {
    struct Case {
        Rect rect;
        int width, height;
        int x, y;        // a DIB pixel
        uint32_t colour; // that pixel's colour
    };
    // The second rectangle starts at (200, 100) and is cut at the display's edges: 1920 - 200 =
    // 1720 wide, 1080 - 100 = 980 high. Its pixel (50, 0) is screen column 250, the first green
    // one.
    const Case cases[] = {
        {{-50, -20, 150, 80}, 150, 80, 0, 0, 0},            // partly off the top left
        {{200, 100, 2000, 1200}, 1720, 980, 50, 0, kGreen}, // beyond the right and bottom
        {{109, 59, 111, 61}, 2, 2, 1, 1, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rect.left);
        HGLOBAL block = CopyWindowToDIB(Window(c.rect), CaptureWindowRect);
        ASSERT_NE(block, nullptr);
        Dib dib = ReadDib(block);
        EXPECT_EQ(dib.header.biWidth, c.width);
        EXPECT_EQ(dib.header.biHeight, c.height);
        EXPECT_EQ(dib.Pixel(c.x, c.y), c.colour);
        DestroyDIB(block);
    }
    ExpectOnlyTheDib(nullptr);
}

TEST_F(CaptureTest, ClientAreaCornersConvertedToTheScreen) {
    // Client area 200 × 100 whose corner is at screen point (10, 30) ... and one whose
    // corner is inside the painted quarters.
    HGLOBAL block =
        CopyWindowToDIB(Window({0, 0, 500, 500}, {0, 0, 200, 100}, {10, 30}), CaptureClientArea);
    ASSERT_NE(block, nullptr);
    Dib dib = ReadDib(block);
    EXPECT_EQ(dib.header.biWidth, 200);
    EXPECT_EQ(dib.header.biHeight, 100);
    // Pixel (89, 19) is screen point (99, 49), just outside the picture; one step on both axes
    // reaches the red corner at (100, 50).
    EXPECT_EQ(dib.Pixel(89, 19), 0u);
    EXPECT_EQ(dib.Pixel(90, 20), kRed);
    EXPECT_EQ(dib.Pixel(100, 30), kWhite);
    DestroyDIB(block);

    block =
        CopyWindowToDIB(Window({90, 20, 420, 270}, {0, 0, 300, 200}, {100, 50}), CaptureClientArea);
    ASSERT_NE(block, nullptr);
    dib = ReadDib(block);
    EXPECT_EQ(dib.header.biWidth, 300);
    // The window's own corner is (90, 20), so a capture of the window rectangle would have the
    // mark at (20, 40): this pixel tells the two modes apart.
    EXPECT_EQ(dib.Pixel(10, 10), kWhite);
    EXPECT_EQ(dib.Pixel(299, 0), kGreen);
    DestroyDIB(block);
    ExpectOnlyTheDib(nullptr);
}

// A right-to-left window's client corners convert to the screen with left and right
// swapped: its client area is still the one the screen shows.
TEST_F(CaptureTest, AMirroredWindowsClientAreaAsTheScreenShowsIt) {
    HGLOBAL block = CopyWindowToDIB(Window({90, 20, 420, 270}, {0, 0, 300, 200}, {100, 50}, true),
                                    CaptureClientArea);
    ASSERT_NE(block, nullptr);
    Dib dib = ReadDib(block);
    EXPECT_EQ(dib.header.biWidth, 300);
    EXPECT_EQ(dib.header.biHeight, 200);
    // The picture is not flipped: red is still on the left, and the mark is as near to the left
    // edge as in the window that is not mirrored.
    EXPECT_EQ(dib.Pixel(0, 0), kRed);
    EXPECT_EQ(dib.Pixel(10, 10), kWhite);
    EXPECT_EQ(dib.Pixel(299, 0), kGreen);
    EXPECT_EQ(dib.Pixel(299, 199), kBlue);
    DestroyDIB(block);

    // Mirrored and empty is still empty.
    EXPECT_EQ(CopyWindowToDIB(Window({90, 20, 420, 270}, {0, 0, 0, 200}, {100, 50}, true),
                              CaptureClientArea),
              nullptr);
    ExpectOnlyTheDib(nullptr);
}

TEST_F(CaptureTest, NothingToCaptureMakesNoPlatformCall) {
    HWND window = Window({100, 50, 400, 250}, {0, 0, 300, 200}, {100, 50});
    // The window's rectangle and client area both lie on the display, so only the mode can be why
    // nothing is captured.
    for (unsigned short mode : {0, 3, 0xFFFF}) {
        sim::ClearFaults();
        EXPECT_EQ(CopyWindowToDIB(window, mode), nullptr) << mode;
        EXPECT_EQ(sim::FallibleCalls(), 0u) << mode;
    }
    sim::ClearFaults();
    EXPECT_EQ(CopyWindowToDIB(nullptr, CaptureWindowRect), nullptr);
    EXPECT_EQ(sim::FallibleCalls(), 0u);
}

TEST_F(CaptureTest, NoCaptureWithoutAnAreaOnTheDisplay) {
    struct Case {
        const char* what;
        HWND window;
        unsigned short mode;
    };
    HWND gone = Window({100, 50, 400, 250});
    sim::DestroyWindow(gone);
    const Case cases[] = {
        {"a handle that names no window, the window", gone, CaptureWindowRect},
        {"a handle that names no window, the client area", gone, CaptureClientArea},
        {"an empty client area", Window({100, 50, 400, 250}, {0, 0, 0, 0}, {108, 80}),
         CaptureClientArea},
        {"an empty window rectangle", Window({100, 50, 100, 250}), CaptureWindowRect},
        {"wholly right of the display", Window({2000, 50, 2100, 250}), CaptureWindowRect},
        {"wholly above the display", Window({100, -300, 400, -100}), CaptureWindowRect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::ClearFaults();
        EXPECT_EQ(CopyWindowToDIB(c.window, c.mode), nullptr);
        // Unlike the test above, this one allows platform calls, but the area must be found empty
        // before a bitmap is made or a pixel copied.
        EXPECT_EQ(sim::FallibleCalls(sim::Op::CreateCompatibleBitmap), 0u);
        EXPECT_EQ(sim::FallibleCalls(sim::Op::BitBlt), 0u);
    }
    ExpectOnlyTheDib(nullptr);
}

TEST_F(CaptureTest, HighColourDisplayGivesTwentyFourBits) {
    UseDisplay(16);
    HGLOBAL block = CopyWindowToDIB(Window({100, 50, 400, 250}), CaptureWindowRect);
    ASSERT_NE(block, nullptr);
    Dib dib = ReadDib(block);
    EXPECT_EQ(dib.header.biBitCount, 24);
    EXPECT_EQ(dib.bytes.size(), 40u + 900 * 200);
    EXPECT_EQ(dib.Pixel(150, 0), kGreen);
    DestroyDIB(block);
}

TEST_F(CaptureTest, PaletteDisplayGivesEightBitsWithTheSystemPalette) {
    UseDisplay(8, 256, 20);
    std::vector<sys::PaletteEntry> system = sim::SystemPalette();
    // Repainted in exact palette colours, so that the expected pixels are known indices. Index 200
    // lies beyond the twenty default entries, which shows that the system palette was used.
    sim::FillDisplay({100, 50, 250, 150}, Rgb(system[7]));
    sim::FillDisplay({250, 50, 400, 150}, Rgb(system[200]));
    HGLOBAL block = CopyWindowToDIB(Window({100, 50, 400, 250}), CaptureWindowRect);
    ASSERT_NE(block, nullptr);
    Dib dib = ReadDib(block);
    EXPECT_EQ(dib.header.biBitCount, 8);
    EXPECT_EQ(dib.header.biSizeImage, 300u * 200);
    EXPECT_EQ(dib.bytes.size(), 40u + 1024 + 300 * 200);
    for (int i : {0, 7, 200, 255}) {
        EXPECT_EQ(dib.TableEntry(i), Rgb(system[i])) << i;
    }
    EXPECT_EQ(dib.Pixel(0, 0), 7u);
    EXPECT_EQ(dib.Pixel(299, 0), 200u);
    ExpectOnlyTheDib(block);
    DestroyDIB(block);
}

TEST_F(CaptureTest, WithoutTheSystemPaletteTheDefaultPaletteServes) {
    UseDisplay(8, 256, 20);
    HWND window = Window({100, 50, 400, 250});
    // GetSystemPaletteEntries: a palette of black entries would blacken the capture.
    for (sim::Op op : {sim::Op::CreatePalette, sim::Op::GetSystemPaletteEntries}) {
        SCOPED_TRACE(op);
        // Fails the next call of this function only; the capture must still give a block.
        sim::FailCall(op);
        HGLOBAL block = CopyWindowToDIB(window, CaptureWindowRect);
        ASSERT_NE(block, nullptr);
        Dib dib = ReadDib(block);
        const auto& standard = sim::DefaultPaletteEntries();
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(dib.TableEntry(i), Rgb(standard[i])) << i;
        }
        EXPECT_EQ(dib.Pixel(0, 0), 13u);   // red
        EXPECT_EQ(dib.Pixel(299, 0), 14u); // green
        EXPECT_EQ(dib.Pixel(0, 199), 16u); // blue
        ExpectOnlyTheDib(block);
        DestroyDIB(block);
    }
}

TEST_F(CaptureTest, HeaderWithoutAnImageSizeStillSizesTheBlock) {
    sim::SetDibSizeImageCompleted(false);
    // The block has to be sized from the bitmap here: 301 × 3 = 903 bytes a row, padded to 904.
    HGLOBAL block = CopyWindowToDIB(Window({100, 50, 401, 250}), CaptureWindowRect);
    ASSERT_NE(block, nullptr);
    Dib dib = ReadDib(block);
    EXPECT_EQ(dib.header.biSizeImage, 0u); // as the platform left it
    EXPECT_EQ(dib.bytes.size(), 40u + 904 * 200);
    EXPECT_EQ(dib.Pixel(299, 199), kBlue);
    // Column 300 is screen column 400, just right of the blue area, so it stays 0 while its
    // neighbour is blue: the last column before the padding is in its place.
    EXPECT_EQ(dib.Pixel(300, 199), 0u);
    DestroyDIB(block);
}

TEST_F(CaptureTest, SystemPaletteOnlyFromAPositiveCount) {
    struct Case {
        int sizePalette, numColors;
        bool allocates, palette;
    };
    const Case cases[] = {
        {0, -1, false, false},
        {0, 0, false, false},
        {256, -1, true, true},
        // Colours but no palette device: the platform gives no entries, and a palette of
        // black would blacken the capture.
        {0, 16, true, false},
        {0, 1 << 24, false, false}, // more entries than the palette record can state
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sizePalette * 1000 + c.numColors);
        UseDisplay(8, c.sizePalette, c.numColors);
        sys::HDC screen = sys::GetDC(nullptr);
        // The palette size wins when it is not 0; otherwise the colour count comes back unchanged,
        // even -1, and CopySystemPalette has to reject it.
        EXPECT_EQ(qv::bitmaps::CountDeviceColors(screen),
                  c.sizePalette != 0 ? c.sizePalette : c.numColors);
        sys::ReleaseDC(nullptr, screen);
        sim::ClearFaults();
        sys::HPALETTE palette = qv::bitmaps::CopySystemPalette();
        EXPECT_EQ(palette != nullptr, c.palette);
        // Shows how far the copy got: counts of -1, 0 and 1 << 24 stop before the palette record
        // is allocated, while 16 colours allocate it and give up afterwards.
        EXPECT_EQ(sim::FallibleCalls(sim::Op::GlobalAlloc), c.allocates ? 1u : 0u);
        if (palette != nullptr) {
            EXPECT_TRUE(sys::DeleteObject(palette));
        }
    }
    ExpectOnlyTheDib(nullptr);
}

TEST_F(CaptureTest, NoBitmapNoDib) {
    EXPECT_EQ(qv::bitmaps::MakeDIBFromBitmap(nullptr, nullptr), nullptr);
    EXPECT_EQ(qv::bitmaps::CaptureScreenRectToDIB({5, 5, 5, 9}), nullptr);
    EXPECT_EQ(sim::FallibleCalls(), 0u);
}

TEST_F(CaptureTest, NamedFailuresGiveNullAndLeaveNothing) {
    struct Case {
        sim::Op op;
        unsigned n;
    };
    // On the true-colour display: GetDC 1 is the palette copy's (which goes on without
    // one), GetDC 2 the conversion's; GlobalLock 1 and 2 are MakeDIBFromBitmap's two locks,
    // GetDIBits 1 completes the header and 2 writes the rows.
    const Case cases[] = {
        {sim::Op::CreateDCA, 1},
        {sim::Op::CreateCompatibleDC, 1},
        {sim::Op::CreateCompatibleBitmap, 1},
        {sim::Op::SelectObject, 1},
        {sim::Op::BitBlt, 1},
        {sim::Op::GetObjectA, 1},
        {sim::Op::GetDC, 2},
        {sim::Op::GetStockObject, 1},
        {sim::Op::GlobalAlloc, 1},
        {sim::Op::GlobalLock, 1},
        {sim::Op::GlobalReAlloc, 1},
        {sim::Op::GlobalLock, 2},
        {sim::Op::GetDIBits, 2},
        {sim::Op::GetDeviceCaps, 1},
    };
    // GetDC, GetDIBits and GetDeviceCaps also stand in the sweep's lists of survivable failures
    // below: there another call of the same function fails, such as GetDC 1 instead of 2.
    HWND window = Window({100, 50, 400, 250});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(sim::NameOf(c.op)) + " " + std::to_string(c.n));
        sim::ClearFaults();
        sim::FailCall(c.op, c.n);
        EXPECT_EQ(CopyWindowToDIB(window, CaptureWindowRect), nullptr);
        // Ties the null to the planned failure: a call number that the capture does not reach
        // would fire nothing.
        EXPECT_EQ(sim::FaultsFired(), 1u);
        ExpectOnlyTheDib(nullptr);
    }
}

// Every fallible call of a capture fails in turn: the result is null or a whole DIB of
// the window, the last error is left alone, and nothing but the DIB is left. Returns the
// calls whose failure the capture went on without.
std::set<sim::Op> SweepCapture(HWND window, unsigned short mode, uint16_t bitCount) {
    // Kept by function, not by call: GetDIBits is entered when its first call fails, although a
    // failure of its second is fatal.
    std::set<sim::Op> survived;
    // Shared by the three lambdas: run fills it, check reads it, and release destroys it and
    // clears it for the next run.
    HGLOBAL block = nullptr;
    qvtest::FaultSweep sweep;
    sweep.run = [&] { block = CopyWindowToDIB(window, mode); };
    sweep.check = [&](const qvtest::FaultRun& r) {
        EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
        EXPECT_EQ(sim::DcsLeftWithForeignPalette(), 0);
        sim::Resources left;
        // Null is accepted only after a fault, and the empty Resources returned then says that
        // nothing may be left.
        if (block == nullptr) {
            EXPECT_TRUE(r.faulted) << "a run without a fault captures";
            return left;
        }
        left[sim::Resource::GlobalBlocks] = 1;
        Dib dib = ReadDib(block);
        // Sizes and pixels are fixed here, so the caller must pass a window whose captured area is
        // 300 × 200 from screen point (100, 50).
        EXPECT_EQ(dib.header.biWidth, 300);
        EXPECT_EQ(dib.header.biHeight, 200);
        EXPECT_EQ(dib.header.biBitCount, bitCount);
        const size_t image = qv::bitmaps::DIBRowBytes(bitCount, 300) * 200;
        // 0 when the platform could not complete the header: a BI_RGB DIB may say so.
        EXPECT_TRUE(dib.header.biSizeImage == image || dib.header.biSizeImage == 0);
        EXPECT_EQ(dib.bytes.size(), 40 + qv::bitmaps::DIBColorTableSize(dib.header) + image);
        if (bitCount == 24) {
            EXPECT_EQ(dib.Pixel(10, 10), kWhite);
            EXPECT_EQ(dib.Pixel(299, 199), kBlue);
        } else {
            // The colour table is the system palette's or, without it, the default one.
            bool system = true, standard = true;
            // A flag survives only if all twenty entries match, so a table mixed from both
            // palettes fails.
            for (int i = 0; i < 20; ++i) {
                system = system && dib.TableEntry(i) == Rgb(sim::SystemPalette()[i]);
                standard = standard && dib.TableEntry(i) == Rgb(sim::DefaultPaletteEntries()[i]);
            }
            EXPECT_TRUE(system || standard);
        }
        if (r.faulted) {
            survived.insert(*r.failedCall);
        }
        return left;
    };
    sweep.release = [&] {
        DestroyDIB(block);
        block = nullptr;
    };
    // A lower bound on the calls swept, so that a sweep that hardly failed anything does not pass.
    EXPECT_GT(sweep.Run(), 10u);
    return survived;
}

// The calls whose failure a capture goes on without: the copy of the system palette's
// (its screen context, its colour count, its record's block and lock, the palette
// itself: the default palette serves), the completion of the header (the block is sized
// from the bitmap) and the realizing of a palette (which changes nothing in the DIB).
TEST_F(CaptureTest, EveryFaultOnATrueColourDisplay) {
    // This display has no palette to copy, so GlobalAlloc and GlobalLock serve the DIB alone and
    // are missing here: their failure is fatal.
    const std::set<sim::Op> expected = {sim::Op::GetDC, sim::Op::GetDIBits, sim::Op::GetDeviceCaps,
                                        sim::Op::RealizePalette};
    EXPECT_EQ(SweepCapture(Window({100, 50, 400, 250}, {0, 0, 300, 200}, {100, 50}),
                           CaptureClientArea, 24),
              expected);
}

TEST_F(CaptureTest, EveryFaultOnAPaletteDisplay) {
    UseDisplay(8, 256, 20);
    // The palette copy adds four functions to the list above: CreatePalette,
    // GetSystemPaletteEntries, and GlobalAlloc and GlobalLock for its record.
    const std::set<sim::Op> expected = {sim::Op::CreatePalette, sim::Op::GetDC,
                                        sim::Op::GetDIBits,     sim::Op::GetSystemPaletteEntries,
                                        sim::Op::GetDeviceCaps, sim::Op::GlobalAlloc,
                                        sim::Op::GlobalLock,    sim::Op::RealizePalette};
    EXPECT_EQ(SweepCapture(Window({100, 50, 400, 250}), CaptureWindowRect, 8), expected);
}

} // namespace
