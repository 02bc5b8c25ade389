#include "foundation/Text.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace VELKOR {
namespace {

using platform::Recoding;

constexpr size_t kMaxUtf8Continuations = 3;

bool NeedsRecoding(std::string_view text) {
    return !platform::HostCodePageIsUtf8() && std::ranges::any_of(text, [](char c) { return c & 0x80; });
}

// The longest start of a UTF-8 text that has at most `limit` bytes and splits no character.
std::string_view WholeCharacters(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    for (size_t back = 0; back <= std::min(limit, kMaxUtf8Continuations); ++back) {
        if ((text[limit - back] & 0xC0) != 0x80) return text.substr(0, limit - back);
    }
    return text.substr(0, limit);  // not UTF-8 after all
}

int RecodeInto(Recoding direction, std::string_view text, std::span<char> out) {
    if (out.empty()) return 0;
    const std::span<char> room = out.first(out.size() - 1);
    const size_t length = NeedsRecoding(text)
                              ? platform::Recode(direction, text, room)
                              : WholeCharacters(text, room.size()).copy(room.data(), room.size());
    std::ranges::fill(out.subspan(length), '\0');
    return static_cast<int>(length);
}

std::string Recoded(Recoding direction, std::string_view text) {
    if (!NeedsRecoding(text)) return std::string(text);
    std::string result(text.size() * platform::kMaxRecodedBytesPerByte, '\0');
    result.resize(platform::Recode(direction, text, result));
    return result;
}

void AppendUtf8(char32_t c, std::string& text) {
    const bool isSurrogate = c >= 0xD800 && c <= 0xDFFF;
    if (isSurrogate || c > 0x10FFFF) c = '?';
    constexpr char32_t kLeadMarks[] = {0x00, 0xC0, 0xE0, 0xF0};
    int continuations = (c >= 0x80) + (c >= 0x800) + (c >= 0x10000);
    text += static_cast<char>(kLeadMarks[continuations] | c >> 6 * continuations);
    while (continuations-- > 0) text += static_cast<char>(0x80 | (c >> 6 * continuations & 0x3F));
}

std::string_view Limited(std::string_view text, size_t maxLength) {
    return maxLength == 0 ? text : text.substr(0, maxLength);
}

}  // namespace

std::string Utf8ToAnsiString(std::string_view text) { return Recoded(Recoding::kUtf8ToHost, text); }

std::string AnsiToUtf8String(std::string_view text) { return Recoded(Recoding::kHostToUtf8, text); }

std::string WideToAnsiString(std::wstring_view text) {
    std::string utf8;
    for (wchar_t c : text) AppendUtf8(static_cast<char32_t>(c), utf8);
    return Utf8ToAnsiString(utf8);
}

int Utf8ToAnsi(std::string_view text, std::span<char> out) {
    return RecodeInto(Recoding::kUtf8ToHost, text, out);
}

int AnsiToUtf8(std::string_view text, std::span<char> out) {
    return RecodeInto(Recoding::kHostToUtf8, text, out);
}

void CopyText(std::string_view text, std::span<char> out) {
    if (out.empty()) return;
    std::ranges::fill(out.subspan(text.copy(out.data(), out.size() - 1)), '\0');
}

int LeadingInt(std::string_view text) {
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::string ToHex(std::span<const uint8_t> bytes, HexCase letters) {
    const char* digits = letters == HexCase::kUpper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (uint8_t byte : bytes) text += {digits[byte >> 4], digits[byte & 0xF]};
    return text;
}

std::string Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatV(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatV(const char* format, va_list arguments) {
    const platform::ClassicLocaleScope classic;
    char shortText[256];
    va_list firstTry;
    va_copy(firstTry, arguments);
    const auto length =
        static_cast<size_t>(std::max(0, vsnprintf(shortText, sizeof shortText, format, firstTry)));
    va_end(firstTry);
    if (length < sizeof shortText) return {shortText, length};

    std::string text(length, '\0');
    vsnprintf(text.data(), length + 1, format, arguments);
    return text;
}

SplitText SplitAtSeparator(std::string_view text, std::string_view separator, size_t maxLength) {
    text = Limited(text, maxLength);
    const size_t at = separator.empty() ? text.npos : text.find(separator);
    if (at == text.npos) return {text, text.substr(text.size())};
    return {text.substr(0, at), text.substr(at + separator.size())};
}

std::string_view TrimBlanks(std::string_view text, size_t maxLength) {
    constexpr std::string_view kBlanks = " \t\r\n";
    text = Limited(text, maxLength);
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

}  // namespace VELKOR
