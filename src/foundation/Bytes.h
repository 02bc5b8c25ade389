// Views of raw bytes, and the integer encodings of the wire formats.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace VELKOR {

using Bytes = std::span<const uint8_t>;

inline Bytes AsBytes(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }
inline Bytes AsBytes(std::string_view text) { return AsBytes(text.data(), text.size()); }
inline std::string_view AsText(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The caller has checked that sizeof(T) bytes lie at `at`, which needs no alignment.
template <std::unsigned_integral T>
constexpr T LoadLittleEndian(const uint8_t* at) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(T{at[i]} << (8 * i));
    return value;
}

template <std::unsigned_integral T>
constexpr T LoadBigEndian(const uint8_t* at) {
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | at[i]);
    return value;
}

template <std::unsigned_integral T>
constexpr void StoreLittleEndian(uint8_t* at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

template <std::unsigned_integral T>
constexpr void StoreBigEndian(uint8_t* at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i) at[sizeof(T) - 1 - i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace VELKOR
