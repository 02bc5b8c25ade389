#include "converters/Traffic.h"

#include <algorithm>

#include "converters/Fields.h"
#include "converters/SmallReaders.h"
#include "converters/UtcTime.h"

namespace VELKOR {

int ParseAxleWeights(JsonView object, AxleWeights& axles) {
    axles.axleCount = std::min<uint32_t>(object["AxleNum"].AsUInt(), kMaxAxles);
    Read(object["MaxDistance"], axles.maxDistance);
    if (IsRealArray(object["AxleWeightInfo"]))
        ReadArray(object["AxleWeightInfo"], FirstOf(axles.weights, axles.axleCount));
    if (IsRealArray(object["AxleLengthInfo"]))
        ReadArray(object["AxleLengthInfo"], FirstOf(axles.distances, int64_t{axles.axleCount} - 1));
    Read(object["OverWeight"], axles.overWeight);
    Read(object["TotalWeight"], axles.totalWeight);
    Read(object["AxisType"], axles.axisType);
    return 1;
}

void ParseVehiclePassage(JsonView object, VehiclePassage& passage) {
    Read(object["VehId"], passage.vehicleId);
    Read(object["VehLength"], passage.length);
    Read(object["VehWidth"], passage.width);
    Read(object["VehHeight"], passage.height);
    Read(object["VehVolume"], passage.volume);
    Read(object["Lane"], passage.lane);
    if (const int32_t direction = object["Dir"].AsInt(); direction >= -1 && direction <= 1)
        passage.direction = direction < 0 ? 2 : direction;
    Read(object["Time"], passage.time);
    Read(object["RailingHigh"], passage.railingHeight);
    Read(object["VehSpeed"], passage.speed);
    passage.vehicleType = ParseIntInRange(object["VehType"], 0, 9, 0);
    Read(object["AxisNum"], passage.axleCount);
    Read(object["AxisType"], passage.axisType);
}

void ReadUtcStamp(JsonView object, DateTimeFieldsMs& stamp, NumberRead read) {
    const auto number = [read](JsonView value) {
        return read == NumberRead::kSigned ? value.AsInt() : static_cast<int32_t>(value.AsUInt());
    };
    stamp = UtcSecondsToTime(number(object["UTC"]));
    stamp.millisecond = number(object["UTCMS"]);
}

int ParseTrafficFlowStats(JsonView object, TrafficFlowStats* stats) {
    if (!stats) return -1;
    TrafficFlowStats& s = *stats;
    GetJsonStringIfPresent(object["MachineAddress"], s.machineAddress);
    GetJsonStringIfPresent(object["MachineName"], s.machineName);
    if (const JsonView directions = object["DrivingDirection"]; !directions.IsNull()) {
        // The first names a direction by a word that is not translated.
        ReadBytes(directions[0], s.drivingDirection[0]);
        for (int i = 1; i < 3; ++i) Read(directions[i], s.drivingDirection[i]);
    }
    ReadIfPresent(object["Lane"], s.lane);
    if (object.Has("UTC")) s.time = UtcSecondsToTime(static_cast<int32_t>(object["UTC"].AsUInt()));
    if (object.Has("UTCMS")) s.time.millisecond = static_cast<int32_t>(object["UTCMS"].AsUInt());
    ReadIfPresent(object["Period"], s.period);
    ReadIfPresent(object["Vehicles"], s.vehicles);
    ReadIfPresent(object["AverageSpeed"], s.averageSpeed);
    ReadIfPresent(object["AverageLength"], s.averageLength);
    ReadIfPresent(object["TimeOccupyRatio"], s.timeOccupancy);
    ReadIfPresent(object["SpaceOccupyRatio"], s.spaceOccupancy);
    ReadIfPresent(object["SpaceHeadway"], s.spaceHeadway);
    ReadIfPresent(object["TimeHeadway"], s.timeHeadway);
    ReadIfPresent(object["Density"], s.density);
    ReadIfPresent(object["OverSpeedVehicles"], s.overSpeedVehicles);
    ReadIfPresent(object["UnderSpeedVehicles"], s.underSpeedVehicles);
    ReadIfPresent(object["LargeVehicles"], s.largeVehicles);
    ReadIfPresent(object["MediumVehicles"], s.mediumVehicles);
    ReadIfPresent(object["SmallVehicles"], s.smallVehicles);
    ReadIfPresent(object["MotoVehicles"], s.motoVehicles);
    ReadIfPresent(object["LongVehicles"], s.longVehicles);
    return 0;
}

}  // namespace VELKOR
