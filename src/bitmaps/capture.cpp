/*
 * Copies a part of the screen into a packed DIB. CopyWindowToDIB turns a window into a screen
 * rectangle, and CaptureScreenRectToDIB then takes the pixels, the system palette and the
 * conversion in that order. The conversion asks the platform twice: first to complete the header,
 * then to fill a block resized to fit it. Handles pass from step to step as plain values, so each
 * function releases what it made before returning, and null stands for failure throughout.
 */
#include <qvcore/bitmaps.h>

#include "capture.h"
#include "capture_rules.h"

#include <cstring>

namespace qv::bitmaps {

namespace {

using sys::BitmapInfoHeader;

// The entry count is stored in a 16-bit field of the palette record.
constexpr int kMaxPaletteEntries = 0xFFFF;
constexpr size_t kLogPaletteFixedBytes = 8;

// Copies the header out, so later changes to the block, or its moving, do not affect the result.
BitmapInfoHeader ReadHeader(const uint8_t* block) {
    BitmapInfoHeader header;
    std::memcpy(&header, block, sizeof header);
    return header;
}

// Steps of MakeDIBFromBitmap once the palette is in the screen's device context: a
// block sized by the header the platform completes, then filled by it. Null on any
// failure, with the block released.
HGLOBAL ConvertBitmap(sys::HDC screen, sys::HBITMAP bitmap, const sys::BitmapRecord& described,
                      BitmapInfoHeader header) {
    // Kept aside because the header is replaced below by the completed one, while the size
    // calculation needs the depth that was asked for.
    const uint16_t bitCount = header.biBitCount;
    const uint32_t rows = described.bmHeight > 0 ? static_cast<uint32_t>(described.bmHeight) : 0;

    // Room for the header and colour table, which the first GetDIBits call may fill in; GHND
    // memory is movable and starts zeroed.
    HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, kInfoHeaderSize + DIBColorTableSize(header));
    if (block == nullptr) {
        return nullptr;
    }
    auto* bytes = static_cast<uint8_t*>(sys::GlobalLock(block));
    if (bytes == nullptr) {
        sys::GlobalFree(block);
        return nullptr;
    }
    std::memcpy(bytes, &header, sizeof header);
    // With null for the bits, the platform fills in the header, biSizeImage included, and copies
    // no pixels. The result is not tested: if biSizeImage stays 0, CaptureBlockSize works the
    // image size out itself.
    sys::GetDIBits(screen, bitmap, 0, rows, nullptr, reinterpret_cast<BitmapInfoHeader*>(bytes),
                   sys::kDibRgbColors);
    header = ReadHeader(bytes);
    // Unlocked before the resize, which may move the block; the old pointer is dead from here on.
    sys::GlobalUnlock(block);

    uint64_t size = CaptureBlockSize(header, bitCount, described.bmWidth, described.bmHeight);
    HGLOBAL resized = size != 0 ? sys::GlobalReAlloc(block, static_cast<size_t>(size), 0) : nullptr;
    // A failed resize leaves the old block allocated, so it must be freed here, as it must when
    // the size came back as 0.
    if (resized == nullptr) {
        sys::GlobalFree(block);
        return nullptr;
    }
    block = resized;

    bytes = static_cast<uint8_t*>(sys::GlobalLock(block));
    if (bytes == nullptr) {
        sys::GlobalFree(block);
        return nullptr;
    }
    BitmapInfoHeader inBlock = ReadHeader(bytes);
    // The pixels follow the header and colour table, both measured from the completed header that
    // CaptureBlockSize also used, so offset and block size agree.
    uint8_t* bits = bytes + inBlock.biSize + DIBColorTableSize(inBlock);
    int written = sys::GetDIBits(screen, bitmap, 0, rows, bits,
                                 reinterpret_cast<BitmapInfoHeader*>(bytes), sys::kDibRgbColors);
    // Unlocked on both outcomes: the caller receives the block unlocked.
    sys::GlobalUnlock(block);
    if (written == 0) {
        sys::GlobalFree(block);
        return nullptr;
    }
    return block;
}

} // namespace

