#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace VELKOR {

// Cuts a text at a separator into tokens, by default trimmed of blanks. Empty tokens count: with ":", the
// text "a::b:" has four. Tokens stay valid until the next Parse or Clear.
class CStrParse {
public:
    // Asks GetToken for the token after the one last handed out.
    static constexpr int kNext = -1;
    // Stands in for a token that does not exist.
    static constexpr std::string_view kErrorToken =
        "Access Violation! Possibly a fatal error, check your code.";

    CStrParse() = default;
    CStrParse(std::string_view text, std::string_view separator) : separator_(separator) { Parse(text); }

    // Both apply from the next Parse on.
    void SetSeparator(std::string_view separator) { separator_ = separator; }
    void SetTrim(bool trim) { trim_ = trim; }
    const std::string& GetSeparator() const { return separator_; }

    // The text ends at its first NUL. False, with no tokens, when it or the separator is empty.
    bool Parse(std::string_view text);
    void Clear();

    int GetCount() const { return static_cast<int>(tokens_.size()); }
    const std::vector<std::string>& GetTokens() const { return tokens_; }
    std::string_view GetToken(int index);
    // The token's leading decimal number, or 0.
    int GetTokenAsInt(int index);

private:
    std::string separator_ = ":";
    bool trim_ = true;
    std::vector<std::string> tokens_;
    size_t next_ = 0;
};

}  // namespace VELKOR
