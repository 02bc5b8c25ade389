// The bit reader under the H.264 header reads. It keeps the next bits of a NAL unit, without its
// emulation-prevention bytes, in a cache whose top 32 bits are the window that every read looks at. Past the
// end it gives zeros and remembers the failure, so a caller checks once, after its last read.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/Bytes.h"

namespace VELKOR::CH264SpsParser {

// An Exp-Golomb code is z zeros, a one and z more bits: 2z + 1 bits, whose value is the z + 1 bits from the
// one on, less one. A signed code maps the values 1, 2, 3, 4 ... to 1, -1, 2, -2 ...
namespace exp_golomb {

// floor(log2(k)) for k from 1 to 127, and -1 for 0: a byte b > 0 has floor(log2(b)) = table[b / 2] + 1.
inline constexpr auto kFloorLog2 = [] {
    std::array<int8_t, 128> table{};
    table[0] = -1;
    for (size_t k = 1; k < table.size(); ++k) table[k] = static_cast<int8_t>(table[k / 2] + 1);
    return table;
}();

// `value` is not 0.
constexpr int FloorLog2(uint32_t value) {
    int base = 0;
    if (value >> 16) {
        value >>= 16;
        base = 16;
    }
    if (value >> 8) {
        value >>= 8;
        base += 8;
    }
    return base + kFloorLog2[value >> 1] + 1;
}

constexpr int64_t SignedValue(uint32_t code) {
    const int64_t k = code;
    return k % 2 ? (k + 1) / 2 : -k / 2;
}

// Codes of up to 9 bits (4 zeros) are read from tables: their lengths by the top 5 bits of the window, 0
// where those are all zeros; their values by its top 9 bits when the top bit is 0 (a top bit of 1 is the
// one-bit code for 0).
inline constexpr int kShortCodeBits = 9;
inline constexpr int kLengthIndexBits = 5;

inline constexpr auto kShortLengths = [] {
    std::array<uint8_t, size_t{1} << kLengthIndexBits> table{};
    for (size_t top = 1; top < table.size(); ++top) {
        const int zeros = kLengthIndexBits - 1 - FloorLog2(static_cast<uint32_t>(top));
        table[top] = static_cast<uint8_t>(2 * zeros + 1);
    }
    return table;
}();

inline constexpr auto kShortUe = [] {
    std::array<uint8_t, size_t{1} << (kShortCodeBits - 1)> table{};
    // Below 16 the index begins with 5 zeros, which is a longer code.
    for (size_t top = size_t{1} << (kLengthIndexBits - 1); top < table.size(); ++top) {
        const int zeros = kShortCodeBits - 1 - FloorLog2(static_cast<uint32_t>(top));
        table[top] = static_cast<uint8_t>((top >> (kShortCodeBits - (2 * zeros + 1))) - 1);
    }
    return table;
}();

inline constexpr auto kShortSe = [] {
    std::array<int8_t, kShortUe.size()> table{};
    for (size_t top = 0; top < table.size(); ++top)
        table[top] = static_cast<int8_t>(SignedValue(kShortUe[top]));
    return table;
}();

// The largest value, 2^32 - 2, has 31 zeros; a code with more is refused.
inline constexpr int kMaxLeadingZeros = 31;

}  // namespace exp_golomb

class BitReader {
public:
    explicit BitReader(Bytes bytes) : next_(bytes.data()), end_(bytes.data() + bytes.size()) { Refill(); }

    bool Failed() const { return failed_; }

    bool ReadBit() { return Take(1); }

    // Any count; of a value of more than 32 bits the last 32 are kept.
    uint32_t ReadBits(int count) {
        constexpr int kMaxTake = 24;
        uint32_t value = 0;
        for (; count > 0; count -= kMaxTake) {
            const int take = std::min(count, kMaxTake);
            value = value << take | Take(take);
        }
        return value;
    }

    uint32_t ReadUe() {
        return ReadCode(exp_golomb::kShortUe, [](uint32_t value) { return value; });
    }

    int64_t ReadSe() { return ReadCode(exp_golomb::kShortSe, exp_golomb::SignedValue); }

    void SkipCodes(uint32_t count) {
        while (count-- > 0) ReadUe();
    }

private:
    uint32_t Window() const { return static_cast<uint32_t>(cache_ >> 32); }

    // 1 to 32 bits.
    uint32_t Take(int count) {
        const uint32_t bits = Window() >> (32 - count);
        Skip(count);
        return bits;
    }

    // Up to 32 bits.
    void Skip(int count) {
        cache_ <<= count;
        filled_ -= count;
        if (filled_ < 32) Refill();
    }

    template <typename Values, typename FromLong>
    auto ReadCode(const Values& shortValues, FromLong fromLong) -> decltype(fromLong(0u)) {
        using namespace exp_golomb;
        const uint32_t window = Window();
        if (window >> 31) {
            Skip(1);
            return 0;
        }
        if (const int length = kShortLengths[window >> (32 - kLengthIndexBits)]) {
            Skip(length);
            return shortValues[window >> (32 - kShortCodeBits)];
        }
        return fromLong(ReadLongUe(window));
    }

    // A code of 5 zeros or more, at the head of the window.
    uint32_t ReadLongUe(uint32_t window);

    // Fills the cache to more than 56 bits, or with all that is left. Bits taken past the end fail the read.
    void Refill();
    bool RefillWhole();

    // The cache holds at least 32 bits of the NAL unit while it has that many left, so the window is whole.
    // Below those, it holds zeros or the first bits of the byte at `next_`.
    const uint8_t* next_;  // the first byte not in the cache
    const uint8_t* end_;
    uint64_t cache_ = 0;
    int filled_ = 0;   // the bits of the cache that came from the NAL unit; below 0 when more were taken
    int zeroRun_ = 0;  // zero bytes just before `next_`
    bool failed_ = false;
};

}  // namespace VELKOR::CH264SpsParser
