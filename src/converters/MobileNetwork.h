// The configuration of a device's 3G, 4G or 5G modem.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/TimeText.h"

namespace VELKOR {

struct MobileNetworkConfig {
    uint32_t reserved;
    int32_t enable;
    int32_t index;  // read, never written
    int32_t keepAlive;
    int32_t apn;  // -1 not given, 0 the text in apnText, 1 "CTNET", 2 "CMNET", 3 "UNINET"
    char apnText[32];
    int32_t authMode;  // 0 not given, 1 none, 2 PAP, 3 CHAP
    char userName[64];
    char password[64];
    int32_t autoDial;
    WeekTimeSection timeSections[kDaysPerWeek][kSectionsPerDay];  // when to dial
    uint32_t fluxTactic;  // 0 not given, else the device's number plus one
    uint32_t fluxUp;
    uint32_t flux;
    int32_t dayFluxTactic;  // 0 not given, 1 by volume, 2 by time
    uint32_t dayFluxUp;
    uint32_t dayFluxUse;
    int32_t dayFluxAction;  // 0 not given, 1 nothing, 2 take the link down
    int32_t workMode;       // in the table of radio modes; -1 not given
    char dialNumber[32];
    int32_t activate;
    char cardNumber[32];
    char imei[16];
    char pin[16];
    char iccid[32];
};
static_assert(sizeof(MobileNetworkConfig) == 1528);

// Leaves the record alone for null. Numbers and texts that are missing read as 0 and the empty text.
void ParseMobileNetwork(JsonView object, MobileNetworkConfig& config);
// Leaves out, with a warning, what the record does not say. Answers 1.
int BuildMobileNetworkJson(const MobileNetworkConfig& config, Json::Value& object);

}  // namespace VELKOR
