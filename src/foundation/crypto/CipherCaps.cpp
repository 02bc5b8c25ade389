#include "foundation/crypto/CipherCaps.h"

#include <algorithm>

#include "foundation/StrParse.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

// The value of "label:value".
std::optional<std::string> LabelledValue(std::string_view text) {
    CStrParse halves(text, ":");
    if (halves.GetCount() != 2) return std::nullopt;
    return std::string(halves.GetToken(1));
}

}  // namespace

CipherFlags CCipherCapsParser::ParseCipherList(std::span<const std::string> names) {
    CipherFlags flags = 0;
    for (const std::string& name : names.first(std::min(names.size(), PublicKeyInfo::kMaxCiphers))) {
        if (EqualsIgnoreCase(name, "ROAE")) flags |= kCipherRoae;
        if (EqualsIgnoreCase(name, "RPAC")) flags |= kCipherRpac;
        if (EqualsIgnoreCase(name, "AES")) flags |= kCipherAes;
    }
    return flags;
}

PaddingFlags CCipherCapsParser::ParsePaddingList(std::span<const std::string> names) {
    PaddingFlags flags = 0;
    for (const std::string& name : names.first(std::min(names.size(), PublicKeyInfo::kMaxPaddings))) {
        if (name == "PKCS7") flags |= kPaddingPkcs7;
        if (name == "ZERO") flags |= kPaddingZero;
    }
    return flags;
}

std::optional<CipherCaps> CCipherCapsParser::ParsePublicKeyInfo(const PublicKeyInfo& info) {
    CStrParse numbers(info.publicKey, ",");
    if (numbers.GetCount() != 2) return std::nullopt;
    auto modulus = LabelledValue(numbers.GetToken(0));
    auto exponent = LabelledValue(numbers.GetToken(1));
    if (!modulus || !exponent) return std::nullopt;
    return CipherCaps{{std::move(*modulus), std::move(*exponent)}, ParseCipherList(info.ciphers)};
}

std::optional<CipherCaps> CCipherCapsParser::ParseEncryptInfo(const PublicKeyInfo& info) {
    auto caps = ParsePublicKeyInfo(info);
    if (caps) caps->paddings = ParsePaddingList(info.paddings);
    return caps;
}

AesMode SelectAesMode(CipherFlags flags) {
    return CCipherCapsParser::UseRpac(flags) ? AesMode::kCbc : AesMode::kEcb;
}

RsaPadding SelectRsaPadding(CipherFlags flags) {
    return CCipherCapsParser::UseRoae(flags) ? RsaPadding::kOaepSha1 : RsaPadding::kPkcs1V15;
}

size_t SelectAesKeyLength(CipherFlags flags, KeyLengthSetting setting) {
    if (!(flags & (kCipherRoae | kCipherRpac))) return 16;
    switch (setting) {
        case KeyLengthSetting::k192: return 24;
        case KeyLengthSetting::k256: return 32;
        default: return 16;
    }
}

std::string MakeAesKey(std::string_view sessionKey, CipherFlags flags, KeyLengthSetting setting) {
    return std::string(sessionKey.substr(0, SelectAesKeyLength(flags, setting)));
}

AesPadding SelectPadding(PaddingFlags flags) {
    return flags & kPaddingPkcs7 ? AesPadding::kPkcs7 : AesPadding::kZeros;
}

AesPadding SelectPaddingForDevice(PaddingFlags flags, int deviceType) {
    constexpr int kZeroPaddingTypes[] = {11, 13, 14, 247};
    return std::ranges::count(kZeroPaddingTypes, deviceType) ? AesPadding::kZeros : SelectPadding(flags);
}

}  // namespace VELKOR
