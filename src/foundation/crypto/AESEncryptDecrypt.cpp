#include "foundation/crypto/AESEncryptDecrypt.h"

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include "foundation/Bytes.h"
#include "foundation/Log.h"
#include "foundation/Text.h"
#include "foundation/crypto/Digests.h"

namespace VELKOR {

// From cmake/CipherVectors.cmake.
const std::array<uint8_t, 16> kAesCbcVector{VELKOR_AES_CBC_IV};
const std::array<uint8_t, 16> kAesOfbVector{VELKOR_AES_OFB_IV};

namespace {

using Ecb = CryptoPP::ECB_Mode<CryptoPP::AES>;
using Cbc = CryptoPP::CBC_Mode<CryptoPP::AES>;
using Ofb = CryptoPP::OFB_Mode<CryptoPP::AES>;

template <class Work>
std::optional<std::string> Attempt(Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        LOG_ERROR("Failed to new memory");
    } catch (const CryptoPP::Exception&) {
        // A key of the wrong length or a damaged ciphertext; the callers say which step failed.
    }
    return std::nullopt;
}

std::string Filter(CryptoPP::StreamTransformation&& cipher, AesPadding padding, std::string_view input) {
    using Scheme = CryptoPP::BlockPaddingSchemeDef;
    std::string output;
    CryptoPP::StreamTransformationFilter filter(
        cipher, new CryptoPP::StringSink(output),  // the filter owns the sink
        padding == AesPadding::kPkcs7 ? Scheme::PKCS_PADDING : Scheme::ZEROS_PADDING);
    filter.PutMessageEnd(AsBytes(input).data(), input.size());
    return output;
}

template <class EcbCipher, class CbcCipher, class OfbCipher>
std::optional<std::string> Transform(Bytes key, AesMode mode, AesPadding padding, std::string_view input) {
    return Attempt([&] {
        switch (mode) {
            case AesMode::kCbc:
                return Filter(CbcCipher(key.data(), key.size(), kAesCbcVector.data()), padding, input);
            case AesMode::kOfb:
                return Filter(OfbCipher(key.data(), key.size(), kAesOfbVector.data()), padding, input);
            default: return Filter(EcbCipher(key.data(), key.size()), padding, input);
        }
    });
}

}  // namespace

std::optional<std::string> CAESEncryptDecrypt::Encrypt(std::string_view plain) const {
    return Transform<Ecb::Encryption, Cbc::Encryption, Ofb::Encryption>(AsBytes(key_), mode_, padding_,
                                                                        plain);
}

std::optional<std::string> CAESEncryptDecrypt::Decrypt(std::string_view ciphertext) const {
    return Transform<Ecb::Decryption, Cbc::Decryption, Ofb::Decryption>(AsBytes(key_), mode_, padding_,
                                                                        ciphertext);
}

std::optional<std::string> CAESEncryptDecrypt::EncodeBase64(std::string_view bytes) {
    return Attempt([&] { return Base64Encode(bytes); });
}

std::optional<std::string> CAESEncryptDecrypt::DecodeBase64(std::string_view text) {
    return Attempt([&] { return Base64DecodeSkippingNoise(text); });
}

std::string CAESEncryptDecrypt::GetCipherName() const {
    const char* family = CCipherCapsParser::UseRoae(flags_)   ? "ROAE"
                         : CCipherCapsParser::UseRpac(flags_) ? "RPAC"
                                                              : "AES";
    return Format("%s-%zu", family, 8 * key_.size());
}

std::optional<EncryptedParts> CAESEncryptDecrypt::EncryptAndWrap(std::string_view plain,
                                                                 const RsaPublicKey& deviceKey) {
    if (deviceKey.modulus.empty() || deviceKey.exponent.empty()) return std::nullopt;
    mode_ = SelectAesMode(flags_);

    const auto ciphertext = Encrypt(plain);
    if (!ciphertext) {
        LOG_ERROR("Encrypt fail");
        return std::nullopt;
    }
    auto content = EncodeBase64(*ciphertext);
    if (!content) {
        LOG_ERROR("Encode fail");
        return std::nullopt;
    }

    if (salt_.empty())
        salt_ = CPublicKeyEncryptor(deviceKey, SelectRsaPadding(flags_)).Encrypt(key_).value_or("");
    if (salt_.empty()) return std::nullopt;
    return EncryptedParts{salt_, GetCipherName(), std::move(*content)};
}

std::optional<std::string> CAESEncryptDecrypt::UnwrapAndDecrypt(std::string_view content) const {
    if (content.empty()) {
        LOG_ERROR("Data to decrypt is empty");
        return std::nullopt;
    }
    const auto ciphertext = DecodeBase64(content);
    if (!ciphertext || ciphertext->empty()) {
        LOG_ERROR("Decode fail");
        return std::nullopt;
    }
    auto plain = Decrypt(*ciphertext);
    if (!plain) LOG_ERROR("Decrypt fail");
    return plain;
}

std::optional<std::string> DecryptContent(std::string_view content, std::string key, CipherFlags flags) {
    CAESEncryptDecrypt cipher(SelectAesMode(flags));
    cipher.SetKey(std::move(key));
    return cipher.UnwrapAndDecrypt(content);
}

}  // namespace VELKOR
