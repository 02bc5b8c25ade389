#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/crypto/CipherCaps.h"

namespace VELKOR {

// The three members of a secure-transmission envelope.
struct EncryptedParts {
    std::string salt;     // the AES key under the device's RSA key
    std::string cipher;   // such as "RPAC-256"
    std::string content;  // Base64
};

// The cipher of one request and its reply. Keys, plain texts and ciphertexts are bytes. Every operation gives
// nothing on failure.
class CAESEncryptDecrypt {
public:
    CAESEncryptDecrypt() = default;
    explicit CAESEncryptDecrypt(CipherFlags flags) : flags_(flags) {}
    // OFB needs no padding: it ignores kZeros and fails with kPkcs7.
    explicit CAESEncryptDecrypt(AesMode mode, AesPadding padding = AesPadding::kZeros)
        : mode_(mode), padding_(padding) {}

    void SetKey(std::string key) { key_ = std::move(key); }  // 16, 24 or 32 bytes
    void SetSalt(std::string salt) { salt_ = std::move(salt); }
    void SetMode(AesMode mode) { mode_ = mode; }
    void SetCipherFlags(CipherFlags flags) { flags_ = flags; }
    const std::string& GetKey() const { return key_; }
    const std::string& GetSalt() const { return salt_; }
    std::string GetCipherName() const;

    std::optional<std::string> Encrypt(std::string_view plain) const;
    // Zero padding is not removed: up to 15 NULs follow the text.
    std::optional<std::string> Decrypt(std::string_view ciphertext) const;

    static std::optional<std::string> EncodeBase64(std::string_view bytes);
    // Passes over the characters outside the alphabet.
    static std::optional<std::string> DecodeBase64(std::string_view text);

    // Sets the mode from the cipher flags. Makes the salt unless one is set; the caller keeps it for the
    // session's later requests.
    std::optional<EncryptedParts> EncryptAndWrap(std::string_view plain, const RsaPublicKey& deviceKey);
    // Reads the content of the reply to what this object wrapped.
    std::optional<std::string> UnwrapAndDecrypt(std::string_view content) const;

private:
    std::string key_;
    std::string salt_;
    AesMode mode_ = AesMode::kEcb;
    AesPadding padding_ = AesPadding::kZeros;
    CipherFlags flags_ = 0;
};

// UnwrapAndDecrypt without the object that wrapped the request.
std::optional<std::string> DecryptContent(std::string_view content, std::string key, CipherFlags flags);

// The fixed initialisation vectors that the build shares with the devices.
extern const std::array<uint8_t, 16> kAesCbcVector;
extern const std::array<uint8_t, 16> kAesOfbVector;

}  // namespace VELKOR
