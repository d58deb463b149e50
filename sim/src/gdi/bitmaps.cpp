// Only the simulation: bitmaps, drawing the display into them, and reading their bits as
// a DIB.
#include "gdi_state.h"

#include <cstring>

namespace qv::sim {

namespace {

constexpr long kMaxBitmapPixels = 1L << 26;

// A colour table and the entries already matched to colours.
struct ColourTable {
    std::vector<sys::PaletteEntry> entries;
    std::map<uint32_t, unsigned> matched;
};

size_t NearestEntry(const std::vector<sys::PaletteEntry>& table, uint32_t rgb) {
    int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    size_t best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        long dr = table[i].peRed - r, dg = table[i].peGreen - g, db = table[i].peBlue - b;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void PutPixel(uint8_t* row, int x, int bitCount, uint32_t rgb, ColourTable& table) {
    auto r = static_cast<uint8_t>(rgb >> 16), g = static_cast<uint8_t>(rgb >> 8),
         b = static_cast<uint8_t>(rgb);
    switch (bitCount) {
    case 32:
        row[4 * x] = b;
        row[4 * x + 1] = g;
        row[4 * x + 2] = r;
        row[4 * x + 3] = 0;
        return;
    case 24:
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
        return;
    case 16: {
        auto value = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
        row[2 * x] = static_cast<uint8_t>(value);
        row[2 * x + 1] = static_cast<uint8_t>(value >> 8);
        return;
    }
    default: {
        auto found = table.matched.find(rgb);
        if (found == table.matched.end()) {
            found =
                table.matched.emplace(rgb, static_cast<unsigned>(NearestEntry(table.entries, rgb)))
                    .first;
        }
        unsigned index = found->second;
        int perByte = 8 / bitCount;
        int shift = 8 - bitCount * (x % perByte + 1);
        row[x / perByte] = static_cast<uint8_t>(row[x / perByte] | (index << shift));
        return;
    }
    }
}

} // namespace

void SetDibSizeImageCompleted(bool completed) {
    Gdi().sizeImageCompleted = completed;
}

} // namespace qv::sim

namespace qv::sys {

using sim::DcKind;
using sim::FindDc;
using sim::GdiObject;
using sim::MakeObject;
using sim::ObjectKind;

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    sim::SimDc* d = FindDc(dc);
    if (sim::ShouldFail(sim::Op::CreateCompatibleBitmap) || d == nullptr || width < 0 ||
        height < 0) {
        return nullptr;
    }
    if (width == 0 || height == 0) {
        return sim::Gdi().defaultBitmap;
    }
    if (static_cast<long>(width) * height > sim::kMaxBitmapPixels) {
        return nullptr;
    }
    int bits = sim::Gdi().display.bitsPerPixel;
    if (d->kind == DcKind::Memory) {
        bits = sim::FindBitmap(sim::SelectionOf(dc).bitmap)->bitsPerPixel;
    }
    GdiObject bitmap = MakeObject(ObjectKind::Bitmap, false);
    bitmap.width = width;
    bitmap.height = height;
    bitmap.bitsPerPixel = bits;
    // Never drawn into yet: a colour no capture test paints.
    bitmap.pixels.assign(static_cast<size_t>(width) * height, 0x123456);
    return static_cast<HBITMAP>(sim::NewObject(std::move(bitmap)));
}

bool BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, uint32_t rop) {
    sim::SimDc* to = FindDc(destination);
    sim::SimDc* from = FindDc(source);
    if (sim::ShouldFail(sim::Op::BitBlt) || to == nullptr || from == nullptr || rop != kSrcCopy ||
        to->kind != DcKind::Memory || !sim::IsDisplayKind(from->kind)) {
        return false;
    }
    GdiObject* bitmap = sim::FindBitmap(sim::SelectionOf(destination).bitmap);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            int bx = x + column, by = y + row;
            if (bx >= 0 && by >= 0 && bx < bitmap->width && by < bitmap->height) {
                bitmap->pixels[static_cast<size_t>(by) * bitmap->width + bx] =
                    sim::DisplayPixelAt(sourceX + column, sourceY + row);
            }
        }
    }
    return true;
}

int GetObjectA(HBITMAP bitmap, BitmapRecord* record) {
    GdiObject* b = sim::FindBitmap(bitmap);
    if (sim::ShouldFail(sim::Op::GetObjectA) || b == nullptr) {
        return 0;
    }
    *record = {0,         b->width,
               b->height, (b->width * b->bitsPerPixel + 15) / 16 * 2,
               1,         static_cast<uint16_t>(b->bitsPerPixel),
               nullptr};
    return static_cast<int>(sizeof *record);
}

int GetDIBits(HDC dc, HBITMAP bitmap, uint32_t startRow, uint32_t rows, void* bits,
              BitmapInfoHeader* info, uint32_t usage) {
    GdiObject* b = sim::FindBitmap(bitmap);
    if (sim::ShouldFail(sim::Op::GetDIBits) || FindDc(dc) == nullptr || b == nullptr ||
        info == nullptr || usage != kDibRgbColors) {
        return 0;
    }
    if (b->selectedIn != nullptr && FindDc(b->selectedIn) != nullptr) {
        return 0; // the bitmap must not be in a device context
    }
    BitmapInfoHeader header;
    std::memcpy(&header, info, sizeof header);
    const int bitCount = header.biBitCount;
    if (header.biSize != sizeof header || header.biCompression != 0 || header.biWidth != b->width ||
        header.biHeight != b->height ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
         bitCount != 32)) {
        return 0;
    }
    const size_t stride = (static_cast<size_t>(bitCount) * b->width + 31) / 32 * 4;

    // The colour table, for 8 bits or fewer: the palette selected into the context.
    sim::ColourTable colours;
    std::vector<PaletteEntry>& table = colours.entries;
    if (bitCount <= 8) {
        const GdiObject* palette = sim::FindPalette(sim::SelectionOf(dc).palette);
        size_t entries = header.biClrUsed != 0 ? header.biClrUsed : size_t{1} << bitCount;
        table.assign(entries, PaletteEntry{0, 0, 0, 0});
        for (size_t i = 0; i < entries && palette != nullptr && i < palette->entries.size(); ++i) {
            table[i] = palette->entries[i];
        }
        auto* quads = reinterpret_cast<uint8_t*>(info) + sizeof header;
        for (size_t i = 0; i < entries; ++i) {
            quads[4 * i] = table[i].peBlue;
            quads[4 * i + 1] = table[i].peGreen;
            quads[4 * i + 2] = table[i].peRed;
            quads[4 * i + 3] = 0;
        }
    }

    if (bits == nullptr) {
        header.biSizeImage =
            sim::Gdi().sizeImageCompleted ? static_cast<uint32_t>(stride * b->height) : 0;
        std::memcpy(info, &header, sizeof header);
        return 1;
    }
    int written = 0;
    for (uint32_t row = startRow; row < startRow + rows && row < uint32_t(b->height); ++row) {
        auto* out = static_cast<uint8_t*>(bits) + stride * (row - startRow);
        std::memset(out, 0, stride);
        int y = b->height - 1 - static_cast<int>(row); // bottom-up
        for (int x = 0; x < b->width; ++x) {
            sim::PutPixel(out, x, bitCount, b->pixels[static_cast<size_t>(y) * b->width + x],
                          colours);
        }
        ++written;
    }
    return written;
}

} // namespace qv::sys
