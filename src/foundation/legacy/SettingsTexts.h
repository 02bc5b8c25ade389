// Settings as older devices spell them. A reader leaves missing fields at their defaults and gives nothing
// for one that is too long. A writer gives nothing for what the reader would refuse or misread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace VELKOR::legacy {

// Ten fields between "::", of which the eighth and ninth are unused. Members are named by position.
struct SettingsFields {
    bool enable = false;
    int32_t number2 = 0;
    std::string text3;  // at most 15 bytes
    int32_t number4 = 0;
    int32_t number5 = 0;
    std::string text6;   // at most 127
    std::string text7;   // at most 127
    std::string text10;  // cut to 47

    bool operator==(const SettingsFields&) const = default;
};

std::optional<SettingsFields> ParseSettingsFields(std::string_view text);
std::optional<std::string> FormatSettingsFields(const SettingsFields& settings);

struct QualityPreference {
    bool enable = false;
    int32_t preference = 0;  // 0 the picture, 1 fluency, 2 automatic; anything else counts as 0
};

QualityPreference ParseQualityPreference(std::string_view text);
std::string FormatQualityPreference(const QualityPreference& quality);

bool ParseEnableFlag(std::string_view text);
std::string FormatEnableFlag(bool enable);

// Up to thirteen fields between "&&". Members are named by position.
struct ServerEntry {
    static constexpr uint32_t kHasNumber10 = 0x8;
    static constexpr uint32_t kHasText11 = 0x10;
    static constexpr uint32_t kHasText13 = 0x20;  // and isDefault

    int32_t id = 0;
    bool enable = false;
    std::string text3;  // at most 31 bytes
    std::string text4;  // at most 255
    int32_t number5 = 0;
    std::string text6;  // at most 255; in the host's code page
    std::string text7;  // at most 63; in the host's code page
    std::string text8;  // at most 31
    std::string text9;  // at most 31

    uint32_t optionalParts = 0;  // writing one writes those before it too
    int32_t number10 = 0;
    std::string text11;      // cut to 63
    bool isDefault = false;  // or else "Manual"
    std::string text13;      // cut to 59

    bool operator==(const ServerEntry&) const = default;
};

std::optional<ServerEntry> ParseServerEntry(std::string_view text);
std::optional<std::string> FormatServerEntry(const ServerEntry& entry);

// Entries between "::"; only the first ten count. The writer stops before the one that would pass
// `maxLength`.
std::optional<std::vector<ServerEntry>> ParseServerList(std::string_view text);
std::optional<std::string> FormatServerList(std::span<const ServerEntry> entries, size_t maxLength);

// Copies the items between "&&" into consecutive terminated slots until `out` is full. Returns how many.
int SplitToSlots(std::string_view text, std::span<char> out, size_t slotSize);

// "3.4" gives 0x00030004; a text of another form gives 0.
uint32_t ParseVersion(std::string_view text);

}  // namespace VELKOR::legacy
