#include "converters/Vocabulary.h"

#include <algorithm>

#include "converters/Fields.h"
#include "foundation/NameTable.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

// Devices write a size as a name or as its product, with or without blanks around the star.
constexpr NameTable kResolutions({
    {"D1", 0},           {"704x576", 0},      {"704x480", 0},      {"704 * 576", 0},    {"704 * 480", 0},
    {"HD1", 1},          {"352x576", 1},      {"352x480", 1},      {"352 * 576", 1},    {"352 * 480", 1},
    {"BCIF", 2},         {"704x288", 2},      {"704x240", 2},      {"704 * 288", 2},    {"704 * 240", 2},
    {"2CIF", 2},         {"CIF", 3},          {"352x288", 3},      {"352x240", 3},      {"352 * 288", 3},
    {"352 * 240", 3},    {"QCIF", 4},         {"176x144", 4},      {"176x120", 4},      {"176 * 144", 4},
    {"176 * 120", 4},    {"VGA", 5},          {"640x480", 5},      {"640 * 480", 5},    {"QVGA", 6},
    {"320x240", 6},      {"320 * 240", 6},    {"SVCD", 7},         {"480x480", 7},      {"480 * 480", 7},
    {"QQVGA", 8},        {"160x128", 8},      {"160 * 128", 8},    {"SVGA", 9},         {"800x592", 9},
    {"800 * 592", 9},    {"XVGA", 10},        {"1024x768", 10},    {"1024 * 768", 10},  {"WXGA", 11},
    {"1280x800", 11},    {"1280 * 800", 11},  {"SXGA", 12},        {"1280x1024", 12},   {"1280 * 1024", 12},
    {"WSXGA", 13},       {"1600x1024", 13},   {"1600 * 1024", 13}, {"UXGA", 14},        {"1600x1200", 14},
    {"1600*1200", 14},   {"WUXGA", 15},       {"1920x1200", 15},   {"1920 * 1200", 15}, {"ND1", 16},
    {"240x192", 16},     {"240 * 192", 16},   {"720", 17},         {"1280x720", 17},    {"1280 * 720", 17},
    {"720P", 17},        {"1080", 18},        {"1920x1080", 18},   {"1920 * 1080", 18}, {"1080P", 18},
    {"1_3M", 19},        {"1280x960", 19},    {"1280 * 960", 19},  {"2_5M", 20},        {"1872x1408", 20},
    {"1872 * 1408", 20}, {"5M", 21},          {"3744x1408", 21},   {"3744 * 1408", 21}, {"3M", 22},
    {"2048x1536", 22},   {"2048 * 1536", 22}, {"5_0M", 23},        {"2432x2048", 23},   {"2432 * 2048", 23},
    {"1_2M", 24},        {"1216x1024", 24},   {"1216 * 1024", 24}, {"1408x1024", 25},   {"1408 * 1024", 25},
    {"3296x2472", 26},   {"3296 * 2472", 26}, {"5_1M", 27},        {"2560x1920", 27},   {"2560 * 1920", 27},
    {"960H", 28},        {"960x576", 28},     {"960x480", 28},     {"960 * 576", 28},   {"960 * 480", 28},
    {"DV720P", 29},      {"960x720", 29},     {"960 * 720", 29},   {"640x360", 30},     {"640 * 360", 30},
    {"320x180", 31},     {"320 * 180", 31},   {"160x90", 32},      {"160*90", 32},      {"960x540", 33},
    {"960 * 540", 33},   {"640x352", 34},     {"640 * 352", 34},   {"640x400", 35},     {"640 * 400", 35},
    {"320x192", 36},     {"320 * 192", 36},   {"320x176", 37},     {"320 * 176", 37},   {"SVGA1", 38},
    {"800x600", 38},     {"800 * 600", 38},
});
static_assert(std::ranges::distance(kResolutions) == 122);

constexpr NameTable kObjectActions({{"Appear", 1},
                                    {"Move", 2},
                                    {"Stay", 3},
                                    {"Remove", 4},
                                    {"Disappear", 5},
                                    {"Split", 6},
                                    {"Merge", 7},
                                    {"Rename", 8}});

