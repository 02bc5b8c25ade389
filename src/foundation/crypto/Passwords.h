// The forms in which a password travels. The device's login challenge names the scheme.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VELKOR {

enum class AuthorityType { kDefault, kOldDigest, kBasic };

// "Default", "OldDigest" or "Basic", in any case; the empty name counts as "Default".
std::optional<AuthorityType> ParseAuthorityType(std::string_view name);

// Taken byte for byte.
struct PasswordInput {
    std::string_view authorityType;
    std::string_view user;
    std::string_view realm;
    std::string_view password;
};

// These give nothing for an authority type that is not known.

// Answers the login challenge that carried `random`.
std::optional<std::string> MakeLoginAnswer(const PasswordInput& input, std::string_view random);
// Confirms an arming, a bypass or an event.
std::optional<std::string> MakeOperatorConfirmation(const PasswordInput& input);
// What the device keeps for a user that is added or changed.
std::optional<std::string> MakeStoredPassword(const PasswordInput& input);

// The eight letters and digits of the "OldDigest" scheme.
std::string MakePasswordDigest8(std::string_view password);

// Base64 of "user:password".
std::string MakeBasicCredentials(std::string_view user, std::string_view password);

}  // namespace VELKOR
