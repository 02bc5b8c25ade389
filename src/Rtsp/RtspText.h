// Reading the texts of RTSP and SDP: every search folds ASCII letters only, and every number is checked.
#pragma once

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "foundation/Text.h"

namespace VELKOR::rtsp {

inline constexpr size_t npos = std::string_view::npos;

inline size_t FindNoCase(std::string_view text, std::string_view needle, size_t from = 0) {
    if (needle.empty() || from > text.size()) return npos;
    for (size_t at = from; text.size() - at >= needle.size(); ++at) {
        if (EqualsIgnoreCase(text.substr(at, needle.size()), needle)) return at;
    }
    return npos;
}

inline bool ContainsNoCase(std::string_view text, std::string_view needle) {
    return FindNoCase(text, needle) != npos;
}

// The text from `from` up to the first of `stops`, or to the end.
inline std::string_view UpTo(std::string_view text, size_t from, std::string_view stops) {
    if (from >= text.size()) return {};
    const std::string_view rest = text.substr(from);
    return rest.substr(0, rest.find_first_of(stops));
}

inline std::string_view LineAt(std::string_view text, size_t from) { return UpTo(text, from, "\r\n"); }

inline std::string_view SkipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// A decimal number at the start of `text` that fits T; `used` is how many characters it took. A sign, an
// overflow or no digit at all give nothing.
template <class T>
std::optional<T> ReadNumber(std::string_view text, size_t* used = nullptr, int base = 10) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || (std::numeric_limits<T>::is_signed == false && text.starts_with('-'))) {
        return std::nullopt;
    }
    if (used) *used = static_cast<size_t>(end - text.data());
    return value;
}

// The number after a header's name, past its colon and blanks.
template <class T>
std::optional<T> ReadHeaderNumber(std::string_view text, size_t nameEnd) {
    std::string_view rest = text.substr(std::min(nameEnd, text.size()));
    while (!rest.empty() && (rest.front() == ':' || rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    return ReadNumber<T>(rest);
}

}  // namespace VELKOR::rtsp
