#include "foundation/crypto/RSAEncryptDecrypt.h"

#include <stdexcept>
#include <vector>

#include <cryptopp/rsa.h>

#include "foundation/Bytes.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/crypto/RandomNumberGenerator.h"

namespace VELKOR {
namespace {

class SystemRandom final : public CryptoPP::RandomNumberGenerator {
public:
    void GenerateBlock(CryptoPP::byte* out, size_t size) override {
        if (size > 0 && !VELKOR::RandomNumberGenerator::GenerateBlock({out, size})) {
            throw std::runtime_error("no random bytes");
        }
    }
};

// A number of a key: its hexadecimal digits, whatever lies between them (a device may lay a long number out
// in lines). A key that this makes unusable, such as one with a sign, is refused when it is first used.
CryptoPP::Integer ReadKeyNumber(std::string_view text) {
    return CryptoPP::Integer((std::string(text) + 'h').c_str());
}

// A ciphertext's blocks are cut by their count of digits, so it must hold nothing else.
CryptoPP::Integer ParseHex(std::string_view digits) {
    if (digits.empty() || digits.find_first_not_of(kHexDigits) != digits.npos) {
        throw std::invalid_argument("not a hexadecimal number");
    }
    return ReadKeyNumber(digits);
}

template <class Scheme>
std::string EncryptBlocks(const CryptoPP::RSA::PublicKey& key, std::string_view plain) {
    const typename Scheme::Encryptor encryptor(key);
    const size_t chunkSize = encryptor.FixedMaxPlaintextLength();
    if (chunkSize == 0) throw std::invalid_argument("the modulus is too short");

    SystemRandom random;
    std::vector<uint8_t> block(encryptor.FixedCiphertextLength());
    std::string text;
    for (size_t at = 0; at < plain.size(); at += chunkSize) {
        const Bytes chunk = AsBytes(plain.substr(at, chunkSize));
        encryptor.Encrypt(random, chunk.data(), chunk.size(), block.data());
        text += ToHex(block, HexCase::kUpper);
    }
    return text;
}

template <class Scheme>
std::string DecryptBlocks(const CryptoPP::RSA::PrivateKey& key, std::string_view text) {
    if (key.GetModulus().IsZero()) throw std::logic_error("there is no private key");
    const typename Scheme::Decryptor decryptor(key);
    std::vector<uint8_t> block(decryptor.FixedCiphertextLength());
    std::vector<uint8_t> chunk(block.size());
    const size_t blockDigits = 2 * block.size();
    if (text.size() % blockDigits != 0) throw std::invalid_argument("the ciphertext ends inside a block");

    SystemRandom random;
    std::string plain;
    for (size_t at = 0; at < text.size(); at += blockDigits) {
        ParseHex(text.substr(at, blockDigits)).Encode(block.data(), block.size());
        const auto result = decryptor.Decrypt(random, block.data(), block.size(), chunk.data());
        if (!result.isValidCoding) throw std::invalid_argument("the ciphertext is not valid");
        plain += AsText({chunk.data(), result.messageLength});
    }
    return plain;
}

using Pkcs1V15 = CryptoPP::RSAES<CryptoPP::PKCS1v15>;
using OaepSha1 = CryptoPP::RSAES<CryptoPP::OAEP<CryptoPP::SHA1>>;

}  // namespace

struct CRSAEncryptDecrypt::Keys {
    CryptoPP::RSA::PrivateKey privateKey;
    CryptoPP::RSA::PublicKey publicKey;
};

CRSAEncryptDecrypt::CRSAEncryptDecrypt(unsigned keyBits, RsaPadding padding)
    : keys_(std::make_unique<Keys>()), padding_(padding) {
    SystemRandom random;
    keys_->privateKey.GenerateRandomWithKeySize(random, keyBits);
    keys_->publicKey.AssignFrom(keys_->privateKey);
}

CRSAEncryptDecrypt::CRSAEncryptDecrypt(const RsaPublicKey& key, std::string_view privateExponent,
                                       RsaPadding padding)
    : CRSAEncryptDecrypt(key, padding) {
    keys_->privateKey.Initialize(keys_->publicKey.GetModulus(), keys_->publicKey.GetPublicExponent(),
                                 ReadKeyNumber(privateExponent));
}

CRSAEncryptDecrypt::CRSAEncryptDecrypt(const RsaPublicKey& key, RsaPadding padding)
    : keys_(std::make_unique<Keys>()), padding_(padding) {
    SetPublicKey(key);
}

CRSAEncryptDecrypt::~CRSAEncryptDecrypt() = default;

void CRSAEncryptDecrypt::SetPublicKey(const RsaPublicKey& key) {
    keys_->publicKey.Initialize(ReadKeyNumber(key.modulus), ReadKeyNumber(key.exponent));
}

std::string CRSAEncryptDecrypt::Encrypt(std::string_view plain) const {
    return padding_ == RsaPadding::kPkcs1V15 ? EncryptBlocks<Pkcs1V15>(keys_->publicKey, plain)
                                             : EncryptBlocks<OaepSha1>(keys_->publicKey, plain);
}

std::string CRSAEncryptDecrypt::Decrypt(std::string_view ciphertext) const {
    return padding_ == RsaPadding::kPkcs1V15 ? DecryptBlocks<Pkcs1V15>(keys_->privateKey, ciphertext)
                                             : DecryptBlocks<OaepSha1>(keys_->privateKey, ciphertext);
}

std::optional<std::string> CPublicKeyEncryptor::Encrypt(std::string_view plain) const {
    try {
        return CRSAEncryptDecrypt(key_, padding_).Encrypt(plain);
    } catch (const std::exception& exception) {
        LOG_ERROR("Cannot encrypt under the device's public key: %s", exception.what());
        return std::nullopt;
    }
}

}  // namespace VELKOR
