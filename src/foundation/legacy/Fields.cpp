#include "foundation/legacy/Fields.h"

#include "foundation/StrParse.h"

namespace VELKOR::legacy {

Fields SplitFields(std::string_view text, std::string_view separator) {
    CStrParse parser;
    parser.SetSeparator(separator);
    parser.SetTrim(false);
    parser.Parse(text);
    return parser.GetTokens();
}

std::optional<std::string> JoinFields(const Fields& fields, std::string_view separator) {
    std::string text;
    for (const std::string& field : fields)
        text.append(&field == fields.data() ? "" : separator).append(field);
    if (!text.empty() && SplitFields(text, separator) != fields) return std::nullopt;
    return text;
}

}  // namespace VELKOR::legacy
