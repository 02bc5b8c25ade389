#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The device's digests and ciphers. They use OpenSSL, where the library uses Crypto++.
namespace velkor_test {

// The password texts that a device expects of one user, by authority type ("Default" or empty,
// "OldDigest", "Basic", in any case). Empty for another type.
struct Credentials {
    std::string user = "admin";
    std::string password = "open sesame";
    std::string realm = "Login to SIM0001";
    std::string authority = "Default";

    // In the second "global.login".
    std::string LoginDigest(std::string_view random) const;
    // In arming, bypass and event confirmation.
    std::string OperatorDigest() const;
    // In user management.
    std::string StoredDigest() const;
};

// As "Security.getEncryptInfo" gives it. All devices of a process share one key, made on first use.
std::string DevicePublicKeyText();

// The AES key and mode of one sealed exchange.
class EnvelopeCipher {
public:
    // Recovers the key from `salt`. Empty unless the RSA padding and the key length are those that
    // `cipherName` ("AES-128", "ROAE-256", ...) stands for.
    static std::optional<EnvelopeCipher> FromSalt(std::string_view cipherName, const std::string& salt);

    // Base64 text to plain text, without the zeros that fill the last block.
    std::optional<std::string> Open(std::string_view content) const;
    std::string Seal(std::string plain) const;

private:
    EnvelopeCipher(std::string key, bool chained) : key_(std::move(key)), chained_(chained) {}

    std::string Run(std::string_view blocks, bool encrypt) const;

    std::string key_;
    bool chained_;
};

}  // namespace velkor_test
