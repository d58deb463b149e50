// Writes an RGB image as a PNG file: uncompressed (stored) deflate blocks, which every
// PNG reader accepts. For screenshots of tests; no library needed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qvtest {

namespace png_detail {

// Each byte of the stream goes into the low end of the sum, so the polynomial is the bit-reversed
// one and the register shifts right.
inline uint32_t Crc32(const std::vector<uint8_t>& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) {
            // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written: a PNG chunk's CRC covers its type and data but not its
    // length, which in turn counts the data alone.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out, start));
}

} // namespace png_detail

// rgb: height rows, top row first, 3 bytes (red, green, blue) per pixel.
inline bool WritePng(const std::string& path, uint32_t width, uint32_t height,
                     const std::vector<uint8_t>& rgb) {
    using namespace png_detail;
    // The row copies below rely on this size: 2 x 2 pixels need exactly 12 bytes, and another
    // count is refused before a file is created.
    if (rgb.size() != static_cast<size_t>(width) * height * 3) {
        return false;
    }
    std::vector<uint8_t> raw; // each row behind its filter byte (0: none)
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<ptrdiff_t>(y) * width * 3,
                   rgb.begin() + static_cast<ptrdiff_t>(y + 1) * width * 3);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    // The test at == 0 gives an empty image one final block of length 0; at then stays 0, so only
    // the break ends the loop.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        // A stored block's length has 16 bits: 70000 bytes become blocks of 65535 (flag 0) and
        // 4465 (flag 1, the last).
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<ptrdiff_t>(at),
                 raw.begin() + static_cast<ptrdiff_t>(at + n));
        at += n;
        if (n == 0) {
            break;
        }
    }
    // Adler-32 over the uncompressed rows, filter bytes included; it closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);
    Chunk(out, "IDAT", z);
    Chunk(out, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // Closing comes first so that the file is closed after a short write too.
    return std::fclose(f) == 0 && ok;
}

} // namespace qvtest
