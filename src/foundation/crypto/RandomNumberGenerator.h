#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace VELKOR {

// Bytes fit for keys.
class RandomNumberGenerator {
public:
    // False, and logged, for an empty buffer and when the system has none to give.
    [[nodiscard]] static bool GenerateBlock(std::span<uint8_t> out);
};

// Empty when they cannot be had.
std::string MakeRandomBytes(size_t count);

}  // namespace VELKOR
