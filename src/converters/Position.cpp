/*
 * Converts between [degrees, minutes, seconds] arrays and single numbers. The two directions
 * differ in unit: reading gives millionths of a degree, while BuildDms takes plain degrees.
 */
#include "converters/Position.h"

#include <cmath>

#include "converters/Fields.h"

namespace VELKOR {
namespace {

template <std::floating_point Real>
Real MicroDegrees(JsonView dms) {
    if (dms.Size() < 3) return 0;
    const auto degrees = static_cast<Real>(dms[0].AsUInt());
    const auto minutes = static_cast<Real>(dms[1].AsUInt());
    const auto seconds = static_cast<Real>(dms[2].AsDouble());
    // For [30, 15, 36] this is 30 + 0.25 + 0.01 = 30.26 degrees, or 30260000.
    return (degrees + minutes / 60 + seconds / 3600) * 1'000'000;
}

}  // namespace

int32_t DmsToMicroDegrees(JsonView dms) { return Truncate<int32_t>(MicroDegrees<float>(dms)); }

double DmsToDegreesScaled(JsonView dms) { return MicroDegrees<double>(dms); }

// Each step carries the fraction on to the next unit: 30.2578125 leaves 15.46875 minutes, then
// 28.125 seconds, and is written as [30, 15, 28.12].
void BuildDms(Json::Value& value, double degrees) {
    const double minutes = (degrees - std::trunc(degrees)) * 60;
    const double seconds = (minutes - std::trunc(minutes)) * 60;
    Element(value, 0) = Truncate<int32_t>(degrees);
    Element(value, 1) = Truncate<int32_t>(minutes);
    Element(value, 2) = Truncate<int32_t>(seconds * 100) / 100.0;
}

void ParseGpsPosition(JsonView json, GpsPosition& position) {
    position.longitude = DmsToMicroDegrees(json["Longitude"]);
    position.latitude = DmsToMicroDegrees(json["Latitude"]);
    Read(json["Altitude"], position.altitude);
    Read(json["Speed"], position.speed);
    Read(json["Bearing"], position.bearing);
}

}  // namespace VELKOR