sys::HBITMAP CaptureScreenRect(const sys::Rect& rect) {
    // Tested before any device context exists, so there is nothing to release.
    if (RectIsEmpty(rect)) {
        return nullptr;
    }
    sys::HDC display = sys::CreateDCA("DISPLAY");
    if (display == nullptr) {
        return nullptr;
    }
    sys::HDC memory = sys::CreateCompatibleDC(display);
    if (memory == nullptr) {
        sys::DeleteDC(display);
        return nullptr;
    }
    // On a display 1280 wide, a rectangle from -20 to 100 is clipped to left 0 and width 100.
    ClippedRect clip = ClipToDisplay(rect, sys::GetDeviceCaps(display, sys::kHorzRes),
                                     sys::GetDeviceCaps(display, sys::kVertRes));
    sys::HBITMAP bitmap = nullptr;
    // A rectangle wholly off the display would ask for a bitmap of no size, which the
    // platform answers with its shared 1 × 1 stock bitmap: nothing to capture.
    if (clip.width > 0 && clip.height > 0) {
        // The narrowing loses nothing: the width is above 0 and no more than the display's, and
        // likewise the height.
        auto width = static_cast<int>(clip.width);
        auto height = static_cast<int>(clip.height);
        bitmap = sys::CreateCompatibleBitmap(display, width, height);
        if (bitmap != nullptr) {
            // SelectObject returns the object that was selected before, or null when it fails.
            // That object has to go back before the bitmap is deleted or handed on, as a bitmap
            // should not be in a context then.
            sys::HGDIOBJ kept = sys::SelectObject(memory, bitmap);
            bool copied = kept != nullptr && sys::BitBlt(memory, 0, 0, width, height, display,
                                                         clip.left, clip.top, sys::kSrcCopy);
            if (kept != nullptr) {
                sys::SelectObject(memory, kept);
            }
            // A bitmap whose pixels were never copied holds no capture.
            if (!copied) {
                sys::DeleteObject(bitmap);
                bitmap = nullptr;
            }
        }
    }
    // Deleting the memory context also lets go of the bitmap should selecting the kept
    // one back have failed.
    sys::DeleteDC(memory);
    sys::DeleteDC(display);
    return bitmap;
}

int CountDeviceColors(sys::HDC dc) {
    int entries = sys::GetDeviceCaps(dc, sys::kSizePalette);
    // Only 0 falls through to the colour count; a negative answer is passed on for the caller to
    // judge.
    return entries != 0 ? entries : sys::GetDeviceCaps(dc, sys::kNumColors);
}

sys::HPALETTE CopySystemPalette() {
    sys::HDC screen = sys::GetDC(nullptr);
    if (screen == nullptr) {
        return nullptr;
    }
    sys::HPALETTE palette = nullptr;
    int count = CountDeviceColors(screen);
    // Turns away the -1 of a true-colour display, and counts that the 16-bit cast below would cut
    // short.
    if (count > 0 && count <= kMaxPaletteEntries) {
        // With 4-byte entries, a count of 256 asks for 8 + 1024 = 1032 bytes.
        size_t bytes =
            kLogPaletteFixedBytes + sizeof(sys::PaletteEntry) * static_cast<size_t>(count);
        HGLOBAL block = sys::GlobalAlloc(sys::kGhnd, bytes);
        if (block != nullptr) {
            auto* record = static_cast<uint8_t*>(sys::GlobalLock(block));
            if (record != nullptr) {
                const sys::LogPaletteHeader head{sys::kLogPaletteVersion,
                                                 static_cast<uint16_t>(count)};
                std::memcpy(record, &head, sizeof head);
                // No entries (a failure, or a device without a palette) would leave a
                // palette of black that turns the whole capture black.
                if (sys::GetSystemPaletteEntries(
                        screen, 0, static_cast<uint32_t>(count),
                        reinterpret_cast<sys::PaletteEntry*>(record + sizeof head)) != 0) {
                    palette =
                        sys::CreatePalette(reinterpret_cast<const sys::LogPaletteHeader*>(record));
                }
                // The palette is an object of its own, so the record can be unlocked and freed
                // whether or not it was created.
                sys::GlobalUnlock(block);
            }
            sys::GlobalFree(block);
        }
    }
    sys::ReleaseDC(nullptr, screen);
    return palette;
}

