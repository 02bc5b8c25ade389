#include "foundation/StrParse.h"

#include "foundation/Text.h"

namespace VELKOR {

bool CStrParse::Parse(std::string_view text) {
    // Built aside, because the text may be one of the present tokens.
    std::vector<std::string> tokens;
    text = text.substr(0, text.find('\0'));
    for (bool more = !text.empty() && !separator_.empty(); more;) {
        const auto [head, rest] = SplitAtSeparator(text, separator_);
        tokens.emplace_back(trim_ ? TrimBlanks(head) : head);
        more = head.size() < text.size();
        text = rest;
    }
    tokens_ = std::move(tokens);
    next_ = 0;
    return !tokens_.empty();
}

void CStrParse::Clear() {
    tokens_.clear();
    next_ = 0;
}

std::string_view CStrParse::GetToken(int index) {
    const size_t at = index >= 0 ? static_cast<size_t>(index) : next_;
    next_ = at + 1;
    return at < tokens_.size() ? tokens_[at] : kErrorToken;
}

int CStrParse::GetTokenAsInt(int index) { return LeadingInt(GetToken(index)); }

}  // namespace VELKOR