constexpr NameTable kDataTypes({{"", 0}, {"RealTime", 1}, {"History", 2}});

constexpr NameTable kStorageFailures({{"Partition", 1},
                                      {"InitializeFS", 2},
                                      {"ReadData", 3},
                                      {"WriteData", 4},
                                      {"RaidFailed", 5},
                                      {"RaidDegraded", 6},
                                      {"ISCSIFailed", 7}});
constexpr NameTable kRaidFailures({{"RaidFailed", 1}, {"RaidDegraded", 2}});
constexpr NameTable kSafetyBelts({{"WithSafeBelt", 1}, {"WithoutSafeBelt", 2}});

constexpr std::string_view kPlateColors[] = {"Other",
                                             "Blue",
                                             "Yellow",
                                             "White",
                                             "Black",
                                             "YellowbottomBlackText",
                                             "BluebottomWhiteText",
                                             "BlackBottomWhiteText",
                                             "ShadowGreen",
                                             "YellowGreen"};

constexpr std::string_view kVehicleCategories[] = {"Unknown",
                                                   "Motor",
                                                   "Non-Motor",
                                                   "Bus",
                                                   "Bicycle",
                                                   "Motorcycle",
                                                   "UnlicensedMotor",
                                                   "LargeCar",
                                                   "MicroCar",
                                                   "EmbassyCar",
                                                   "MarginalCar",
                                                   "AreaoutCar",
                                                   "ForeignCar",
                                                   "DualTriWheelMotorcycle",
                                                   "LightMotorcycle",
                                                   "EmbassyMotorcycle",
                                                   "MarginalMotorcycle",
                                                   "AreaoutMotorcycle",
                                                   "ForeignMotorcycle",
                                                   "FarmTransmitCar",
                                                   "Tractor",
                                                   "Trailer",
                                                   "CoachCar",
                                                   "CoachMotorcycle",
                                                   "TrialCar",
                                                   "TrialMotorcycle",
                                                   "TemporaryEntryCar",
                                                   "TemporaryEntryMotorcycle",
                                                   "TemporarySteerCar",
                                                   "PassengerCar",
                                                   "LargeTruck",
                                                   "MidTruck",
                                                   "SaloonCar",
                                                   "Microbus",
                                                   "MicroTruck",
                                                   "Tricycle",
                                                   "Passerby"};
static_assert(std::size(kVehicleCategories) == 37);

constexpr std::string_view kVehicleColors[] = {"Other", "White", "Black", "Red",    "Yellow", "Gray",
                                               "Blue",  "Green", "Pink",  "Purple", "Brown"};

// "Other" stands twice; the first one counts.
constexpr std::string_view kPlateTypes[] = {"Other",
                                            "Normal",
                                            "Yellow",
                                            "DoubleYellow",
                                            "Police",
                                            "Armed",
                                            "Military",
                                            "DoubleMilitary",
                                            "SAR",
                                            "Trainning",
                                            "Personal",
                                            "Agri",
                                            "Embassy",
                                            "Moto",
                                            "Tractor",
                                            "OfficialCar",
                                            "PersonalCar",
                                            "WarCar",
                                            "Other",
                                            "Civilaviation",
                                            "Black",
                                            "PureNewEnergyMicroCar",
                                            "MixedNewEnergyMicroCar",
                                            "PureNewEnergyLargeCar",
                                            "MixedNewEnergyLargeCar"};
static_assert(std::size(kPlateTypes) == 25);

constexpr NameTable kSwitchModes({{"Close", 1}, {"Auto", 2}, {"Manual", 3}});
constexpr NameTable kYesNo({{"Yes", 1}, {"No", 2}});
constexpr NameTable kFaceDbTypes(
    {{"HistoryDB", 1}, {"BlackListDB", 2}, {"WhiteListDB", 3}, {"AlarmDB", 4}, {"PasserbyDB", 5}});

enum class Match { kFirst, kLast };

void ParseListed(JsonView value, NameList names, Match match, uint32_t& number) {
    const std::string_view name = value.AsText();
    for (size_t row = 0; row < names.size(); ++row) {
        if (!EqualsIgnoreCase(names[row], name)) continue;
        number = static_cast<uint32_t>(row);
        if (match == Match::kFirst) return;
    }
}

