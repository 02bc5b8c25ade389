#include "converters/MobileNetwork.h"

#include <algorithm>
#include <string_view>

#include "converters/Fields.h"
#include "foundation/Log.h"
#include "foundation/NameTable.h"

// The converters' one log line, which names their source.
#define LOG_CONVERTER_WARN(...)                                                            \
    (::VELKOR::LogWants(::VELKOR::kLogWarn)                                                \
         ? ::VELKOR::LogPrintAt({"JsonParser", __LINE__, ::VELKOR::kLogWarn}, __VA_ARGS__) \
         : void())

namespace VELKOR {
namespace {

constexpr std::string_view kApns[] = {"", "CTNET", "CMNET", "UNINET"};
constexpr std::string_view kAuthModes[] = {"", "No", "PAP", "CHAP"};
constexpr std::string_view kDayFluxTactics[] = {"", "ByFlux", "ByTime"};
constexpr std::string_view kDayFluxActions[] = {"", "Nothing", "3GNetDown"};
constexpr std::string_view kWorkModes[] = {"",         "CDMA1x",  "EVDO", "TD-SCDMA", "WCDMA",     "EDGE",
                                           "TDD-LTE",  "FDD-LTE", "GPRS", "NR",       "NOSERVICE", "AMPS",
                                           "CDMA2000", "GSM",     "LTE",  "TD-LTE",   "Auto"};
static_assert(std::size(kWorkModes) == 17);

// A name for a number that is not 0; the empty text beyond the table.
void WriteName(Json::Value& object, const char* key, int32_t number, NameList names, const char* unknown) {
    if (number == 0) {
        LOG_CONVERTER_WARN("%s", unknown);
        return;
    }
    object[key] = EnumToName(number, names);
}

}  // namespace

void ParseMobileNetwork(JsonView object, MobileNetworkConfig& config) {
    if (object.IsNull()) return;
    ReadFlag(object["Enable"], config.enable);
    Read(object["Index"], config.index);
    Read(object["KeepAlive"], config.keepAlive);
    if (object.Has("APN")) {
        config.apn = EnumFromJson(object["APN"], kApns);
        Read(object["APN"], config.apnText);
    } else {
        config.apn = -1;
    }
    config.authMode = EnumFromJson(object["AuthMode"], kAuthModes);
    Read(object["UserName"], config.userName);
    Read(object["Password"], config.password);
    ReadFlag(object["AutoDial"], config.autoDial);
    if (const JsonView days = object["TimeSection"]; !days.IsNull()) {
        for (int day = 0; day < kDaysPerWeek; ++day) {
            for (int section = 0; section < kSectionsPerDay; ++section) {
                // A section is taken whole or not at all.
                WeekTimeSection read{};
                if (ParseWeekSection(days[day][section], read)) config.timeSections[day][section] = read;
            }
        }
    }
    const uint32_t tactic = object["3GFluxTactic"].AsUInt();
    config.fluxTactic = tactic <= 1 ? tactic + 1 : 0;
    Read(object["3GFluxUp"], config.fluxUp);
    Read(object["3GFlux"], config.flux);
    config.dayFluxTactic = EnumFromJson(object["Day3GFluxTactic"], kDayFluxTactics);
    Read(object["Day3GFluxUp"], config.dayFluxUp);
    Read(object["Day3GFluxUse"], config.dayFluxUse);
    config.dayFluxAction = EnumFromJson(object["Day3GFluxAction"], kDayFluxActions);
    config.workMode = EnumFromJson(object["WorkMode"], kWorkModes);
    Read(object["DailNumber"], config.dialNumber);
    ReadFlag(object["Activate"], config.activate);
    Read(object["CardNum"], config.cardNumber);
    Read(object["IMEI"], config.imei);
    Read(object["PIN"], config.pin);
    Read(object["ICCID"], config.iccid);
}

int BuildMobileNetworkJson(const MobileNetworkConfig& config, Json::Value& object) {
    object["Enable"] = config.enable == 1;
    object["KeepAlive"] = config.keepAlive;
    if (config.apn == -1) {
        LOG_CONVERTER_WARN("APN is unknown!");
    } else if (config.apn == 0) {
        Write(object["APN"], config.apnText);
    } else {
        object["APN"] = EnumToName(config.apn, kApns);
    }
    WriteName(object, "AuthMode", config.authMode, kAuthModes, "emAuthMode is unknown!");
    Write(object["UserName"], config.userName);
    Write(object["Password"], config.password);
    object["AutoDial"] = config.autoDial == 1;
    for (int day = 0; day < kDaysPerWeek; ++day)
        BuildWeekSectionArray(object["TimeSection"][day], config.timeSections[day]);
    if (config.fluxTactic == 0) {
        LOG_CONVERTER_WARN("3GFluxTactic is unknown!");
    } else {
        // A host may store a negative number here, which the device is sent as 0.
        object["3GFluxTactic"] = std::max(static_cast<int32_t>(config.fluxTactic), 1) - 1;
    }
    object["3GFluxUp"] = config.fluxUp;
    object["3GFlux"] = config.flux;
    WriteName(object, "Day3GFluxTactic", config.dayFluxTactic, kDayFluxTactics,
              "Day3GFluxTactic is unknown!");
    object["Day3GFluxUp"] = config.dayFluxUp;
    object["Day3GFluxUse"] = config.dayFluxUse;
    WriteName(object, "Day3GFluxAction", config.dayFluxAction, kDayFluxActions,
              "Day3GFluxAction is unknown!");
    if (config.workMode == -1) {
        LOG_CONVERTER_WARN("emWorkMode is unknown!");
    } else {
        object["WorkMode"] = EnumToName(config.workMode, kWorkModes, RowZero::kIsAValue);
    }
    Write(object["DailNumber"], config.dialNumber);
    object["Activate"] = config.activate == 1;
    Write(object["CardNum"], config.cardNumber);
    Write(object["IMEI"], config.imei);
    Write(object["PIN"], config.pin);
    Write(object["ICCID"], config.iccid);
    return 1;
}

}  // namespace VELKOR
