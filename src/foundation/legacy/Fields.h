// The older texts are fields between separators, with no way to escape one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VELKOR::legacy {

using Fields = std::vector<std::string>;

// Blanks are kept. The empty text has no fields.
Fields SplitFields(std::string_view text, std::string_view separator);

// Nothing when a reader would find other fields than these, because one holds or completes a separator.
std::optional<std::string> JoinFields(const Fields& fields, std::string_view separator);

}  // namespace VELKOR::legacy
