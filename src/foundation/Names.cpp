#include "foundation/Names.h"

#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr NameTable kAudioFormats({{"PCM", 0},
                                   {"ADPCM", 1},
                                   {"G.711A", 2},
                                   {"G.711Mu", 3},
                                   {"G.726", 4},
                                   {"G.729", 5},
                                   {"MPEG2", 6},
                                   {"AMR", 7},
                                   {"AAC", 8}});

constexpr NameTable kStreamTypes({{"Auto", -1}, {"Main", 0}, {"Extra1", 1}, {"Extra2", 2}, {"Extra3", 3}});

// Classes run from 1 to 19. The words for 1 to 13 and 16 are not known here; add them as rows. A second row
// with the same number is an alias, which class 12 has.
constexpr NameTable kDeviceClasses({{"NXQ", 14}, {"NXFM", 15}, {"NXK", 17}, {"NXB", 18}, {"NXD", 19}});
constexpr int32_t kWritableDeviceClasses[] = {1, 2, 3, 4, 5, 7, 8, 10};

constexpr NameTable kProtocolTypes({
    {"Local", 0},     {"Tarsk2", 1},   {"Tarsk3", 2},     {"Rtsp", 3},    {"Onvif", 4},     {"AEBell", 5},
    {"Panasonic", 6}, {"Sony", 7},     {"Dynacolor", 8},  {"TCWS", 9},    {"Samsung", 10},  {"YOKO", 11},
    {"AXIS", 12},     {"SANYO", 13},   {"Bosch", 14},     {"PECLO", 15},  {"Provideo", 16}, {"ACTi", 17},
    {"Vivotek", 18},  {"Arecont", 19}, {"PrivateEH", 20}, {"IMatek", 21}, {"Shany", 22},    {"VideoTrec", 23},
});

constexpr NameTable kLevels({{"Standard", 0}, {"High", 1}});

constexpr NameTable kSensorTypes({
    {"DoorMagnetism", 0},
    {"PassiveInfrared", 1},
    {"GasSensor", 2},
    {"SmokingSensor", 3},
    {"WaterSensor", 4},
    {"ActiveInfrared", 5},
    {"GlassSensor", 6},
    {"EmergencySwitch", 7},
    {"ShockSensor", 8},
    {"DoubleMethod", 9},
    {"ThreeMethod", 10},
    {"TempSensor", 11},
    {"HumiditySensor", 12},
    {"WindSensor", 13},
    {"CallButton", 14},
    {"GasPressure", 15},
    {"GasConcentration", 16},
    {"GasFlow", 17},
    {"OtherSensor", 18},
    {"Oil", 19},
    {"MileageSensor", 20},
    {"UrgencyButton", 21},
    {"Steal", 22},
    {"Perimeter", 23},
    {"PreventRemove", 24},
    {"DoorBell", 25},
    {"AlterVolt", 26},
    {"DirectVolt", 27},
    {"AlterCur", 28},
    {"DirectCur", 29},
    {"RSUGeneral", 30},
    {"RSUDoor", 31},
    {"RSUPowerOff", 32},
    {"Temp1500", 33},
    {"TempDS18B20", 34},
    {"Humidity1500", 35},
    {"Infrared", 36},
    {"FireAlarm", 37},
    {"CO2", 38},
    {"Sound", 39},
    {"PM25", 40},
    {"SF6", 41},
    {"O3", 42},
    {"AmbientLight", 43},
    {"SignInButton", 44},
    {"LiquidLevel", 45},
    {"Distance", 46},
    {"WaterFlow", 47},
    {"TempAndHumiSM7820B", 49},
    {"WattHurDDSU666", 50},
});

constexpr NameTable kConfigOptions({{"NeedRestart", VK_CONFIG_NEED_RESTART},
                                    {"NeedReboot", VK_CONFIG_NEED_REBOOT},
                                    {"WriteFileError", VK_CONFIG_WRITE_FILE_ERROR},
                                    {"CapsNotSupport", VK_CONFIG_CAPS_NOT_SUPPORTED},
                                    {"ValidateFailed", VK_CONFIG_VALIDATE_FAILED}});

}  // namespace

int32_t AudioFormatFromName(std::string_view name) { return kAudioFormats.ValueOf(name); }

std::string_view AudioFormatToName(int32_t format) { return kAudioFormats.NameOf(format, "PCM"); }

int32_t StreamNameToType(std::string_view name) { return kStreamTypes.ValueOf(name); }

std::string_view StreamTypeToName(int32_t type) { return kStreamTypes.NameOf(type, "Main"); }

int32_t DeviceClassFromName(std::string_view name) {
    return kDeviceClasses.FindIgnoringCase(name).value_or(0);
}

std::string_view DeviceClassToName(int32_t deviceClass) {
    return std::ranges::count(kWritableDeviceClasses, deviceClass) ? kDeviceClasses.NameOf(deviceClass) : "";
}

int32_t ProtocolTypeFromName(std::string_view name) { return kProtocolTypes.ValueOf(name); }

std::string_view ProtocolTypeToName(int32_t type) { return kProtocolTypes.NameOf(type); }

int32_t LevelFromName(std::string_view name) { return kLevels.ValueOf(name, -1); }

std::string_view LevelToName(int32_t level) { return kLevels.NameOf(level); }

int32_t ParseSensorType(std::string_view name) { return kSensorTypes.FindIgnoringCase(name).value_or(-1); }

ConfigOptionFlags ConfigOptionsToFlags(JsonView options) {
    ConfigOptionFlags flags = 0;
    for (JsonView option : options) flags |= static_cast<ConfigOptionFlags>(kConfigOptions.FromJson(option));
    return flags;
}

std::optional<std::string_view> TextBetween(std::string_view text, std::string_view opening,
                                            std::string_view closing) {
    const size_t start = text.find(opening);
    if (start == text.npos) return std::nullopt;
    text.remove_prefix(start + opening.size());
    const size_t end = text.find(closing);
    if (end == text.npos) return std::nullopt;
    return text.substr(0, end);
}

uint32_t ObjectIdFromJsonText(std::string_view text) {
    Json::Value root;
    return ParseJson(text, root) ? JsonView(root)["object"].AsUInt() : 0;
}

}  // namespace VELKOR
