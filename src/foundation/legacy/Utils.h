// Small tools for the bytes and texts of the older protocol.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/Bytes.h"
#include "foundation/Json.h"
#include "foundation/Text.h"

namespace VELKOR::legacy {

void PutUint32(uint32_t value, std::span<uint8_t, 4> bytes, bool littleEndian);
void PutUint16(uint16_t value, std::span<uint8_t, 2> bytes, bool littleEndian);
uint32_t GetUint32(std::span<const uint8_t, 4> bytes, bool littleEndian);
uint16_t GetUint16(std::span<const uint8_t, 2> bytes, bool littleEndian);

// Copies as many as `out` holds.
void CopyBytes(std::span<uint8_t> out, Bytes bytes);
// Two lower-case digits for each byte.
void AppendHex(Bytes bytes, std::string& text);

// Cuts off a last character that lacks some of its bytes. Returns how many bytes followed the last lead byte.
int TrimIncompleteUtf8(std::string& text);

// The older names of Utf8ToAnsi, which zeroes what it does not fill. The text ends at its first NUL.
inline int Utf8TextToAnsi(std::string_view text, std::span<char> out) {
    return Utf8ToAnsi(text.substr(0, text.find('\0')), out);
}
inline int Utf8StringToBuffer(const std::string& text, std::span<char> out) { return Utf8ToAnsi(text, out); }

// As AnsiToUtf8, but may fill `out` to its last byte, and writes no terminator.
int AnsiTextToUtf8(std::string_view text, std::span<char> out);

// Positions; npos when there is no match or nothing to look for.
size_t LastOccurrence(std::string_view text, std::string_view pattern);
// Of "qzvelkor.dll" in a path, which must be longer than that.
size_t FindSiblingLibraryName(std::string_view path);
// Copies what lies between the markers to `out`, if it fits with a terminator, and returns where it began.
size_t ExtractBetween(std::string_view text, std::string_view opening, std::string_view closing,
                      std::span<char> out);

bool IsSuccessText(std::string_view text);
// False when either text is empty.
bool HasPrefix(std::string_view text, std::string_view prefix, bool caseSensitive);
// As strncasecmp.
int ComparePrefix(std::string_view a, std::string_view b, size_t count);
bool AllSet(std::span<const int32_t, 6> flags);

// Decodes a Base64 string into `out` and returns its size. Nothing when there is none or it does not fit.
std::optional<size_t> GetJsonBase64Data(JsonView value, std::span<uint8_t> out);
// False, with the value unchanged, without bytes.
bool SetJsonBase64Data(Json::Value& value, Bytes bytes);

// The text as the library would write it; of an array, its first element. Empty when it does not parse.
std::string NormaliseJsonText(std::string_view text);

}  // namespace VELKOR::legacy
