#include "foundation/legacy/SettingsTexts.h"

#include "foundation/NameTable.h"
#include "foundation/Text.h"
#include "foundation/legacy/Fields.h"

namespace VELKOR::legacy {
namespace {

using std::to_string;

constexpr std::string_view kOuterSeparator = "::";
constexpr std::string_view kInnerSeparator = "&&";

constexpr size_t kNumber = 31;  // the longest that a number may be
constexpr size_t kAny = SIZE_MAX;
constexpr size_t kSettingsLimits[] = {kNumber, kNumber, 15, kNumber, kNumber, 127, 127, kAny, kAny, kAny};
constexpr size_t kServerLimits[] = {kNumber, kNumber, 31,      255,  kNumber, 255, 63,
                                    31,      31,      kNumber, kAny, kAny,    kAny};
constexpr size_t kText10Length = 47;
constexpr size_t kText11Length = 63;
constexpr size_t kText13Length = 59;

constexpr size_t kMaxServerEntries = 10;
constexpr size_t kMaxServerEntryLength = 400;

constexpr NameTable kPreferences({{"ImgQlty-First", 0}, {"Fluency-First", 1}, {"Auto", 2}});

bool AreWithin(const Fields& fields, std::span<const size_t> limits) {
    return fields.size() <= limits.size() &&
           std::equal(fields.begin(), fields.end(), limits.begin(),
                      [](const std::string& field, size_t limit) { return field.size() <= limit; });
}

bool IsOn(std::string_view field) { return LeadingInt(field) != 0; }

}  // namespace

std::optional<SettingsFields> ParseSettingsFields(std::string_view text) {
    Fields fields = SplitFields(text, kOuterSeparator);
    if (!AreWithin(fields, kSettingsLimits)) return std::nullopt;
    fields.resize(std::size(kSettingsLimits));
    return SettingsFields{IsOn(fields[0]),
                          LeadingInt(fields[1]),
                          fields[2],
                          LeadingInt(fields[3]),
                          LeadingInt(fields[4]),
                          fields[5],
                          fields[6],
                          fields[9].substr(0, kText10Length)};
}

std::optional<std::string> FormatSettingsFields(const SettingsFields& settings) {
    const Fields fields{FormatEnableFlag(settings.enable),
                        to_string(settings.number2),
                        settings.text3,
                        to_string(settings.number4),
                        to_string(settings.number5),
                        settings.text6,
                        settings.text7,
                        "",
                        "",
                        settings.text10.substr(0, kText10Length)};
    return AreWithin(fields, kSettingsLimits) ? JoinFields(fields, kOuterSeparator) : std::nullopt;
}

QualityPreference ParseQualityPreference(std::string_view text) {
    const auto [enable, rest] = SplitAtSeparator(text, kOuterSeparator);
    return {IsOn(enable),
            kPreferences.FindIgnoringCase(SplitAtSeparator(rest, kOuterSeparator).head).value_or(0)};
}

std::string FormatQualityPreference(const QualityPreference& quality) {
    const std::string_view name = kPreferences.NameOf(quality.preference, kPreferences.NameOf(0));
    return FormatEnableFlag(quality.enable).append(kOuterSeparator).append(name);
}

bool ParseEnableFlag(std::string_view text) { return IsOn(SplitAtSeparator(text, kOuterSeparator).head); }

std::string FormatEnableFlag(bool enable) { return enable ? "1" : "0"; }

std::optional<ServerEntry> ParseServerEntry(std::string_view text) {
    Fields fields = SplitFields(text, kInnerSeparator);
    if (!AreWithin(fields, kServerLimits)) return std::nullopt;
    const size_t count = fields.size();
    fields.resize(std::size(kServerLimits));
    return ServerEntry{
        .id = LeadingInt(fields[0]),
        .enable = IsOn(fields[1]),
        .text3 = fields[2],
        .text4 = fields[3],
        .number5 = LeadingInt(fields[4]),
        .text6 = Utf8ToAnsiString(fields[5]),
        .text7 = Utf8ToAnsiString(fields[6]),
        .text8 = fields[7],
        .text9 = fields[8],
        .optionalParts = (count >= 10 ? ServerEntry::kHasNumber10 : 0) |
                         (count >= 11 ? ServerEntry::kHasText11 : 0) |
                         (count >= 13 ? ServerEntry::kHasText13 : 0),
        .number10 = LeadingInt(fields[9]),
        .text11 = fields[10].substr(0, kText11Length),
        .isDefault = EqualsIgnoreCase(fields[11], "Default"),
        .text13 = fields[12].substr(0, kText13Length),
    };
}

std::optional<std::string> FormatServerEntry(const ServerEntry& entry) {
    Fields fields{to_string(entry.id),
                  FormatEnableFlag(entry.enable),
                  entry.text3,
                  entry.text4,
                  to_string(entry.number5),
                  AnsiToUtf8String(entry.text6),
                  AnsiToUtf8String(entry.text7),
                  entry.text8,
                  entry.text9,
                  to_string(entry.number10),
                  entry.text11.substr(0, kText11Length),
                  entry.isDefault ? "Default" : "Manual",
                  entry.text13.substr(0, kText13Length)};
    fields.resize(entry.optionalParts & ServerEntry::kHasText13     ? 13
                  : entry.optionalParts & ServerEntry::kHasText11   ? 11
                  : entry.optionalParts & ServerEntry::kHasNumber10 ? 10
                                                                    : 9);
    return AreWithin(fields, kServerLimits) ? JoinFields(fields, kInnerSeparator) : std::nullopt;
}

std::optional<std::vector<ServerEntry>> ParseServerList(std::string_view text) {
    std::vector<ServerEntry> entries;
    for (const std::string& item : SplitFields(text, kOuterSeparator)) {
        if (item.empty() || entries.size() == kMaxServerEntries) continue;
        auto entry = ParseServerEntry(item);
        if (!entry) return std::nullopt;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

std::optional<std::string> FormatServerList(std::span<const ServerEntry> entries, size_t maxLength) {
    Fields items;
    size_t length = 0;
    for (const ServerEntry& entry : entries.first(std::min(entries.size(), kMaxServerEntries))) {
        auto item = FormatServerEntry(entry);
        if (!item || item->size() > kMaxServerEntryLength) return std::nullopt;
        length += (items.empty() ? 0 : kOuterSeparator.size()) + item->size();
        if (length > maxLength) break;
        items.push_back(std::move(*item));
    }
    return JoinFields(items, kOuterSeparator);
}

int SplitToSlots(std::string_view text, std::span<char> out, size_t slotSize) {
    int count = 0;
    for (; !text.empty() && slotSize > 0 && out.size() >= slotSize; out = out.subspan(slotSize), ++count) {
        const auto [item, rest] = SplitAtSeparator(text, kInnerSeparator);
        CopyText(item, out.first(slotSize));
        text = rest;
    }
    return count;
}

uint32_t ParseVersion(std::string_view text) {
    const Fields parts = SplitFields(text, ".");
    if (parts.size() < 2 || parts[0].size() > kNumber || parts[1].size() > kNumber) return 0;
    return static_cast<uint32_t>(LeadingInt(parts[0])) << 16 | static_cast<uint32_t>(LeadingInt(parts[1]));
}

}  // namespace VELKOR::legacy
