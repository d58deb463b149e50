// SaveDIB and DestroyDIB on real files and real movable blocks.
#include <windows.h>

#include <qvcore/bitmaps.h>

#include "bitmaps_files.h"

#include <gtest/gtest.h>

namespace {

using qvtest::Bytes;

// A movable block: the header, then bytes counting up from 1 (blockSize bytes in all).
HGLOBAL MakeDib(const BITMAPINFOHEADER& header, size_t blockSize) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, blockSize);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    for (size_t i = 0; i < blockSize; ++i) {
        // The count wraps after 255. The header then covers the first 40 bytes, so the pixel data
        // starts at 41.
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    std::memcpy(bytes, &header, sizeof header);
    GlobalUnlock(block);
    return block;
}

BITMAPINFOHEADER Header(WORD bitCount, LONG width, LONG height, DWORD compression = BI_RGB,
                        DWORD clrUsed = 0, DWORD sizeImage = 0) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = bitCount;
    h.biCompression = compression;
    h.biSizeImage = sizeImage;
    h.biClrUsed = clrUsed;
    return h;
}

Bytes BlockBytes(HGLOBAL block) {
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    Bytes copy(bytes, bytes + GlobalSize(block));
    GlobalUnlock(block);
    return copy;
}

class SaveDibWin32 : public ::testing::Test {
protected:
    qvtest::ScratchFolder folder{"qvcore-savedib"};
};

TEST_F(SaveDibWin32, WritesTheBmpFileByteForByte) {
    // Three 24-bit pixels take 9 bytes, padded to 12, so two rows make 24 and the block 40 + 24 =
    // 64. The 12345 is not this image's size, so the 24 found below must come from SaveDIB.
    HGLOBAL dib = MakeDib(Header(24, 3, 2, BI_RGB, 0, 12345), 64);
    std::string file = folder.File("three-by-two.bmp");
    EXPECT_EQ(SaveDIB(dib, file.c_str()), 0);

    // File size 78 is 14 + 64, and the pixels start at 54, which is 14 + 40.
    Bytes expected = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    // Read after the save, so that the expected bytes include the image size SaveDIB put into the
    // block's header.
    Bytes block = BlockBytes(dib);
    EXPECT_EQ(qvtest::Le32(&block[20]), 24u); // biSizeImage written back
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(qvtest::ReadWholeFile(file), expected);
    EXPECT_EQ(DestroyDIB(dib), 0);
}

TEST_F(SaveDibWin32, LargeDibsAndLongPaths) {
    // More than 128 characters of path, and a DIB that takes three writes.
    std::string deep = folder.Path() + "\\" + std::string(120, 'd');
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr));
    std::string file = deep + "\\a-picture-with-a-long-name.bmp";
    ASSERT_GT(file.size(), 128u);
    ASSERT_LT(file.size(), size_t{MAX_PATH});
    // 100 pixels fill 300 bytes without padding, so the block is 75040 bytes, more than a 16-bit
    // count can hold.
    HGLOBAL dib = MakeDib(Header(24, 100, 250), 40 + 300 * 250);

    EXPECT_EQ(SaveDIB(dib, file.c_str()), 0);
    auto saved = qvtest::ReadWholeFile(file);
    ASSERT_TRUE(saved.has_value());
    Bytes block = BlockBytes(dib);
    ASSERT_EQ(saved->size(), 14 + block.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), saved->begin() + 14));
    auto bmp = qvtest::BmpFile::Parse(*saved);
    EXPECT_TRUE(bmp.valid);
    EXPECT_EQ(bmp.width, 100);
    EXPECT_EQ(bmp.height, 250);

    // The scratch folder's destructor deletes only files directly inside it, so this subfolder has
    // to be emptied and removed first.
    DeleteFileA(file.c_str());
    RemoveDirectoryA(deep.c_str());
    DestroyDIB(dib);
}

TEST_F(SaveDibWin32, ResultCodesAndTheFileLeftBehind) {
    const Bytes old = {'o', 'l', 'd'};
    std::string file = folder.File("existing.bmp");

    qvtest::WriteWholeFile(file, old);
    // A null block is refused before the file is opened: the old contents survive.
    EXPECT_EQ(SaveDIB(nullptr, file.c_str()), 20);
    EXPECT_EQ(qvtest::ReadWholeFile(file), old);

    HGLOBAL good = MakeDib(Header(24, 3, 2), 64);
    EXPECT_EQ(SaveDIB(good, folder.File("no-such-folder\\x.bmp").c_str()), 4);

    BITMAPINFOHEADER core = Header(24, 3, 2);
    // With a header size other than 40 the result is still 0, but the existing file ends up empty.
    core.biSize = 12;
    HGLOBAL other = MakeDib(core, 64);
    EXPECT_EQ(SaveDIB(other, file.c_str()), 0);
    EXPECT_EQ(qvtest::ReadWholeFile(file), Bytes{});

    qvtest::WriteWholeFile(file, old);
    // 200 rows of 12 bytes need 2400, and the block has only 24 after its header. The result is 3,
    // the file is left empty and the block is unchanged, its zero biSizeImage included.
    HGLOBAL oversized = MakeDib(Header(24, 3, 200), 64);
    Bytes before = BlockBytes(oversized);
    EXPECT_EQ(SaveDIB(oversized, file.c_str()), 3);
    EXPECT_EQ(qvtest::ReadWholeFile(file), Bytes{});
    EXPECT_EQ(BlockBytes(oversized), before);

    for (HGLOBAL dib : {good, other, oversized}) {
        EXPECT_EQ(DestroyDIB(dib), 0);
    }
    EXPECT_EQ(DestroyDIB(nullptr), 0);
}

TEST_F(SaveDibWin32, TopDownDibReadsBackTheRightWayUp) {
    // Two rows stored top first: red over blue.
    HGLOBAL dib = MakeDib(Header(24, 1, -2), 48);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(dib));
    // One pixel takes 3 bytes, padded to 4, so the two rows fill the 8 bytes after the header.
    const uint8_t rows[8] = {0, 0, 255, 0, 255, 0, 0, 0}; // B G R, padded
    std::memcpy(bytes + 40, rows, sizeof rows);
    GlobalUnlock(dib);
    std::string file = folder.File("top-down.bmp");
    EXPECT_EQ(SaveDIB(dib, file.c_str()), 0);

    auto bmp = qvtest::BmpFile::Parse(*qvtest::ReadWholeFile(file));
    ASSERT_TRUE(bmp.valid);
    // The negative height must survive in the file: the reader then takes row 0 as the first one
    // stored. With a height of +2 it would start from the last row and find blue here.
    EXPECT_EQ(bmp.Pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(bmp.Pixel(0, 1), RGB(0, 0, 255));
    if (auto answers = qvtest::ImageMagickAnswers(file, {"%w", "%h", "%[hex:p{0,0}]"})) {
        EXPECT_EQ(*answers, (std::vector<std::string>{"1", "2", "FF0000"}));
    }
    DestroyDIB(dib);
}

} // namespace
