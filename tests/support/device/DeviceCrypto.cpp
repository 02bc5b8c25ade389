/*
 * Computes the digests that the device expects of a user and opens and seals the envelopes of
 * encrypted exchanges. The RSA key is made once per process; its public half goes out as text, the
 * peer wraps an AES key with it, and FromSalt unwraps that key. The resulting EnvelopeCipher then
 * carries both directions through one AES routine, Run. A failed OpenSSL setup call throws through
 * Require, while a salt or content that does not decode gives an empty result that the caller can
 * act on.
 */
#include "support/device/DeviceCrypto.h"

#include <strings.h>

#include <memory>
#include <stdexcept>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

namespace velkor_test {
namespace {

constexpr size_t kAesBlockSize = 16;
constexpr size_t kRsaBits = 1024;

// Free is a template argument of a captureless lambda, so the deleter holds no state and the
// pointer needs no constructor argument for it.
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* object) { Free(object); })>;

const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}
unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

void Require(bool success) {
    if (!success) throw std::runtime_error("the simulated device's call to OpenSSL failed");
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    // High half first and in capitals: 0xAF becomes "AF". The case matters, because LoginDigest
    // and OperatorDigest hash this text again.
    for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

// Empty when `text` is not hexadecimal.
std::string FromHex(const std::string& text) {
    std::string bytes(text.size() / 2, '\0');
    size_t length = 0;
    // An odd number of digits fails as well, and the zero separator means that no character may
    // stand between the bytes.
    return OPENSSL_hexstr2buf_ex(Out(bytes), bytes.size(), &length, text.c_str(), '\0') ? bytes : "";
}

std::string ToBase64(std::string_view bytes) {
    // Four characters for every three bytes begun, plus one for the zero that EVP_EncodeBlock
    // appends: 16 bytes need 24 + 1. The resize then drops that zero.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(bytes), static_cast<int>(bytes.size())));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string bytes(text.size(), '\0');
    const int length = EVP_DecodeBlock(Out(bytes), In(text), static_cast<int>(text.size()));
    if (length <= 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded zero bytes. "QQ==" reports 3; both suffix tests
    // hold, so 1 byte remains.
    bytes.resize(length - text.ends_with("=") - text.ends_with("=="));
    return bytes;
}

std::string Md5(std::string_view bytes) {
    std::string digest(16, '\0');
    Require(EVP_Digest(bytes.data(), bytes.size(), Out(digest), nullptr, EVP_md5(), nullptr));
    return digest;
}

// Adds the 16 digest bytes in pairs and maps each sum to one of 62 characters, which gives 8
// characters. The pair 0xFF, 0xFF sums to 510, and 510 % 62 = 14 selects 'E'. Reading through In
// keeps the bytes unsigned, so the index cannot be negative.
std::string FoldedDigest(std::string_view password) {
    constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const std::string digest = Md5(password);
    std::string text;
    for (size_t i = 0; i < digest.size(); i += 2) {
        text += kLetters[(In(digest)[i] + In(digest)[i + 1]) % kLetters.size()];
    }
    return text;
}

bool Is(const std::string& authority, const char* name) {
    return strcasecmp(authority.empty() ? "Default" : authority.c_str(), name) == 0;
}

EVP_PKEY* DeviceKey() {
    // The static pointer owns the key until the process ends; callers borrow the result and must
    // not free it.
    static const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", kRsaBits));
    Require(key != nullptr);
    return key.get();
}

std::string KeyNumber(const char* name) {
    // Starting from null makes OpenSSL allocate the number, which is then ours to free. BN_bn2bin
    // writes it big-endian without leading zero bytes, so an exponent of 65537 reads "010001".
    BIGNUM* read = nullptr;
    Require(EVP_PKEY_get_bn_param(DeviceKey(), name, &read));
    const Owned<BIGNUM, BN_free> number(read);
    std::string bytes(BN_num_bytes(read), '\0');
    BN_bn2bin(read, Out(bytes));
    return ToHex(bytes);
}

// Empty when `sealed` was not made with the device's key and this padding.
std::string RsaDecrypt(std::string_view sealed, int padding) {
    const Owned<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new(DeviceKey(), nullptr));
    Require(context && EVP_PKEY_decrypt_init(context.get()) > 0 &&
            EVP_PKEY_CTX_set_rsa_padding(context.get(), padding) > 0);
    std::string plain(kRsaBits / 8, '\0');
    // Goes in as the buffer's capacity, the 128 bytes of the modulus, and comes back as the length
    // of the plain text.
    size_t length = plain.size();
    if (EVP_PKEY_decrypt(context.get(), Out(plain), &length, In(sealed), sealed.size()) <= 0) return "";
    return plain.substr(0, length);
}

}  // namespace

