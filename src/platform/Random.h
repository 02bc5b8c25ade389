#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Fills `out` from the system's cryptographic source. On failure its contents must not be used.
[[nodiscard]] bool RandomBytes(std::span<uint8_t> out);

}  // namespace platform
