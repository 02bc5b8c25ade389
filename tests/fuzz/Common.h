// What the fuzz targets share: splitting one input into the parts that a peer sends, and blank structures.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "foundation/Bytes.h"
#include "foundation/Versioned.h"

namespace velkor_fuzz {

// A message's JSON and its binary tail, which a NUL byte separates; no NUL, no tail.
inline std::pair<std::string_view, VELKOR::Bytes> SplitMessage(VELKOR::Bytes input) {
    const std::string_view text = VELKOR::AsText(input);
    const size_t end = text.find('\0');
    if (end == std::string_view::npos) return {text, {}};
    return {text.substr(0, end), input.subspan(end + 1)};
}

// A structure as the library's callers hand it over: zero, with its sizes set if it has any.
template <class T>
T Blank() {
    if constexpr (VELKOR::Versioned<T>) {
        return VELKOR::MakeVersioned<T>();
    } else {
        return T{};
    }
}

}  // namespace velkor_fuzz
