/*
 * Checks how a packed DIB becomes a BMP file: the size rules on bare headers first, then SaveDIB
 * against a simulated disk, and last the chunked writer and DestroyDIB. Tests build a block with
 * MakeDib, save it and compare the file and the recorded write requests with the block's bytes. A
 * save opens the file before it looks into the DIB, and the expected results follow from that
 * order: a null handle leaves an old file alone, while a refused DIB leaves an empty one. The
 * fault sweep walks through the same steps, one failing call at a time.
 */
#include <qvcore/bitmaps.h>

#include "bitmaps/dib_file.h"
#include "bitmaps/dib_rules.h"
#include <qvsim/sim.h>
#include "support/fault_sweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <vector>

namespace {

namespace sim = qv::sim;
namespace sys = qv::sys;
using qv::bitmaps::BitmapInfoHeader;
using Bytes = std::vector<uint8_t>;

constexpr char kFile[] = "C:\\out\\picture.bmp";

BitmapInfoHeader Header(uint16_t bitCount, int32_t width, int32_t height, uint32_t compression = 0,
                        uint32_t clrUsed = 0, uint32_t sizeImage = 0) {
    // Parameters and fields differ in order: clrUsed comes before sizeImage in the call but after
    // it in the header. The leading 40 is biSize, the header's own size.
    return {40, width, height, 1, bitCount, compression, sizeImage, 0, 0, clrUsed, 0};
}

// A DIB block of blockSize bytes: the header, then bytes counting up from 1.
HGLOBAL MakeDib(const BitmapInfoHeader& header, size_t blockSize) {
    HGLOBAL block = sys::GlobalAlloc(sys::kGmemMoveable, blockSize);
    auto* bytes = static_cast<uint8_t*>(sys::GlobalLock(block));
    for (size_t i = 0; i < blockSize; ++i) {
        // The values wrap from 255 to 0. The header then overwrites the first 40, so the first
        // byte behind it is 41.
        bytes[i] = static_cast<uint8_t>(i + 1);
    }
    std::memcpy(bytes, &header, std::min(blockSize, sizeof header));
    sys::GlobalUnlock(block);
    return block;
}

// Makes GlobalLock and GlobalSize calls of its own, which a planned fault can hit: copy the block
// before setting the fault, or after the tested call has met it.
Bytes BlockBytes(HGLOBAL block) {
    auto* bytes = static_cast<uint8_t*>(sys::GlobalLock(block));
    Bytes copy(bytes, bytes + sys::GlobalSize(block));
    sys::GlobalUnlock(block);
    return copy;
}

BitmapInfoHeader HeaderOf(HGLOBAL block) {
    BitmapInfoHeader header;
    std::memcpy(&header, BlockBytes(block).data(), sizeof header);
    return header;
}

uint32_t Le32(const Bytes& bytes, size_t at) {
    // The top byte is widened before its shift: as an int, a value of 128 or more shifted by 24
    // would not fit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
}

// ---- the size rules -----------------------------------------------------------------

TEST(DibRules, SizesAndOffsets) {
    struct Case {
        const char* what;
        BitmapInfoHeader header;
        uint16_t colours;
        uint64_t image;
        uint32_t fileOffset; // bfOffBits
        uint32_t fileSize;   // bfSize
    };
    // Rows are padded to 4 bytes: 3 pixels at 24 bits take 12, two rows 24, and the file is 14 +
    // 40 + 24 = 78 bytes. Bit fields put three masks of 4 bytes before the bits: 54 + 12 = 66. For
    // RLE the image size is the one the header states.
    const Case cases[] = {
        {"24-bit 3 x 2", Header(24, 3, 2), 0, 24, 54, 78},
        {"8-bit, all 256 colours", Header(8, 4, 2), 256, 8, 1078, 1086},
        {"8-bit, 3 colours", Header(8, 4, 2, 0, 3), 3, 8, 66, 74},
        {"1-bit one pixel wide", Header(1, 1, 5), 2, 20, 62, 82},
        {"4-bit 9 wide", Header(4, 9, 1), 16, 8, 118, 126},
        {"16-bit", Header(16, 3, 2), 0, 16, 54, 70},
        {"32-bit", Header(32, 3, 2), 0, 24, 54, 78},
        {"RLE8, 500 bytes", Header(8, 100, 100, sys::kBiRle8, 0, 500), 256, 500, 1078, 1578},
        {"RLE4, 7 bytes", Header(4, 100, 100, sys::kBiRle4, 0, 7), 16, 7, 118, 125},
        {"top-down 24-bit", Header(24, 3, -2), 0, 24, 54, 78},
        {"bit fields, 16-bit", Header(16, 2, 2, sys::kBiBitfields), 0, 8, 66, 74},
        {"2 bits: no table", Header(2, 16, 1), 0, 4, 54, 58},
        {"no rows", Header(24, 5, 0), 0, 0, 54, 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qv::bitmaps::CountDIBColors(c.header), c.colours);
        EXPECT_EQ(qv::bitmaps::DIBColorTableSize(c.header), c.colours * 4);
        EXPECT_EQ(qv::bitmaps::DIBImageSize(c.header), c.image);
        // Larger than the biggest case needs, so the size of the block gives PlanSave no reason to
        // refuse and the numbers themselves are tested.
        Bytes block(1 << 16);
        std::memcpy(block.data(), &c.header, sizeof c.header);
        auto plan = qv::bitmaps::PlanSave(block.data(), block.size());
        ASSERT_EQ(plan.verdict, qv::bitmaps::SaveVerdict::Save);
        // The plan counts from the start of the DIB, while the file has a header of 14 bytes
        // before it.
        EXPECT_EQ(plan.bitsOffset + 14, c.fileOffset);
        EXPECT_EQ(plan.packedSize + 14, c.fileSize);
        // The length of RLE data does not follow from width and height, so a save must not replace
        // biSizeImage there.
        EXPECT_EQ(plan.storeSizeImage,
                  c.header.biCompression != sys::kBiRle8 && c.header.biCompression != sys::kBiRle4);
        auto file = qv::bitmaps::MakeFileHeader(plan.packedSize, plan.bitsOffset);
        EXPECT_EQ(Le32(Bytes(file.begin(), file.end()), 2), c.fileSize);
        EXPECT_EQ(Le32(Bytes(file.begin(), file.end()), 10), c.fileOffset);
    }
}

TEST(DibRules, CountsAreSixteenBitsWide) {
    // 16383 × 4 = 65532 is the largest table size that fits in 16 bits; one colour more makes
    // 65536, which wraps to 0, and a count of 65537 itself wraps to 1.
    EXPECT_EQ(qv::bitmaps::CountDIBColors(Header(8, 1, 1, 0, 16383)), 16383);
    EXPECT_EQ(qv::bitmaps::DIBColorTableSize(Header(8, 1, 1, 0, 16383)), 65532);
    EXPECT_EQ(qv::bitmaps::DIBColorTableSize(Header(8, 1, 1, 0, 16384)), 0);
    EXPECT_EQ(qv::bitmaps::CountDIBColors(Header(8, 1, 1, 0, 65537)), 1);
}

TEST(DibRules, ImageSizeDoesNotWrap) {
    // 32 bits × 2^27 pixels is 2^32 bits a row: 32-bit arithmetic would make that 0.
    EXPECT_EQ(qv::bitmaps::DIBImageSize(Header(32, 1 << 27, 1)), uint64_t{1} << 29);
    // The most negative height has no positive counterpart in 32 bits: its 2^31 rows of 12 bytes
    // have to be counted in 64.
    EXPECT_EQ(qv::bitmaps::DIBImageSize(Header(24, 3, std::numeric_limits<int32_t>::min())),
              uint64_t{12} << 31);
    const int32_t most = std::numeric_limits<int32_t>::max();
    // Here even 64 bits cannot hold the product, and the result stops at the largest value instead
    // of wrapping to a small one.
    EXPECT_EQ(qv::bitmaps::DIBImageSize(Header(0xFFFF, most, most)),
              std::numeric_limits<uint64_t>::max());
}

TEST(DibRules, FileHeaderBytes) {
    auto bytes = qv::bitmaps::MakeFileHeader(64, 40);
    const Bytes expected = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
    // Distinct bytes show the order, low byte first: 0x01020304 + 14 = 0x01020312.
    bytes = qv::bitmaps::MakeFileHeader(0x01020304, 0x0A0B0C0D);
    const Bytes wide = {'B', 'M', 0x12, 0x03, 0x02, 0x01, 0, 0, 0, 0, 0x1B, 0x0C, 0x0B, 0x0A};
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), wide);
}

