#pragma once

#include <atomic>
#include <cstdint>

namespace VELKOR {

// Counts 1, 2, ... `last`, 1, ... for any number of threads; within one round no two get the same number.
class SequenceCounter {
public:
    constexpr explicit SequenceCounter(uint32_t last) : last_(last) {}

    uint32_t Next() {
        uint32_t previous = value_.load();
        uint32_t next = 0;
        do {
            next = previous >= last_ ? 1 : previous + 1;
        } while (!value_.compare_exchange_weak(previous, next));
        return next;
    }

private:
    const uint32_t last_;
    std::atomic<uint32_t> value_{0};
};

// Two counters that the whole library shares: up to 0x7FFFF0, and up to 0xFFFFFFFE.
int32_t NextSequenceId();
uint32_t NextLongSequenceId();

}  // namespace VELKOR
