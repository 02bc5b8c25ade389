// What traffic devices report of weighed vehicles, vehicle passages and the flow on a lane.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "foundation/Json.h"

namespace VELKOR {

inline constexpr int kMaxAxles = 8;

struct AxleWeights {
    uint32_t axleCount;  // at most kMaxAxles
    uint32_t maxDistance;
    uint32_t weights[kMaxAxles];
    uint32_t distances[kMaxAxles - 1];  // between neighbouring axles
    uint32_t overWeight;
    uint32_t totalWeight;
    uint32_t axisType;
};
static_assert(sizeof(AxleWeights) == 80);

// Answers 1.
int ParseAxleWeights(JsonView object, AxleWeights& axles);

struct VehiclePassage {
    uint32_t vehicleId;
    uint32_t length;
    uint32_t width;
    uint32_t height;
    uint32_t volume;
    uint32_t lane;
    int32_t direction;  // 0, 1, or 2 for the device's -1
    char time[32];
    uint32_t railingHeight;
    uint32_t speed;
    int32_t vehicleType;  // 0-9
    uint32_t axleCount;
    uint32_t axisType;
};
static_assert(sizeof(VehiclePassage) == 80);

void ParseVehiclePassage(JsonView object, VehiclePassage& passage);

struct TrafficFlowStats {
    char machineAddress[256];
    char machineName[256];
    char drivingDirection[3][32];
    int32_t lane;
    DateTimeFieldsMs time;  // UTC
    int32_t period;
    int32_t vehicles;
    float averageSpeed;
    float averageLength;
    float timeOccupancy;
    float spaceOccupancy;
    float spaceHeadway;
    float timeHeadway;
    float density;
    int32_t overSpeedVehicles;
    int32_t underSpeedVehicles;
    int32_t largeVehicles;
    int32_t mediumVehicles;
    int32_t smallVehicles;
    int32_t motoVehicles;
    int32_t longVehicles;
};
static_assert(sizeof(TrafficFlowStats) == 712);

// Takes the members that are present and leaves the others. -1 for a null record, else 0.
int ParseTrafficFlowStats(JsonView object, TrafficFlowStats* stats);

enum class NumberRead { kSigned, kUnsigned };

// "UTC" seconds and "UTCMS" into a stamp, missing ones as 0. Devices differ in how they mean the numbers.
void ReadUtcStamp(JsonView object, DateTimeFieldsMs& stamp, NumberRead read);

}  // namespace VELKOR
