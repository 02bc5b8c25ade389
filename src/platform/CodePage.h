// The host code page: the character set of the host's locale, where "C" and "POSIX" count as UTF-8.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace platform {

bool HostCodePageIsUtf8();

enum class Recoding { kUtf8ToHost, kHostToUtf8 };

// No character grows more than this in either direction.
inline constexpr size_t kMaxRecodedBytesPerByte = 4;

// Converts as many whole characters as `out` holds and returns the bytes written, adding no terminator.
// What is malformed, or has no form in the other character set, becomes "?".
size_t Recode(Recoding direction, std::string_view text, std::span<char> out);

// The same between two character sets that iconv names.
size_t Recode(const char* from, const char* to, std::string_view text, std::span<char> out);

}  // namespace platform
