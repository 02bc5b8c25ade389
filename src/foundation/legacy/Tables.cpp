#include "foundation/legacy/Tables.h"

#include "foundation/NameTable.h"

namespace VELKOR::legacy {
namespace {

constexpr NameTable kChannelStatuses({
    {"OK", 0},
    {"InValidAuthority", 1},
    {"ResouceLimited", 3},
    {"Error", 4},
    {"Read_Limit", 13},
    {"PreviewOpened", 14},
    {"CompressOpened", 15},
    {"Offline", 16},
    {"CompressErrorUnknown", 21},
    {"CompressErrorOverDecode", 22},
    {"CompressErrorOverEncode", 23},
    {"CompressErrorNoneStream", 24},
    {"CompressErrorChipOffline", 25},
    {"ChannelNotAdd", 1001},
});

constexpr NameTable kChannelStates({
    {"Disconnect", 1},
    {"ChannelNotExist", 2},
    {"LoginOverTime", 3},
    {"NoVideo", 4},
    {"NoRight", 5},
    {"PlatformLoginFailed", 6},
    {"PlatformDisconnect", 7},
    {"GetStreamOverTime", 8},
    {"NoEnoughStream", 9},
    {"DecodeStreamFailed", 10},
    {"OffLine", 11},
    {"NotSD", 13},
    {"RtspProcessFailed", 14},
    {"PlayFailed", 15},
    {"SnapFailed", 16},
    {"FullChannelLinks", 17},
    {"LicenseError", 18},
});

constexpr NameTable kResolutions({
    {"D1", 0},         {"HD1", 1},        {"BCIF", 2},       {"2CIF", 2},       {"CIF", 3},
    {"QCIF", 4},       {"VGA", 5},        {"QVGA", 6},       {"SVCD", 7},       {"QQVGA", 8},
    {"SVGA", 9},       {"XVGA", 10},      {"WXGA", 11},      {"SXGA", 12},      {"WSXGA", 13},
    {"UXGA", 14},      {"WUXGA", 15},     {"ND1", 16},       {"720", 17},       {"1080", 18},
    {"1_3M", 19},      {"1280x960", 19},  {"2_5M", 20},      {"1872x1408", 20}, {"5M", 21},
    {"3744x1408", 21}, {"3M", 22},        {"2048x1536", 22}, {"5_0M", 23},      {"2432x2048", 23},
    {"1_2M", 24},      {"1216x1024", 24}, {"1408x1024", 25}, {"3296x2472", 26}, {"5_1M", 27},
    {"2560x1920", 27}, {"960H", 28},      {"DV720P", 29},    {"2560x1600", 30}, {"2336x1752", 31},
    {"2592x2048", 32}, {"960x540", 33},   {"640x352", 34},   {"640x400", 35},   {"320x192", 36},
    {"320x176", 37},
});

constexpr NameTable kUnits({{"Centigrade", 0}, {"Fahrenheit", 1}, {"m/s", 2}, {"Percent", 3}});

constexpr NameTable kStoragePrefixes({
    {"ReadWrite", 0x1001},
    {"ReadOnly", 0x1002},
    {"Redundant", 0x1003},
    {"Backup", 0x1004},
    {"DrawFrame", 0x1005},
    {"NASFTP-", 0x1006},
    {"NASNFS-", 0x1007},
    {"NASSMB-", 0x1008},
    {"NASISCSI-", 0x1009},
    {"NASCloud-", 0x100A},
});

// The names and numbers are not known here; list them to have both lookups work.
constexpr std::array<NamedValue, 0> kRemoteProtocols{};

constexpr NameTable kTourModes({{"Rotation", 0}, {"Tour", 0}, {"Real", 1}, {"RealTime", 1}});

constexpr NameTable kStreamTypes({
    {"Main", 1},
    {"Extra1", 2},
    {"Extra2", 3},
    {"Extra3", 4},
    {"Snapshot", 5},
    {"Object", 6},
    {"Auto", 7},
    {"Preview", 8},
    {"None", 9},
});

struct NumberPair {
    int32_t key;
    int32_t value;
};

constexpr NumberPair kGpsAlarmTypes[] = {
    {1, 0x2101},   {2, 0x2102},   {3, 0x2103},   {4, 0x2104},   {5, 0x2105},   {6, 0x2106},   {7, 0x2107},
    {10, 0x210A},  {11, 0x210B},  {12, 0x210C},  {13, 0x210F},  {14, 0x2110},  {15, 0x2111},  {16, 0x2112},
    {17, 0x2114},  {18, 0x2116},  {19, 0x2118},  {20, 0x2117},  {22, 0x2122},  {23, 0x2123},  {25, 0x2119},
    {26, 0x211A},  {27, 0x211B},  {28, 0x211C},  {30, 0x211E},  {32, 0x211F},  {33, 0x2120},  {34, 0x2121},
    {35, 0x2124},  {36, 0x2125},  {156, 0x210E}, {161, 0x2113}, {162, 0x2115}, {164, 0x211D}, {165, 0x2126},
    {166, 0x2127}, {167, 0x2128}, {168, 0x212A}, {169, 0x212B}, {170, 0x2129}, {194, 0x2185}, {202, 0x2187},
};

// Of the 188 event types, those whose size is known here.
constexpr NumberPair kEventInfoSizes[] = {
    {2, 681'616}, {3, 681'624}, {4, 341'472}, {13, 341'472}, {15, 341'472}, {273, 132}, {663, 7'514'340},
};

int32_t Lookup(std::span<const NumberPair> table, int32_t key, int32_t otherwise) {
    const auto row = std::ranges::find(table, key, &NumberPair::key);
    return row == table.end() ? otherwise : row->value;
}

}  // namespace

int32_t ChannelStatusToCode(std::string_view name) {
    return kChannelStatuses.FindIgnoringCase(name).value_or(-1);
}

int32_t ChannelStateToCode(std::string_view name) {
    return kChannelStates.FindIgnoringCase(name).value_or(12);
}

int32_t ResolutionNameToNumber(std::string_view name) {
    return kResolutions.FindIgnoringCase(name).value_or(255);
}

std::string_view ResolutionNumberToName(int32_t number) { return kResolutions.NameOf(number, "Original"); }

int32_t UnitNameToCode(std::string_view name) { return kUnits.FindIgnoringCase(name).value_or(-1); }

int32_t StorageTypeToCode(std::string_view name) {
    for (const NamedValue& row : kStoragePrefixes) {
        if (StartsWithIgnoreCase(name, row.name)) return row.value;
    }
    return 0;
}

int32_t RemoteProtocolToCode(std::string_view name) {
    for (const NamedValue& row : kRemoteProtocols) {
        if (EqualsIgnoreCase(name, row.name)) return row.value;
    }
    return 0;
}

std::optional<std::string_view> RemoteProtocolToName(int32_t code) {
    for (const NamedValue& row : kRemoteProtocols) {
        if (row.value == code) return row.name;
    }
    return std::nullopt;
}

int32_t TourModeToCode(std::string_view name) { return kTourModes.FindIgnoringCase(name).value_or(2); }

int32_t StreamTypeToIndex(std::string_view name) { return kStreamTypes.FindIgnoringCase(name).value_or(0); }

std::string_view StreamTypeName(int32_t index) { return kStreamTypes.NameOf(index); }

int32_t GpsAlarmPointToAlarmType(int32_t point) { return Lookup(kGpsAlarmTypes, point, -1); }

int32_t EventInfoSize(int32_t eventType) { return Lookup(kEventInfoSizes, eventType, 0); }

}  // namespace VELKOR::legacy
