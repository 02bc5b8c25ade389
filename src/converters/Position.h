// Geographic positions, which devices give as [degrees, minutes, seconds].
#pragma once

#include <cstdint>

#include "foundation/Json.h"

namespace VELKOR {

struct GpsPosition {
    int32_t longitude;  // in millionths of a degree
    int32_t latitude;
    double altitude;
    double speed;
    double bearing;
};
static_assert(sizeof(GpsPosition) == 32);

// Both give millionths of a degree, and 0 for fewer than three elements. The first has only single precision.
int32_t DmsToMicroDegrees(JsonView dms);
double DmsToDegreesScaled(JsonView dms);

// The seconds are cut, not rounded, to two decimals.
void BuildDms(Json::Value& value, double degrees);

void ParseGpsPosition(JsonView json, GpsPosition& position);

}  // namespace VELKOR
