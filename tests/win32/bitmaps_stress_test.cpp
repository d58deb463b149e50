// Capture and save, a hundred times over, on the real platform: the process holds as
// many GDI objects and kernel handles afterwards as it did after the first cycle.
#include <windows.h>

#include <qvcore/bitmaps.h>

#include "bitmaps_files.h"
#include "support/painted_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LRESULT CALLBACK StressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        qvtest::FillSolid(dc, paint.rcPaint, RGB(0, 128, 255));
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A painted top-level window of this process, away from where other tests put theirs.
class StressWindow : public qvtest::PaintedWindow {
public:
    StressWindow()
        : qvtest::PaintedWindow("QvcoreStressTest", "qvcore stress", StressWindowProc,
                                WS_OVERLAPPED | WS_CAPTION, {20, 720, 260, 900}) {}
};

// The GDI objects and kernel handles the process holds. Windows answers both through
// GetGuiResources and GetProcessHandleCount; Wine answers neither (0, with
// ERROR_CALL_NOT_IMPLEMENTED for the first), so there the live entries of the GDI handle
// table (which takes a bare table index for a handle) and the handle values that name
// a handle are counted instead.
struct ProcessCounts {
    DWORD gdiObjects;
    DWORD handles;
    bool probedGdi;
    bool probedHandles;
};

ProcessCounts CountProcessResources() {
    ProcessCounts counts{};
    counts.gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counts.gdiObjects == 0) {
        counts.probedGdi = true;
        for (uintptr_t index = 1; index <= 0xFFFF; ++index) {
            if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) {
                ++counts.gdiObjects;
            }
        }
    }
    if (!GetProcessHandleCount(GetCurrentProcess(), &counts.handles) || counts.handles == 0) {
        counts.probedHandles = true;
        counts.handles = 0;
        for (uintptr_t value = 4; value < 0x10000; value += 4) {
            DWORD flags;
            if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
                ++counts.handles;
            }
        }
    }
    return counts;
}

// The counts see what the stress is to find: one more GDI object, one more handle.
TEST(BitmapsStress, ProcessCountsSeeALeftObjectAndHandle) {
    const ProcessCounts before = CountProcessResources();
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(event, nullptr);
    const ProcessCounts during = CountProcessResources();
    DeleteObject(bitmap);
    CloseHandle(event);
    const ProcessCounts after = CountProcessResources();
    EXPECT_EQ(during.gdiObjects, before.gdiObjects + 1);
    EXPECT_EQ(during.handles, before.handles + 1);
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.handles, before.handles);
}

TEST(BitmapsStress, AHundredCaptureAndSaveCyclesLeaveNoObjectOrHandle) {
    StressWindow window;
    ASSERT_NE(window.Handle(), nullptr);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window.Handle(), &rect));
    qvtest::ScratchFolder folder("qvcore-stress");
    const std::string file = folder.File("cycle.bmp");

    auto cycle = [&](int i) {
        HGLOBAL dib = CopyWindowToDIB(window.Handle(), 1);
        EXPECT_NE(dib, nullptr) << "cycle " << i;
        if (dib == nullptr) {
            return false;
        }
        unsigned short saved = SaveDIB(dib, file.c_str());
        EXPECT_EQ(saved, 0) << "cycle " << i;
        EXPECT_EQ(DestroyDIB(dib), 0) << "cycle " << i;
        return saved == 0;
    };
    // The first cycle may leave what the platform keeps for later ones (the display's
    // driver, the file system's caches).
    ASSERT_TRUE(cycle(0));
    qvtest::PumpMessages();
    const ProcessCounts before = CountProcessResources();
    for (int i = 1; i <= 100; ++i) {
        ASSERT_TRUE(cycle(i));
    }
    qvtest::PumpMessages();
    const ProcessCounts after = CountProcessResources();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects)
        << (before.probedGdi ? "GDI handle table" : "GetGuiResources");
    EXPECT_EQ(after.handles, before.handles)
        << (before.probedHandles ? "handle values" : "GetProcessHandleCount");

    // The last cycle's file is a whole BMP of the window.
    auto bytes = qvtest::ReadWholeFile(file);
    ASSERT_TRUE(bytes.has_value());
    qvtest::BmpFile bmp = qvtest::BmpFile::Parse(*bytes);
    EXPECT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, rect.right - rect.left);
    EXPECT_EQ(bmp.height, rect.bottom - rect.top);
}

} // namespace
