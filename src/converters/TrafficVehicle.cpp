#include "converters/TrafficVehicle.h"

#include <algorithm>
#include <string_view>

#include "converters/TimeText.h"
#include "converters/UtcTime.h"
#include "foundation/NameTable.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

constexpr std::string_view kVehicleSizes[] = {"Light-duty", "Medium", "Oversize", "Minisize", "Largesize"};
constexpr std::string_view kCarTypes[] = {"", "TrustCar", "SuspiciousCar", "NormalCar"};
constexpr std::string_view kLaneTypes[] = {"Unknown", "Normal",    "NonMotor", "Light-duty",
                                           "Bus",     "Emergency", "Dangerous"};

// The bytes of the device's text, untranslated.
template <size_t N>
void ReadRawIfPresent(JsonView value, char (&field)[N]) {
    if (!value.IsNull()) CopyText(value.AsText(), field);
}

void ReadVehicleSize(JsonView value, int32_t& size) {
    size = -1;
    if (value.IsNull()) return;
    const auto* found = std::ranges::find(kVehicleSizes, value.AsText());
    if (found != std::end(kVehicleSizes)) size = 1 << (found - std::begin(kVehicleSizes));
}

void ReadDrivingDirection(JsonView value, char (&directions)[3][256]) {
    if (value.IsNull()) return;
    const int count = std::min(value.Size(), 3);
    if (count > 0) ReadRawIfPresent(value[0], directions[0]);
    for (int i = 1; i < count; ++i) Read(value[i], directions[i]);
}

void ReadUtcFields(JsonView value, DateTimeFields& time) { time = UtcToFields(value.AsInt()); }

}  // namespace

int ParseTrafficVehicle(JsonView object, TrafficVehicleRecord* record) {
    if (!record) return -1;
    TrafficVehicleRecord& r = *record;
    r = {};

    GetJsonStringIfPresent(object["PlateNumber"], r.plateNumber);
    ReadRawIfPresent(object["PlateType"], r.plateType);
    GetJsonStringIfPresent(object["PlateColor"], r.plateColor);
    GetJsonStringIfPresent(object["VehicleColor"], r.vehicleColor);
    Read(object["Speed"], r.speed);
    ReadRawIfPresent(object["Event"], r.event);
    ReadRawIfPresent(object["ViolationCode"], r.violationCode);
    GetJsonStringIfPresent(object["ViolationDesc"], r.violationDesc);
    Read(object["LowerSpeedLimit"], r.lowerSpeedLimit);
    Read(object["UpperSpeedLimit"], r.upperSpeedLimit);
    Read(object["OverSpeedMargin"], r.overSpeedMargin);
    Read(object["UnderSpeedMargin"], r.underSpeedMargin);
    Read(object["Lane"], r.lane);
    ReadVehicleSize(object["VehicleSize"], r.vehicleSize);
    Read(object["VehicleLength"], r.vehicleLength);
    Read(object["SnapshotMode"], r.snapshotMode);
    GetJsonStringIfPresent(object["ChannelName"], r.channelName);
    GetJsonStringIfPresent(object["MachineName"], r.machineName);
    GetJsonStringIfPresent(object["MachineGroup"], r.machineGroup);
    GetJsonStringIfPresent(object["RoadwayNo"], r.roadwayNo);
    ReadDrivingDirection(object["DrivingDirection"], r.drivingDirection);

    // A member whose value is null still gives an empty address, except for the device's own.
    if (object.Has("DeviceAddress")) r.deviceAddress = CopyOwnedText(object["DeviceAddress"]);
    if (HasMember(object, "MachineAddress")) r.machineAddress = CopyOwnedText(object["MachineAddress"]);
    if (HasMember(object, "DetailedAddress")) r.detailedAddress = CopyOwnedText(object["DetailedAddress"]);

    Read(object["VehicleSign"], r.vehicleSign);
    if (object.Has("Redundance")) ReadArray(object["Redundance"], r.redundance);
    ReadIfPresent(object["ActualShutter"], r.actualShutter);
    ReadSignedIfPresent(object["ActualGain"], r.actualGain);
    r.direction = 8;
    ReadSignedIfPresent(object["Direction"], r.direction);
    GetJsonStringIfPresent(object["DefendCode"], r.defendCode);
    ReadIfPresent(object["TrafficBlackListID"], r.trafficBlackListId);
    if (const JsonView rgb = object["VehicleColorRGB"]; IsRealArray(rgb)) ReadExactly(rgb, r.vehicleColorRgb);

    if (object["UTC"].IsInt()) ReadUtcFields(object["UTC"], r.utc);
    Read(object["RecNo"], r.recNo);
    GetJsonStringIfPresent(object["CustomParkNo"], r.customParkNo);
    if (const JsonView garage = object["StereoGarage"]; !garage.IsNull()) {
        ReadIfPresent(garage["DeckNo"], r.stereoGarage.deckNo);
        ReadIfPresent(garage["FreeDeckCount"], r.stereoGarage.freeDeckCount);
        ReadIfPresent(garage["FullDeckCount"], r.stereoGarage.fullDeckCount);
        ReadIfPresent(garage["TotalDeckCount"], r.stereoGarage.totalDeckCount);
    }
    Read(object["ViolationName"], r.violationName);
    if (object["Weight"].IsInt()) Read(object["Weight"], r.weight);
    GetJsonStringIfPresent(object["CustomRoadwayDirection"], r.customRoadwayDirection);
    if (object["PhysicalLane"].IsInt()) ReadSigned(object["PhysicalLane"], r.physicalLane);
    ReadIfPresent(object["MovingDirection"], r.movingDirection);
    if (object.Has("EleTagInfoUTC")) ReadUtcFields(object["EleTagInfoUTC"], r.eleTagInfoUtc);
    if (object.Has("CarWindow")) ParseRect(object["CarWindow"]["BoundingBox"], r.carWindowBoundingBox);

    const JsonView whiteList = object["WhiteList"];
    ReadFlag(whiteList["TrustCar"], r.whiteListTrustCar);
    ParseDateTime(whiteList["BeginTime"], r.whiteListBeginTime);
    ParseDateTime(whiteList["CancelTime"], r.whiteListCancelTime);
    ReadFlag(whiteList["AuthorityList"]["OpenGate"], r.whiteListOpenGate);

    r.carType = EnumFromJson(object["CarType"], kCarTypes);
    r.laneType = EnumFromJson(object["LaneType"], kLaneTypes);
    GetJsonStringIfPresent(object["VehicleBrandYearText"], r.vehicleBrandYearText);
    GetJsonStringIfPresent(object["Category"], r.category);

    const JsonView blackList = object["BlackList"];
    ReadFlag(blackList["Enable"], r.blackListEnable);
    ReadFlag(blackList["IsBlackCar"], r.blackListIsBlackCar);
    ParseDateTime(blackList["BeginTime"], r.blackListBeginTime);
    ParseDateTime(blackList["CancelTime"], r.blackListCancelTime);
    return 0;
}

}  // namespace VELKOR
