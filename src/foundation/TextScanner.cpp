#include "foundation/TextScanner.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr size_t kNowhere = std::string_view::npos;
constexpr std::string_view kIpv6Characters = "0123456789abcdefABCDEF:.%";

std::string_view RunOf(std::string_view text, std::string_view characters) {
    return text.substr(0, text.find_first_not_of(characters));
}

std::string_view PrintableRun(std::string_view text) {
    return {text.begin(), std::ranges::find_if_not(text, IsPrintableChar)};
}

}  // namespace

size_t FindBytes(std::string_view text, std::string_view pattern) {
    return pattern.empty() ? kNowhere : text.find(pattern);
}

size_t FindBytesNoCase(std::string_view text, std::string_view pattern) {
    // Not std::ranges::search: clang 14 cannot compile the subrange that it returns with this libstdc++.
    if (pattern.empty()) return kNowhere;
    const auto sameLetter = [](char a, char b) { return ToLowerAscii(a) == ToLowerAscii(b); };
    const auto match = std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), sameLetter);
    return match == text.end() ? kNowhere : static_cast<size_t>(match - text.begin());
}

void CTextScanner::SetText(std::string_view text) {
    text_ = text;
    cursor_ = 0;
}

int CTextScanner::CountLines() const { return static_cast<int>(std::ranges::count(text_, '\n')); }

void CTextScanner::SetPos(int position) {
    cursor_ = static_cast<size_t>(std::max(0, std::min(position, GetSize() - 1)));
}

int CTextScanner::Compare(std::string_view text) const {
    return Rest().size() < text.size() ? -1 : Rest().substr(0, text.size()).compare(text);
}

int CTextScanner::CompareNoCase(std::string_view text) const {
    const std::string_view rest = Rest();
    if (rest.size() < text.size()) return -1;
    const auto [ours, theirs] = std::ranges::mismatch(rest, text, {}, ToLowerAscii, ToLowerAscii);
    if (theirs == text.end()) return 0;
    return static_cast<uint8_t>(ToLowerAscii(*ours)) - static_cast<uint8_t>(ToLowerAscii(*theirs));
}

int CTextScanner::FindLineEnd() const {
    const size_t at = text_.find('\n', cursor_);
    return at == kNowhere ? GetSize() - 1 : static_cast<int>(at);
}

int CTextScanner::Advance(size_t distance) {
    if (distance == kNowhere) return kNotFound;
    cursor_ += distance;
    return static_cast<int>(distance);
}

int CTextScanner::SkipSpaces() { return Advance(RunOf(Rest(), kWhiteSpace).size()); }

int CTextScanner::SkipBlanksInLine() { return Advance(RunOf(Rest(), " \t\v\f").size()); }

int CTextScanner::SkipToDigit() { return Advance(Rest().find_first_of(kDigits)); }

int CTextScanner::SkipToHexDigit() { return Advance(Rest().find_first_of(kHexDigits)); }

int CTextScanner::SkipToChar(char c) { return Advance(Rest().find(c)); }

int CTextScanner::SkipToCharInLine(char c) {
    const size_t distance = Rest().find(c);
    return Advance(distance <= Rest().find('\n') ? distance : kNowhere);
}

int CTextScanner::SkipToAnyInTable(const ByteTable& table) {
    const std::string_view rest = Rest();
    const auto match = std::ranges::find_if(rest, [&](char c) { return table[static_cast<uint8_t>(c)]; });
    return Advance(match == rest.end() ? kNowhere : static_cast<size_t>(match - rest.begin()));
}

int CTextScanner::SkipToAnyInTableOrLineEnd(ByteTable table) {
    table['\n'] = true;
    return SkipToAnyInTable(table);
}

int CTextScanner::SkipPastChar(char c) {
    const size_t distance = Rest().find(c);
    return Advance(distance == kNowhere ? kNowhere : std::min(distance + 1, Rest().size() - 1));
}

int CTextScanner::NextLine() {
    const bool lastLine = !AtEnd() && Rest().find('\n') == Rest().size() - 1;
    const int distance = SkipPastLineEnd();
    return lastLine ? GetPos() : distance;
}

int CTextScanner::FindInRange(std::string_view text, int from, int to) {
    return MoveToMatch(FindBytes, text, from, to);
}

int CTextScanner::FindInRangeNoCase(std::string_view text, int from, int to) {
    return MoveToMatch(FindBytesNoCase, text, from, to);
}

