// What a device offers for secure transmission, and what the library chooses from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/crypto/RSAEncryptDecrypt.h"

namespace VELKOR {

using CipherFlags = int32_t;
inline constexpr CipherFlags kCipherAes = 1;
inline constexpr CipherFlags kCipherRpac = 2;
inline constexpr CipherFlags kCipherRoae = 4;

using PaddingFlags = int32_t;
inline constexpr PaddingFlags kPaddingZero = 1;
inline constexpr PaddingFlags kPaddingPkcs7 = 2;

enum class AesMode { kEcb = 0, kCbc = 1, kOfb = 2 };
enum class AesPadding { kZeros = 1, kPkcs7 = 2 };

// The host's choice, for the devices that leave one.
enum class KeyLengthSetting { k128 = 0, k192 = 1, k256 = 2 };

// The random bytes of a session, of which its AES key is the start.
inline constexpr size_t kSessionKeySize = 32;

// The device's answer to "Security.getEncryptInfo".
struct PublicKeyInfo {
    static constexpr size_t kMaxCiphers = 10;
    static constexpr size_t kMaxPaddings = 5;

    std::string algorithm;
    std::string publicKey;  // "N:<modulus>,E:<exponent>"; the labels may be anything
    std::vector<std::string> ciphers;
    std::vector<std::string> paddings;
};

struct CipherCaps {
    RsaPublicKey key;
    CipherFlags ciphers = 0;
    PaddingFlags paddings = 0;
};

class CCipherCapsParser {
public:
    static CipherFlags ParseCipherList(std::span<const std::string> names);
    static PaddingFlags ParsePaddingList(std::span<const std::string> names);

    // Nothing when the public key is not of the expected form. Only the second reads the paddings.
    static std::optional<CipherCaps> ParsePublicKeyInfo(const PublicKeyInfo& info);
    static std::optional<CipherCaps> ParseEncryptInfo(const PublicKeyInfo& info);

    // ROAE is preferred to RPAC, and RPAC to plain AES.
    static bool UseRoae(CipherFlags flags) { return flags & kCipherRoae; }
    static bool UseRpac(CipherFlags flags) { return !UseRoae(flags) && (flags & kCipherRpac); }
};

AesMode SelectAesMode(CipherFlags flags);
RsaPadding SelectRsaPadding(CipherFlags flags);
size_t SelectAesKeyLength(CipherFlags flags, KeyLengthSetting setting);
std::string MakeAesKey(std::string_view sessionKey, CipherFlags flags, KeyLengthSetting setting);

AesPadding SelectPadding(PaddingFlags flags);
AesPadding SelectPaddingForDevice(PaddingFlags flags, int deviceType);

}  // namespace VELKOR