// The keywords of the right classes, in groups: a later group overrides an earlier one.
constexpr NamedValue kRightKeywords[][3] = {
    {{"System", 1}, {"Config", 2}},
    {{"Storage", 3}, {"Event", 4}, {"Account", 6}},
    {{"Log", 7}, {"RemoteDevice", 9}},
    {{"Playback", 8}, {"Record", 5}},
};

}  // namespace

int32_t ParseResolution(std::string_view name) {
    return kResolutions.FindIgnoringCase(name).value_or(kUnknownResolution);
}

int32_t ParseObjectAction(std::string_view name) { return kObjectActions.FindIgnoringCase(name).value_or(0); }

void ParseDataType(JsonView object, uint32_t& type) {
    type = 0;
    if (!object.Has("DataType")) return;
    char name[64];
    Read(object["DataType"], name);
    type = static_cast<uint32_t>(kDataTypes.FindIgnoringCase(name).value_or(0));
}

void ParseFourState(JsonView value, int32_t& state) {
    state = -1;
    if (!value.IsNull() && value.AsInt() >= 0 && value.AsInt() <= 3) state = value.AsInt();
}

void BuildFourState(Json::Value& value, int32_t state) {
    if (state >= 0 && state <= 3) value = state;
}

int32_t ParseStorageFailure(std::string_view name) { return kStorageFailures.ValueOf(name); }

int32_t ParseRaidFailure(std::string_view name) { return kRaidFailures.ValueOf(name); }

uint8_t SafetyBeltFromText(std::string_view name) { return static_cast<uint8_t>(kSafetyBelts.ValueOf(name)); }

void ParseRightClasses(JsonView texts, std::span<int32_t> classes, int32_t& count) {
    if (texts.IsNull() || classes.data() == nullptr) return;
    count = 0;
    int32_t found = 0;  // the last class found, which a text without keywords keeps
    for (int i = 0; i < std::min<int64_t>(texts.Size(), std::ssize(classes)); ++i) {
        const std::string_view text = texts[i].AsText();
        for (const auto& group : kRightKeywords) {
            const auto keyword = std::ranges::find_if(group, [text](const NamedValue& word) {
                return !word.name.empty() && text.find(word.name) != std::string_view::npos;
            });
            if (keyword != std::end(group)) found = keyword->value;
        }
        if (found == 0) continue;
        if (std::find(classes.begin(), classes.begin() + count, found) == classes.begin() + count)
            classes[count++] = found;
    }
}

void ParsePlateColor(JsonView value, uint32_t& number) {
    ParseListed(value, kPlateColors, Match::kLast, number);
}

void ParseVehicleCategory(JsonView value, uint32_t& number) {
    ParseListed(value, kVehicleCategories, Match::kLast, number);
}

void ParseVehicleColor(JsonView value, uint32_t& number) {
    ParseListed(value, kVehicleColors, Match::kLast, number);
}

void ParsePlateType(JsonView value, uint32_t& number) {
    ParseListed(value, kPlateTypes, Match::kFirst, number);
}

void ParseSwitchMode(JsonView value, uint8_t& mode) {
    mode = static_cast<uint8_t>(kSwitchModes.FindIgnoringCase(value.AsText()).value_or(0));
}

void ParseSafetyBelt(JsonView value, uint8_t& belt) {
    belt = static_cast<uint8_t>(kSafetyBelts.FindIgnoringCase(value.AsText()).value_or(0));
}

bool ParseYesNo(JsonView value, int32_t& answer) {
    const auto found = kYesNo.FindIgnoringCase(value.AsText());
    answer = found.value_or(0);
    return found.has_value();
}

bool ParseFaceDbType(JsonView value, int32_t& type) {
    const auto found = kFaceDbTypes.FindIgnoringCase(value.AsText());
    if (found) type = *found;
    return found.has_value();
}

bool BuildFaceDbType(Json::Value& value, int32_t type) {
    const std::string_view name = kFaceDbTypes.NameOf(type);
    if (name.empty()) return false;
    value = std::string(name);
    return true;
}

}  // namespace VELKOR