int CTextScanner::MoveToMatch(size_t (*find)(std::string_view, std::string_view), std::string_view text,
                              int from, int to) {
    const auto first = static_cast<size_t>(std::clamp(from, 0, GetSize()));
    const auto end = static_cast<size_t>(std::clamp(to, 0, GetSize()));
    const size_t at = first < end ? find(GetData().substr(first, end - first), text) : kNowhere;
    if (at == kNowhere) return kNotFound;
    cursor_ = first + at;
    return GetPos();
}

int CTextScanner::ExpectChar(char c) {
    if (!Rest().starts_with(c)) return kNotFound;
    ++cursor_;
    return GetPos();
}

std::string_view CTextScanner::ReadCount(int count) {
    const std::string_view run = Rest().substr(0, static_cast<size_t>(std::max(count, 0)));
    cursor_ += run.size();
    return run;
}

std::string_view CTextScanner::ReadRunOf(std::string_view characters) {
    return ReadCount(static_cast<int>(RunOf(Rest(), characters).size()));
}

std::string_view CTextScanner::ReadPrintable() {
    return ReadCount(static_cast<int>(PrintableRun(Rest()).size()));
}

std::string_view CTextScanner::ReadUntilAny(std::string_view delimiters) {
    const std::string_view run = Rest().substr(0, Rest().find_first_of(delimiters));
    cursor_ = std::min(cursor_ + run.size() + 1, text_.size());
    return run;
}

// Empty when there is no number.
std::string_view CTextScanner::ReadNumberText() {
    const std::string_view rest = Rest();
    const size_t sign = rest.starts_with('-') ? 1 : 0;
    size_t length = sign + RunOf(rest.substr(sign), kDigits).size();
    if (length == sign) return {};
    if (rest.substr(length).starts_with('.')) {
        const size_t decimals = RunOf(rest.substr(length + 1), kDigits).size();
        if (decimals > 0) length += 1 + decimals;
    }
    return ReadCount(static_cast<int>(length));
}

std::optional<int32_t> CTextScanner::ReadInt() {
    const std::string_view number = ReadNumberText();
    if (number.empty()) return std::nullopt;
    return LeadingInt(number);
}

std::optional<uint32_t> CTextScanner::ReadUInt() {
    const std::string number(ReadNumberText());
    if (number.empty()) return std::nullopt;
    const long long value = std::strtoll(number.c_str(), nullptr, 10);
    return static_cast<uint32_t>(std::clamp<long long>(value, INT32_MIN, UINT32_MAX));
}

std::optional<double> CTextScanner::ReadDouble() {
    const size_t start = cursor_;
    const std::string_view number = ReadNumberText();
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc()) return value;
    cursor_ = start;
    return std::nullopt;
}

std::optional<float> CTextScanner::ReadFloat() { return std::optional<float>(ReadDouble()); }

std::optional<uint32_t> CTextScanner::ReadHex() {
    if (AtEnd()) return std::nullopt;
    uint32_t value = 0;
    for (char digit : ReadRunOf(kHexDigits)) {
        value = value << 4 | static_cast<uint32_t>(kHexDigits.find(ToLowerAscii(digit)));
    }
    return value;
}

std::optional<std::string> CTextScanner::ReadHost() {
    const std::string_view rest = Rest();

    const std::string dotted(RunOf(rest, "0123456789."));
    if (int n[4]; std::sscanf(dotted.c_str(), "%9d.%9d.%9d.%9d", &n[0], &n[1], &n[2], &n[3]) == 4) {
        cursor_ += dotted.size();
        return Format("%d.%d.%d.%d", n[0], n[1], n[2], n[3]);
    }

    if (rest.starts_with('[')) {
        const std::string_view address = RunOf(rest.substr(1), kIpv6Characters);
        if (address.empty() || !rest.substr(1 + address.size()).starts_with(']')) return std::nullopt;
        cursor_ += address.size() + 2;
        return std::string(address);
    }

    // An IPv6 address has two colons or more; "cafe:554" is a name and a port.
    std::string_view host = RunOf(rest, kIpv6Characters);
    if (std::ranges::count(host, ':') < 2) host = PrintableRun(rest.substr(0, rest.find(':')));
    if (host.empty()) return std::nullopt;
    cursor_ += host.size();
    return std::string(host);
}

}  // namespace VELKOR
