#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VELKOR {

// Walks a cursor over its own copy of a text. An operation that fails, which is kNotFound or nothing, leaves
// the cursor where it was. The views handed out stay valid until the text is replaced.
class CTextScanner {
public:
    static constexpr int kNotFound = -1;

    // One flag for each byte value.
    using ByteTable = std::array<bool, 256>;

    CTextScanner() = default;
    explicit CTextScanner(std::string_view text) : text_(text) {}

    void SetText(std::string_view text);
    std::string_view GetData() const { return text_; }
    int GetSize() const { return static_cast<int>(text_.size()); }
    int CountLines() const;  // the LFs of the whole text

    int GetPos() const { return static_cast<int>(cursor_); }
    // Stays on the text: at most on its last byte.
    void SetPos(int position);
    void Reset() { cursor_ = 0; }
    bool AtEnd() const { return cursor_ == text_.size(); }
    std::string_view Rest() const { return GetData().substr(cursor_); }

    // Looking. The characters are 0 beyond the text.
    char PeekChar() const { return text_[cursor_]; }
    char PrevChar() const { return cursor_ == 0 ? '\0' : text_[cursor_ - 1]; }
    // As strncmp of the bytes at the cursor with `text`; -1 when too few remain.
    int Compare(std::string_view text) const;
    int CompareNoCase(std::string_view text) const;
    // The position of the next LF, or else of the last byte.
    int FindLineEnd() const;

    // Skipping. These return the distance moved. The byte under the cursor counts as the next one.
    int SkipSpaces();
    int SkipBlanksInLine();  // stops before a CR or LF
    int SkipToDigit();
    int SkipToHexDigit();
    int SkipToChar(char c);
    int SkipToCharInLine(char c);
    int SkipToAnyInTable(const ByteTable& table);
    int SkipToAnyInTableOrLineEnd(ByteTable table);
    int SkipPastChar(char c);  // but stays on it when it is the last byte
    int SkipPastLineEnd() { return SkipPastChar('\n'); }
    // As SkipPastLineEnd, but gives the position of a LF that is the last byte. As the cursor stays on that
    // LF, a loop over lines must test for it.
    int NextLine();

    // Searching. These move to the start of the match and return the new position.
    int Find(std::string_view text) { return FindInRange(text, GetPos(), GetSize()); }
    int FindNoCase(std::string_view text) { return FindInRangeNoCase(text, GetPos(), GetSize()); }
    int FindInLine(std::string_view text) { return FindInRange(text, GetPos(), FindLineEnd() + 1); }
    int FindInRange(std::string_view text, int from, int to);  // `to` is not included
    int FindInRangeNoCase(std::string_view text, int from, int to);

    // Moves past `c` if it is under the cursor, and returns the new position.
    int ExpectChar(char c);

    // Reading. These move past what they return.
    std::string_view ReadCount(int count);  // fewer at the end of the text
    std::string_view ReadPrintable();
    // Up to the first of the delimiters, or to the end. Moves past that delimiter too.
    std::string_view ReadUntilAny(std::string_view delimiters);

    // A number is an optional "-", digits and an optional fraction, which the integer reads skip. One that
    // is too large gives the nearest value, and a negative one wraps around in ReadUInt.
    std::optional<int32_t> ReadInt();
    std::optional<uint32_t> ReadUInt();
    std::optional<int32_t> ReadIntValue() { return ReadInt(); }
    std::optional<int32_t> ReadLongValue() { return ReadInt(); }
    std::optional<uint32_t> ReadUIntValue() { return ReadUInt(); }
    std::optional<uint32_t> ReadULongValue() { return ReadUInt(); }
    std::optional<double> ReadDouble();
    std::optional<float> ReadFloat();
    // Keeps the low 32 bits. Gives 0 without a digit, and fails only at the end of the text.
    std::optional<uint32_t> ReadHex();

    // An IPv4 address (without its leading zeros), an IPv6 address (without its brackets, if any) or a name,
    // which runs up to a ":".
    std::optional<std::string> ReadHost();

private:
    // `distance` may be npos.
    int Advance(size_t distance);
    std::string_view ReadRunOf(std::string_view characters);
    std::string_view ReadNumberText();
    int MoveToMatch(size_t (*find)(std::string_view, std::string_view), std::string_view text, int from,
                    int to);

    std::string text_;
    size_t cursor_ = 0;  // at most the size
};

// The position of the first match; npos when there is none or the pattern is empty.
size_t FindBytes(std::string_view text, std::string_view pattern);
size_t FindBytesNoCase(std::string_view text, std::string_view pattern);

// ASCII with ink: not the space.
constexpr bool IsPrintableChar(char c) { return c > ' ' && c <= '~'; }

}  // namespace VELKOR
