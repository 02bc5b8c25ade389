// Small text tools. Device texts are UTF-8; "ANSI" texts are the host's, in its code page. Nothing else here
// depends on the locale: only ASCII letters have a case.
#pragma once

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace VELKOR {

// A character that the other side cannot express becomes "?". A UTF-8 host gets the bytes as they are.
std::string Utf8ToAnsiString(std::string_view text);
std::string AnsiToUtf8String(std::string_view text);
std::string WideToAnsiString(std::wstring_view text);

// These write as many whole characters as leave room for the terminator, zero the rest of `out`, and return
// the length written.
int Utf8ToAnsi(std::string_view text, std::span<char> out);
int AnsiToUtf8(std::string_view text, std::span<char> out);

// Copies as many bytes as leave room for the terminator and zeroes the rest of `out`.
void CopyText(std::string_view text, std::span<char> out);

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, ToLowerAscii, ToLowerAscii);
}

constexpr bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// As atoi: the decimal number behind any white space, or 0. One that is too large gives the nearest int.
int LeadingInt(std::string_view text);

enum class HexCase { kLower, kUpper };

// Two digits for each byte.
std::string ToHex(std::span<const uint8_t> bytes, HexCase letters);

// As printf in the "C" locale, whatever locale the host has set: a number reads "1.5" in every text, for a
// device or for the log.
[[gnu::format(printf, 1, 2)]] std::string Format(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatV(const char* format, va_list arguments);

struct SplitText {
    std::string_view head;
    std::string_view rest;
};

// What lies before and after the first separator; without one, all is head. A `maxLength` other than 0 limits
// how much of the text is looked at.
SplitText SplitAtSeparator(std::string_view text, std::string_view separator, size_t maxLength = 0);

// Without the spaces, tabs, CRs and LFs at both ends. `maxLength` is as above.
std::string_view TrimBlanks(std::string_view text, size_t maxLength = 0);

}  // namespace VELKOR
