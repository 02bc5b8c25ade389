#include "RTP/H264BitReader.h"

#include <cstring>

namespace VELKOR::CH264SpsParser {

// Kept out of line: parameter sets and slice heads seldom hold a code of more than 9 bits.
uint32_t BitReader::ReadLongUe(uint32_t window) {
    using exp_golomb::FloorLog2;
    // With up to 15 zeros the whole code, of 31 bits at most, is in the window.
    if (window >> 16) {
        const int top = FloorLog2(window);
        Skip(2 * (31 - top) + 1);
        return (window >> (2 * top - 31)) - 1;
    }
    // Else the window begins with 16 zeros: pass them and find the one in the next window.
    Skip(16);
    const uint32_t next = Window();
    if (next >> 16 == 0) {
        failed_ = true;  // 32 zeros or more
        return 0;
    }
    const int zeros = 16 + 31 - FloorLog2(next);
    static_assert(exp_golomb::kMaxLeadingZeros == 16 + 15);
    Skip(zeros - 16 + 1);
    return (uint32_t{1} << zeros) - 1 + ReadBits(zeros);
}

void BitReader::Refill() {
    if (filled_ < 0) {
        failed_ = true;
        filled_ = 0;
    }
    if (zeroRun_ == 0 && end_ - next_ >= 8 && RefillWhole()) return;
    constexpr uint8_t kEmulationPrevention = 3;
    for (; filled_ <= 56 && next_ != end_; ++next_) {
        if (zeroRun_ >= 2 && *next_ == kEmulationPrevention) {
            zeroRun_ = 0;
            continue;
        }
        zeroRun_ = *next_ == 0 ? zeroRun_ + 1 : 0;
        cache_ |= uint64_t{*next_} << (56 - filled_);
        filled_ += 8;
    }
}

// Where no two of the next eight bytes are zeros side by side, none of them is an emulation-prevention
// byte, and they go in at once. The bits of the byte that does not fit whole go in too, below those filled:
// they are the ones that byte brings when it is filled in.
bool BitReader::RefillWhole() {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
    uint64_t word;
    std::memcpy(&word, next_, sizeof word);
    word = __builtin_bswap64(word);
    const uint64_t zeros = ~(((word & kLow7) + kLow7) | word | kLow7);  // the top bit of each zero byte
    if (zeros & zeros << 8) return false;
    const int bytes = (64 - filled_) / 8;
    cache_ |= word >> filled_;
    next_ += bytes;
    filled_ += 8 * bytes;
    zeroRun_ = next_[-1] == 0;
    return true;
}

}  // namespace VELKOR::CH264SpsParser