HGLOBAL MakeDIBFromBitmap(sys::HBITMAP bitmap, sys::HPALETTE palette) {
    sys::BitmapRecord described{};
    if (bitmap == nullptr || sys::GetObjectA(bitmap, &described) == 0) {
        return nullptr;
    }
    // A stock object, which needs no deleting; the caller's own palette is not deleted here
    // either.
    if (palette == nullptr) {
        palette = static_cast<sys::HPALETTE>(sys::GetStockObject(sys::kDefaultPalette));
    }
    // A screen bitmap of 1 plane and 32 bits per pixel starts with a 24-bit header.
    BitmapInfoHeader header =
        CaptureHeader(described.bmWidth, described.bmHeight,
                      DibBitCountFor(described.bmPlanes, described.bmBitsPixel));

    sys::HDC screen = sys::GetDC(nullptr);
    if (screen == nullptr) {
        return nullptr;
    }
    // Holds the palette that was selected before. Null covers both a missing palette and a failed
    // selection, and in either case there is nothing to select back.
    sys::HPALETTE kept = palette != nullptr ? sys::SelectPalette(screen, palette, false) : nullptr;
    if (kept == nullptr) {
        sys::ReleaseDC(nullptr, screen);
        return nullptr;
    }
    // Maps the selected palette to the device's colours before GetDIBits converts through this
    // context.
    sys::RealizePalette(screen);

    HGLOBAL dib = ConvertBitmap(screen, bitmap, described, header);

    // Done whether or not the conversion succeeded, and before the context is released, so the
    // screen gets its former palette back.
    sys::SelectPalette(screen, kept, true);
    sys::RealizePalette(screen);
    sys::ReleaseDC(nullptr, screen);
    return dib;
}

HGLOBAL CaptureScreenRectToDIB(const sys::Rect& rect) {
    sys::HBITMAP bitmap = CaptureScreenRect(rect);
    if (bitmap == nullptr) {
        return nullptr;
    }
    // May be null, as on a true-colour display; that does not end the capture, because
    // MakeDIBFromBitmap then uses the default palette.
    sys::HPALETTE palette = CopySystemPalette();
    HGLOBAL dib = MakeDIBFromBitmap(bitmap, palette);
    if (palette != nullptr) {
        sys::DeleteObject(palette);
    }
    sys::DeleteObject(bitmap);
    return dib;
}

} // namespace qv::bitmaps

using namespace qv;

// Returns a block the caller owns, or null for a null window, an unknown mode or any failed step.
QV_API HGLOBAL CopyWindowToDIB(HWND window, unsigned short mode) {
    if (window == nullptr) {
        return nullptr;
    }
    sys::Rect rect{};
    if (mode == CaptureWindowRect) {
        if (!sys::GetWindowRect(window, &rect)) {
            return nullptr;
        }
    } else if (mode == CaptureClientArea) {
        sys::Rect client{};
        if (!sys::GetClientRect(window, &client)) {
            return nullptr;
        }
        // Both corners are converted, rather than one corner and a size, because mirroring swaps
        // them: corners at x 300 and 100 become left 100 and right 300 in RectFromCorners.
        // Unordered, they would make an empty rectangle.
        sys::Point topLeft{client.left, client.top};
        sys::Point bottomRight{client.right, client.bottom};
        if (!sys::ClientToScreen(window, &topLeft) || !sys::ClientToScreen(window, &bottomRight)) {
            return nullptr;
        }
        rect = bitmaps::RectFromCorners(topLeft, bottomRight);
    } else {
        return nullptr;
    }
    return bitmaps::CaptureScreenRectToDIB(rect);
}