TEST(DibRules, WhatTheBlockCannotHoldIsRefused) {
    using qv::bitmaps::SaveVerdict;
    struct Case {
        const char* what;
        BitmapInfoHeader header;
        size_t blockSize;
        SaveVerdict verdict;
    };
    // 40 + 24 = 64 bytes just fit and 63 do not. The two colour counts get a block of 1 MiB, so
    // that its size cannot be the reason: 16384 is one past the last count whose table size fits
    // in 16 bits.
    const Case cases[] = {
        {"fits exactly", Header(24, 3, 2), 64, SaveVerdict::Save},
        {"one byte of bits short", Header(24, 3, 2), 63, SaveVerdict::Refuse},
        {"colour table beyond the block", Header(8, 1, 1), 40 + 1023, SaveVerdict::Refuse},
        {"RLE size beyond the block", Header(8, 10, 10, sys::kBiRle8, 1, 100), 40 + 4 + 99,
         SaveVerdict::Refuse},
        {"RLE size of 4 GiB", Header(8, 10, 10, sys::kBiRle8, 1, 0xFFFFFFFF), 1 << 16,
         SaveVerdict::Refuse},
        {"bit-field masks beyond the block", Header(32, 1, 1, sys::kBiBitfields), 40 + 4 + 11,
         SaveVerdict::Refuse},
        {"colour count above 16383", Header(24, 1, 1, 0, 16384), size_t{1} << 20,
         SaveVerdict::Refuse},
        {"colour count 16383", Header(24, 1, 1, 0, 16383), size_t{1} << 20, SaveVerdict::Save},
        {"negative width", Header(24, -3, 2), 1 << 16, SaveVerdict::Refuse},
        {"most negative height", Header(24, 3, std::numeric_limits<int32_t>::min()), 1 << 16,
         SaveVerdict::Refuse},
        {"huge height", Header(32, 1000, 0x7FFFFFFF), 1 << 16, SaveVerdict::Refuse},
        {"header cut short", Header(24, 1, 1), 39, SaveVerdict::Refuse},
        {"no room for biSize", Header(24, 1, 1), 3, SaveVerdict::Refuse},
        {"another header kind, in a short block",
         {12, 1, 1, 1, 24, 0, 0, 0, 0, 0, 0},
         12,
         SaveVerdict::OtherHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly the block's size, so that a read beyond it shows under the sanitizers.
        Bytes block(c.blockSize);
        std::memcpy(block.data(), &c.header, std::min(c.blockSize, sizeof c.header));
        EXPECT_EQ(qv::bitmaps::PlanSave(block.data(), block.size()).verdict, c.verdict);
    }
}

// ---- SaveDIB ------------------------------------------------------------------------

class SaveDibTest : public ::testing::Test {
protected:
    void SetUp() override { sim::Reset(); }

    // Nothing of a save is left open or locked, and the DIB is still there.
    void ExpectNothingLeft(HGLOBAL dib) {
        // Counts are absolute: each test, or each round of its loop, starts from a Reset, so the
        // one block allowed must be the DIB itself.
        sim::Resources r = sim::Outstanding();
        EXPECT_EQ(r[sim::Resource::OpenFiles], 0);
        EXPECT_EQ(r[sim::Resource::GlobalLocks], 0);
        EXPECT_EQ(r[sim::Resource::GlobalBlocks], dib != nullptr ? 1 : 0);
    }
};

TEST_F(SaveDibTest, SavesTheFileHeaderAndThePackedDib) {
    // The image size of 999 is wrong on purpose: the save has to replace it with two rows of 12
    // bytes, 24.
    HGLOBAL dib = MakeDib(Header(24, 3, 2, 0, 0, 999), 64);
    EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBDone);

    ASSERT_EQ(sim::FileOpenRequests().size(), 1u);
    EXPECT_EQ(sim::FileOpenRequests()[0].name, kFile);
    EXPECT_EQ(sim::FileOpenRequests()[0].desiredAccess, sys::kGenericWrite);
    EXPECT_EQ(sim::FileOpenRequests()[0].creationDisposition, sys::kCreateAlways);
    EXPECT_EQ(HeaderOf(dib).biSizeImage, 24u); // the caller's DIB now holds the image size

    Bytes expected = {'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    // Read after the save, because the save changes biSizeImage and the file holds the changed
    // header.
    Bytes block = BlockBytes(dib);
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(sim::DiskFile(kFile), expected);
    EXPECT_EQ(sim::WriteRequests(), (std::vector<uint32_t>{14, 64}));
    ExpectNothingLeft(dib);
}

TEST_F(SaveDibTest, WritesOnlyWhatTheHeaderDescribes) {
    // 8 bytes of slack after the pixels stay out of the file.
    HGLOBAL dib = MakeDib(Header(8, 4, 2, 0, 3), 40 + 12 + 8 + 8);
    EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBDone);
    auto file = sim::DiskFile(kFile);
    ASSERT_TRUE(file.has_value());
    // 14 + 40 + 12 + 8: the table has 3 entries of 4 bytes, and the pixels are 2 rows of 4.
    ASSERT_EQ(file->size(), 74u);
    EXPECT_EQ(Le32(*file, 10), 66u);
    Bytes block = BlockBytes(dib);
    EXPECT_EQ(Bytes(file->begin() + 14, file->end()), Bytes(block.begin(), block.begin() + 60));
}

