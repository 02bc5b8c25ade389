// RSA for short messages such as session keys. Big numbers and ciphertexts are hexadecimal texts.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace VELKOR {

enum class RsaPadding { kPkcs1V15 = 0, kOaepSha1 = 1 };

struct RsaPublicKey {
    std::string modulus;
    std::string exponent;
};

// A message longer than one block takes is cut into several, whose ciphertexts follow each other. Every
// operation throws a std::exception for a key or a ciphertext that is not valid.
class CRSAEncryptDecrypt {
public:
    // Generates a key pair, which is slow.
    CRSAEncryptDecrypt(unsigned keyBits, RsaPadding padding);
    CRSAEncryptDecrypt(const RsaPublicKey& key, std::string_view privateExponent, RsaPadding padding);
    // Can only encrypt.
    CRSAEncryptDecrypt(const RsaPublicKey& key, RsaPadding padding);
    ~CRSAEncryptDecrypt();

    // Leaves the private key as it is.
    void SetPublicKey(const RsaPublicKey& key);

    std::string Encrypt(std::string_view plain) const;  // in upper case
    std::string Decrypt(std::string_view ciphertext) const;

private:
    struct Keys;

    std::unique_ptr<Keys> keys_;
    RsaPadding padding_;
};

// Encrypts under a device's key, which may be anything.
class CPublicKeyEncryptor {
public:
    CPublicKeyEncryptor() = default;
    CPublicKeyEncryptor(RsaPublicKey key, RsaPadding padding) : key_(std::move(key)), padding_(padding) {}

    // Nothing when the key is not valid.
    std::optional<std::string> Encrypt(std::string_view plain) const;

private:
    RsaPublicKey key_;
    RsaPadding padding_ = RsaPadding::kPkcs1V15;
};

}  // namespace VELKOR
