// What every fuzz target shares: its input read from the front (so that seeds can be
// written by hand), checks that stop the run on the input that broke them, and heap
// blocks of an exact size, whose every access beyond their end AddressSanitizer reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace qvfuzz {

// A property that must hold for every input: on failure it says which and aborts, and
// libFuzzer keeps the input as a crash.
#define QV_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The input, read from its first byte on. Integers are little-endian; reading beyond
// the end gives zeros and empty strings.
class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), left_(size) {}

    bool Empty() const { return left_ == 0; }
    size_t Left() const { return left_; }

    uint8_t Byte() {
        if (left_ == 0) {
            return 0;
        }
        --left_;
        return *data_++;
    }
    uint16_t U16() {
        uint16_t low = Byte();
        return static_cast<uint16_t>(low | Byte() << 8);
    }
    uint32_t U32() {
        uint32_t low = U16();
        return low | uint32_t{U16()} << 16;
    }
    uint64_t U64() {
        uint64_t low = U32();
        return low | uint64_t{U32()} << 32;
    }

    // The bytes before the next end byte (which is consumed), or all that is left.
    std::string Until(uint8_t end) {
        const void* found = left_ != 0 ? std::memchr(data_, end, left_) : nullptr;
        size_t n = found != nullptr
                       ? static_cast<size_t>(static_cast<const uint8_t*>(found) - data_)
                       : left_;
        std::string text(reinterpret_cast<const char*>(data_), n);
        Skip(found != nullptr ? n + 1 : n);
        return text;
    }
    // At most n bytes.
    std::string Take(size_t n) {
        n = n < left_ ? n : left_;
        std::string bytes(reinterpret_cast<const char*>(data_), n);
        Skip(n);
        return bytes;
    }

private:
    void Skip(size_t n) {
        data_ += n;
        left_ -= n;
    }

    const uint8_t* data_;
    size_t left_;
};

// A heap block of exactly size bytes (a block of its own also for size 0), filled with
// fill.
class Block {
public:
    explicit Block(size_t size, uint8_t fill = 0) : bytes_(new uint8_t[size]), size_(size) {
        std::memset(bytes_.get(), fill, size);
    }
    // The text's bytes, with a NUL after them when terminated.
    static Block Of(const std::string& text, bool terminated = true) {
        Block block(text.size() + (terminated ? 1 : 0));
        std::memcpy(block.bytes_.get(), text.data(), text.size());
        return block;
    }

    uint8_t* Bytes() const { return bytes_.get(); }
    char* Chars() const { return reinterpret_cast<char*>(bytes_.get()); }
    size_t Size() const { return size_; }
    std::string Text(size_t from, size_t to) const {
        return std::string(Chars() + from, Chars() + to);
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_;
};

} // namespace qvfuzz
