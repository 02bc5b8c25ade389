#include "foundation/crypto/Passwords.h"

#include "foundation/Text.h"
#include "foundation/crypto/Digests.h"

namespace VELKOR {
namespace {

std::string JoinWithColons(std::string_view first, auto... others) {
    std::string text(first);
    (text.append(":").append(others), ...);
    return text;
}

}  // namespace

std::optional<AuthorityType> ParseAuthorityType(std::string_view name) {
    if (name.empty() || EqualsIgnoreCase(name, "Default")) return AuthorityType::kDefault;
    if (EqualsIgnoreCase(name, "OldDigest")) return AuthorityType::kOldDigest;
    if (EqualsIgnoreCase(name, "Basic")) return AuthorityType::kBasic;
    return std::nullopt;
}

std::optional<std::string> MakeStoredPassword(const PasswordInput& input) {
    const auto type = ParseAuthorityType(input.authorityType);
    if (!type) return std::nullopt;
    if (type == AuthorityType::kBasic) return MakeBasicCredentials(input.user, input.password);
    if (type == AuthorityType::kOldDigest) return MakePasswordDigest8(input.password);
    return Md5HexUpper(JoinWithColons(input.user, input.realm, input.password));
}

std::optional<std::string> MakeLoginAnswer(const PasswordInput& input, std::string_view random) {
    auto stored = MakeStoredPassword(input);
    if (ParseAuthorityType(input.authorityType) != AuthorityType::kDefault) return stored;
    return Md5HexUpper(JoinWithColons(input.user, random, *stored));
}

std::optional<std::string> MakeOperatorConfirmation(const PasswordInput& input) {
    auto stored = MakeStoredPassword(input);
    if (!stored || ParseAuthorityType(input.authorityType) == AuthorityType::kBasic) return stored;
    return Md5HexUpper(*stored);
}

std::string MakePasswordDigest8(std::string_view password) {
    constexpr std::string_view kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    CMd5 md5;
    md5.Update(password);
    const CMd5::Digest digest = md5.GetDigest();

    std::string text;
    for (size_t i = 0; i < digest.size(); i += 2) {
        text += kAlphabet[(size_t{digest[i]} + digest[i + 1]) % kAlphabet.size()];
    }
    return text;
}

std::string MakeBasicCredentials(std::string_view user, std::string_view password) {
    return Base64Encode(JoinWithColons(user, password));
}

}  // namespace VELKOR