TEST_F(SaveDibTest, RleKeepsItsImageSize) {
    HGLOBAL dib = MakeDib(Header(8, 64, 64, sys::kBiRle8, 0, 500), 40 + 1024 + 500);
    EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBDone);
    // Computed from width and height the size would be 64 × 64 = 4096, so 500 shows that the
    // header's own value was kept.
    EXPECT_EQ(HeaderOf(dib).biSizeImage, 500u);
    auto file = sim::DiskFile(kFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->size(), 14u + 40 + 1024 + 500);
    EXPECT_EQ(Le32(*file, 2), 14u + 40 + 1024 + 500);
    EXPECT_EQ(Le32(*file, 10), 1078u);
}

TEST_F(SaveDibTest, TopDownDibIsSavedAsItIs) {
    HGLOBAL dib = MakeDib(Header(24, 3, -2), 64);
    EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBDone);
    auto file = sim::DiskFile(kFile);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->size(), 78u);
    // biHeight lies 8 bytes into the DIB header, which starts at byte 14 of the file. Its sign
    // must survive, as it marks the rows as top-down.
    EXPECT_EQ(static_cast<int32_t>(Le32(*file, 14 + 8)), -2);
    EXPECT_EQ(HeaderOf(dib).biSizeImage, 24u);
}

