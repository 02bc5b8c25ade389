// MD5 and Base64. Texts are taken byte for byte; the std::string results hold bytes, NULs included.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VELKOR {

// An MD5 that is fed in pieces. Asking for the digest finishes it: the same digest is then given until more
// bytes are fed, which start a new one.
class CMd5 {
public:
    using Digest = std::array<uint8_t, 16>;

    CMd5();
    ~CMd5();

    void Reset();
    void Update(std::string_view bytes);
    Digest GetDigest();
    std::string GetHexDigest();  // in lower case

private:
    struct Hash;

    std::unique_ptr<Hash> hash_;
    std::optional<Digest> finished_;
};

std::string Md5HexUpper(std::string_view bytes);
std::string Md5HexLower(std::string_view bytes);
// Nothing when the file cannot be read to its end.
std::optional<std::string> Md5FileHexUpper(const std::string& path);

// The standard alphabet, padded, without line breaks.
std::string Base64Encode(std::string_view bytes);
// Decodes up to the first character outside the alphabet.
std::string Base64Decode(std::string_view text);
// Decodes the whole text, passing over the characters outside the alphabet.
std::string Base64DecodeSkippingNoise(std::string_view text);

// The room that a C buffer needs for the result and a terminator.
constexpr size_t Base64EncodeLength(size_t size) { return (size + 2) / 3 * 4 + 1; }
size_t Base64DecodeLength(std::string_view text);

}  // namespace VELKOR