// Only the default authority mixes in the challenge: the stored digest, itself a hash of user,
// realm and password, is hashed again between the user and `random`. The other types send their
// stored digest unchanged.
std::string Credentials::LoginDigest(std::string_view random) const {
    if (!Is(authority, "Default")) return StoredDigest();
    return ToHex(Md5(user + ":" + std::string(random) + ":" + StoredDigest()));
}

std::string Credentials::OperatorDigest() const {
    const std::string stored = StoredDigest();
    // An empty digest stays empty, so that an unknown authority does not turn into the
    // valid-looking hash of an empty text.
    return stored.empty() || Is(authority, "Basic") ? stored : ToHex(Md5(stored));
}

std::string Credentials::StoredDigest() const {
    if (Is(authority, "Default")) return ToHex(Md5(user + ":" + realm + ":" + password));
    if (Is(authority, "OldDigest")) return FoldedDigest(password);
    if (Is(authority, "Basic")) return ToBase64(user + ":" + password);
    return "";
}

std::string DevicePublicKeyText() {
    return "N:" + KeyNumber(OSSL_PKEY_PARAM_RSA_N) + ",E:" + KeyNumber(OSSL_PKEY_PARAM_RSA_E);
}

std::optional<EnvelopeCipher> EnvelopeCipher::FromSalt(std::string_view cipherName, const std::string& salt) {
    // The part before the hyphen, such as "ROAE" of "ROAE-256". A name without a hyphen becomes
    // the family whole and then fails the comparison below.
    const std::string family(cipherName.substr(0, cipherName.find('-')));
    std::string key =
        RsaDecrypt(FromHex(salt), family == "ROAE" ? RSA_PKCS1_OAEP_PADDING : RSA_PKCS1_PADDING);
    const bool longKeys = family == "ROAE" || family == "RPAC";
    const bool fits = key.size() == 16 || (longKeys && (key.size() == 24 || key.size() == 32));
    // The name must state the length of the key actually recovered: 32 bytes under "ROAE-128" are
    // refused. An RSA failure leaves an empty key, which does not fit either.
    if (!fits || cipherName != family + "-" + std::to_string(key.size() * 8)) return std::nullopt;
    return EnvelopeCipher(std::move(key), family == "RPAC");
}

std::optional<std::string> EnvelopeCipher::Open(std::string_view content) const {
    const auto blocks = FromBase64(content);
    if (!blocks || blocks->size() % kAesBlockSize != 0) return std::nullopt;
    std::string plain = Run(*blocks, false);
    // For a plain text of zeros alone the search gives npos, and npos + 1 wraps to 0, so
    // everything is erased.
    plain.erase(plain.find_last_not_of('\0') + 1);
    return plain;
}

std::string EnvelopeCipher::Seal(std::string plain) const {
    // Rounds up to whole blocks, as Run adds no padding: 17 bytes grow to 32, while 16 stay 16 and
    // none stay none.
    plain.resize((plain.size() + kAesBlockSize - 1) / kAesBlockSize * kAesBlockSize, '\0');
    return ToBase64(Run(plain, true));
}

// Handles whole blocks only. The key's length and the mode select the cipher, so a chained 32-byte
// key runs "AES-256-CBC". Each call starts again from the same vector; ECB ignores it, but its
// length is checked in both modes.
std::string EnvelopeCipher::Run(std::string_view blocks, bool encrypt) const {
    const std::string name = "AES-" + std::to_string(key_.size() * 8) + (chained_ ? "-CBC" : "-ECB");
    const std::string vector = FromHex(SIMULATED_DEVICE_CBC_VECTOR);
    const Owned<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> context(EVP_CIPHER_CTX_new());
    std::string result(blocks.size() + kAesBlockSize, '\0');
    int length = 0;
    // With padding off, EVP_CipherUpdate delivers every block at once and no final call is needed.
    // With it on, decryption would hold back the last block.
    Require(
        context && vector.size() == kAesBlockSize &&
        EVP_CipherInit(context.get(), EVP_get_cipherbyname(name.c_str()), In(key_), In(vector), encrypt) &&
        EVP_CIPHER_CTX_set_padding(context.get(), 0) &&
        EVP_CipherUpdate(context.get(), Out(result), &length, In(blocks), static_cast<int>(blocks.size())));
    result.resize(length);
    return result;
}

}  // namespace velkor_test