TEST_F(SaveDibTest, WritesInChunksOf32767) {
    struct Case {
        uint32_t packed;
        std::vector<uint32_t> writes;
    };
    // 32768 is one byte over a chunk and gives a write of 1; 65534 is exactly two chunks and must
    // not add an empty write.
    const Case cases[] = {
        {32767, {14, 32767}},
        {32768, {14, 32767, 1}},
        {65534, {14, 32767, 32767}},
        {65535, {14, 32767, 32767, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packed);
        sim::Reset();
        // RLE8 with one colour: 44 bytes before the bits, whose size the header gives.
        HGLOBAL dib = MakeDib(Header(8, 1, 1, sys::kBiRle8, 1, c.packed - 44), c.packed);
        EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBDone);
        EXPECT_EQ(sim::WriteRequests(), c.writes);
        auto file = sim::DiskFile(kFile);
        ASSERT_TRUE(file.has_value());
        Bytes block = BlockBytes(dib);
        EXPECT_EQ(Bytes(file->begin() + 14, file->end()), block);
    }
}

TEST_F(SaveDibTest, ResultCodesAndWhatIsLeftOfTheFile) {
    const Bytes old = {'o', 'l', 'd'};
    struct Case {
        const char* what;
        std::optional<sim::Op> failOp; // none: no fault
        unsigned failAt;
        bool nullHandle;
        BitmapInfoHeader header;
        size_t blockSize;
        unsigned short result;
        std::optional<Bytes> file; // nullopt: the old file untouched
    };
    // The step that fails decides what is left: the old file survives a null handle and a failed
    // create, while later steps find it already emptied. A header of another kind reports
    // SaveDIBDone although nothing is written.
    const Case cases[] = {
        {"null handle", std::nullopt, 0, true, Header(24, 3, 2), 64, SaveDIBNoDIB, std::nullopt},
        {"cannot create", sim::Op::CreateFileA, 1, false, Header(24, 3, 2), 64, SaveDIBWriteFailed,
         std::nullopt},
        {"cannot lock", sim::Op::GlobalLock, 1, false, Header(24, 3, 2), 64, SaveDIBUnusable,
         Bytes{}},
        {"another header kind",
         std::nullopt,
         0,
         false,
         {12, 3, 2, 1, 24, 0, 0, 0, 0, 0, 0},
         64,
         SaveDIBDone,
         Bytes{}},
        {"header claims more than the block", std::nullopt, 0, false, Header(24, 3, 3), 64,
         SaveDIBUnusable, Bytes{}},
        {"colour count above 16383", std::nullopt, 0, false, Header(8, 1, 1, 0, 20000), 1 << 17,
         SaveDIBUnusable, Bytes{}},
        {"block size unknown", sim::Op::GlobalSize, 1, false, Header(24, 3, 2), 64, SaveDIBUnusable,
         Bytes{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Reset();
        sim::PutDiskFile(kFile, old);
        HGLOBAL dib = c.nullHandle ? nullptr : MakeDib(c.header, c.blockSize);
        Bytes before = dib != nullptr ? BlockBytes(dib) : Bytes{};
        // Set only after the copy above, which would otherwise use up the failing GlobalLock or
        // GlobalSize itself.
        if (c.failOp) {
            sim::FailCall(*c.failOp, c.failAt);
        }
        EXPECT_EQ(SaveDIB(dib, kFile), c.result);
        EXPECT_EQ(sim::DiskFile(kFile), c.file.has_value() ? *c.file : old);
        EXPECT_TRUE(sim::WriteRequests().empty());
        if (dib != nullptr) {
            EXPECT_EQ(BlockBytes(dib), before); // refused: biSizeImage left alone
        }
        ExpectNothingLeft(dib);
    }
}

TEST_F(SaveDibTest, NullHandleTouchesNoFile) {
    EXPECT_EQ(SaveDIB(nullptr, kFile), SaveDIBNoDIB);
    // The disk holds no file beforehand, so one created for a null handle would show up below.
    EXPECT_TRUE(sim::FileOpenRequests().empty());
    EXPECT_FALSE(sim::DiskFile(kFile).has_value());
}

TEST_F(SaveDibTest, FailedWriteStopsAtTheShortChunkAndKeepsWhatWasWritten) {
    // 14 + 65534: the file header, then two chunks; the second one comes up short.
    HGLOBAL dib = MakeDib(Header(8, 1, 1, sys::kBiRle8, 1, 65534 - 44), 65534);
    // Call 1 writes the file header, call 2 the first chunk and call 3 the second.
    sim::FailCall(sim::Op::WriteFile, 3);
    EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBWriteFailed);
    EXPECT_EQ(sim::WriteRequests(), (std::vector<uint32_t>{14, 32767, 32767}));
    auto file = sim::DiskFile(kFile);
    ASSERT_TRUE(file.has_value());
    // The simulated failing write still stores half of its bytes, 32767 / 2 = 16383, which makes
    // 49164 in all; SaveDIB leaves these remains on the disk.
    EXPECT_EQ(file->size(), 14u + 32767 + 32767 / 2);
    ExpectNothingLeft(dib);
}

TEST_F(SaveDibTest, FailedFileHeaderWriteFailsTheSave) {
    HGLOBAL dib = MakeDib(Header(24, 3, 2), 64);
    sim::FailCall(sim::Op::WriteFile, 1);
    EXPECT_EQ(SaveDIB(dib, kFile), SaveDIBWriteFailed);
    EXPECT_EQ(sim::WriteRequests(), (std::vector<uint32_t>{14}));
    // Half of the 14 header bytes. The single write request above shows that the DIB's own bytes
    // were not tried afterwards.
    EXPECT_EQ(sim::DiskFile(kFile)->size(), 7u);
    ExpectNothingLeft(dib);
}

TEST_F(SaveDibTest, EveryFaultGivesItsCodeAndLeavesNothingOpen) {
    // Four writes: the file header and three chunks.
    const BitmapInfoHeader header = Header(8, 300, 300, 0, 16);
    // 40 + 64 + 90000 = 90104 bytes, which go out in chunks of 32767, 32767 and 24570.
    const size_t blockSize = 40 + 64 + 300 * 300;
    const Bytes old = {'o', 'l', 'd'};
    // A save without faults supplies the expected file and the expected block, whose biSizeImage
    // has changed from 0 to 90000.
    HGLOBAL reference = MakeDib(header, blockSize);
    ASSERT_EQ(SaveDIB(reference, kFile), SaveDIBDone);
    const Bytes saved = *sim::DiskFile(kFile);
    const Bytes savedBlock = BlockBytes(reference);

    HGLOBAL dib = nullptr;
    Bytes before;
    unsigned short result = 0xFFFF;
    qvtest::FaultSweep sweep;
    // Each run needs this fresh start: Reset drops the block and the file of the run before, which
    // is why the sweep has no release step, and the old file shows whether a failed create touched
    // it.
    sweep.prepare = [&] {
        sim::Reset();
        dib = MakeDib(header, blockSize);
        before = BlockBytes(dib);
        sim::PutDiskFile(kFile, old);
    };
    sweep.run = [&] { result = SaveDIB(dib, kFile); };
    sweep.check = [&](const qvtest::FaultRun& r) {
        EXPECT_EQ(r.lastError, qvtest::kSeededLastError);
        // A missing file reads as these four bytes, so it cannot pass for an empty file or for the
        // old one.
        const Bytes file = sim::DiskFile(kFile).value_or(Bytes{'n', 'o', 'n', 'e'});
        if (!r.faulted) {
            EXPECT_EQ(result, SaveDIBDone);
            EXPECT_EQ(file, saved);
            EXPECT_EQ(BlockBytes(dib), savedBlock);
        } else if (r.Failed(sim::Op::CreateFileA)) {
            EXPECT_EQ(result, SaveDIBWriteFailed);
            EXPECT_EQ(file, old);
        } else if (r.Failed(sim::Op::GlobalLock) || r.Failed(sim::Op::GlobalSize)) {
            EXPECT_EQ(result, SaveDIBUnusable);
            EXPECT_TRUE(file.empty());
            EXPECT_EQ(BlockBytes(dib), before);
        } else if (r.Failed(sim::Op::WriteFile)) {
            EXPECT_EQ(result, SaveDIBWriteFailed);
            EXPECT_LT(file.size(), saved.size());
            // What is left must be a true beginning of the good file. The min keeps the range
            // valid even when the length check above has failed, since EXPECT_LT does not end the
            // test.
            EXPECT_EQ(file,
                      Bytes(saved.begin(), saved.begin() + std::min(file.size(), saved.size())));
        } else {
            // A fallible call added to SaveDIB ends up here until it gets a branch of its own with
            // its result code and the file it leaves.
            ADD_FAILURE() << "a call SaveDIB is not known to make";
        }
        return sim::Resources{}; // the DIB was there before and stays
    };
    // The sweep returns the number of calls it failed, so a call added to or dropped from SaveDIB
    // changes this count.
    EXPECT_EQ(sweep.Run(), 7u) << "create, lock, size and four writes";
}

TEST(WriteFileInChunks, ReturnsTheCountOrZero) {
    sim::Reset();
    Bytes data(70000, 0x5A);
    sys::FileHandle file = sys::CreateFileA("a", sys::kGenericWrite, sys::kCreateAlways);
    EXPECT_EQ(qv::bitmaps::WriteFileInChunks(file, data.data(), 70000), 70000u);
    // The rest after two full chunks: 70000 - 2 × 32767 = 4466.
    EXPECT_EQ(sim::WriteRequests(), (std::vector<uint32_t>{32767, 32767, 4466}));
    EXPECT_EQ(sim::DiskFile("a"), data);

    // The 2 counts from here, not from the first write of the test: it hits the fifth request in
    // all.
    sim::FailCall(sim::Op::WriteFile, 2);
    EXPECT_EQ(qv::bitmaps::WriteFileInChunks(file, data.data(), 70000), 0u);
    EXPECT_EQ(sim::WriteRequests().size(), 5u);
    // A count of 0 gives 0 as well, so the result alone does not tell an empty write from a failed
    // one.
    EXPECT_EQ(qv::bitmaps::WriteFileInChunks(file, data.data(), 0), 0u);
    sys::CloseHandle(file);
}

TEST(DestroyDib, ReleasesTheBlockAndAlwaysReturnsZero) {
    sim::Reset();
    HGLOBAL dib = MakeDib(Header(24, 3, 2), 64);
    EXPECT_EQ(DestroyDIB(dib), 0);
    // The block count is what shows the release, as the returned 0 is the same for a handle that
    // is no longer a block and for null.
    EXPECT_EQ(sim::Outstanding()[sim::Resource::GlobalBlocks], 0);
    EXPECT_EQ(DestroyDIB(dib), 0); // no longer a block
    EXPECT_EQ(DestroyDIB(nullptr), 0);
}

} // namespace
