// One vehicle as a traffic camera at a junction or checkpoint reports it.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/Fields.h"
#include "converters/Shapes.h"

namespace VELKOR {

struct StereoGarage {
    int32_t deckNo;
    int32_t freeDeckCount;
    int32_t fullDeckCount;
    int32_t totalDeckCount;
};

struct TrafficVehicleRecord {
    char plateNumber[32];
    char plateType[32];
    char plateColor[32];
    char vehicleColor[32];
    int32_t speed;
    char event[64];
    char violationCode[32];
    char violationDesc[64];
    int32_t lowerSpeedLimit;
    int32_t upperSpeedLimit;
    int32_t overSpeedMargin;
    int32_t underSpeedMargin;
    int32_t lane;
    int32_t vehicleSize;  // one bit: 1 light, 2 medium, 4 oversize, 8 mini, 16 large; -1 none
    float vehicleLength;
    int32_t snapshotMode;
    char channelName[32];
    char machineName[256];
    char machineGroup[256];
    char roadwayNo[64];
    char drivingDirection[3][256];
    OwnedText deviceAddress;
    char vehicleSign[32];
    uint8_t redundance[8];
    uint8_t reserved1[120];
    OwnedText machineAddress;
    float actualShutter;
    uint8_t actualGain;
    uint8_t direction;  // 8 when the device gives none
    OwnedText detailedAddress;
    char defendCode[64];
    int32_t trafficBlackListId;
    uint32_t vehicleColorRgb[4];
    DateTimeFields utc;
    int32_t recNo;
    char customParkNo[33];
    StereoGarage stereoGarage;
    char violationName[64];
    int32_t weight;
    char customRoadwayDirection[32];
    uint8_t physicalLane;
    uint32_t movingDirection;
    DateTimeFields eleTagInfoUtc;
    FourNumbers carWindowBoundingBox;
    int32_t whiteListTrustCar;
    DateTimeFields whiteListBeginTime;
    DateTimeFields whiteListCancelTime;
    int32_t whiteListOpenGate;
    uint8_t reserved2[48];
    int32_t carType;   // 1 trusted, 2 suspicious, 3 normal
    int32_t laneType;  // 1 normal, 2 non-motor, 3 light-duty, 4 bus, 5 emergency, 6 dangerous
    char vehicleBrandYearText[64];
    char category[32];
    int32_t blackListEnable;
    int32_t blackListIsBlackCar;
    DateTimeFields blackListBeginTime;
    DateTimeFields blackListCancelTime;
    uint8_t reserved3[272];
};
static_assert(sizeof(TrafficVehicleRecord) == ByPointerWidth(2728, 2744));

// Clears the record and fills it; what is missing or malformed keeps the cleared value or the default. -1 for
// a null record, else 0.
int ParseTrafficVehicle(JsonView object, TrafficVehicleRecord* record);

}  // namespace VELKOR
