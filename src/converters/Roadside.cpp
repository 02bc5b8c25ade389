/*
 * Reads small, unrelated status records of mobile and roadside devices from JSON, each through its
 * own function. What they share is the handling of names, by position in a table, and of missing
 * members, which in many cases leave their fields alone. The exceptions store a marker instead,
 * such as 2 for an unknown GPS flag, so check each field before relying on an old value.
 */
#include "converters/Roadside.h"

#include <algorithm>
#include <string_view>

#include "converters/Fields.h"
#include "converters/Position.h"
#include "converters/TimeText.h"
#include "foundation/legacy/Tables.h"

namespace VELKOR {
namespace {

// This table and the next start with a real name at 0, so ParseNameIndex needs a fallback from its
// caller. The two after them begin with an empty entry, which makes "Rapid" and "Platform" 1.
constexpr std::string_view kSources[] = {"GPS", "InertialNavigation"};
constexpr std::string_view kTemperatureUnits[] = {"Centigrade", "Fahrenheit"};
constexpr std::string_view kRoadRanks[] = {"", "Rapid", "Trunk", "SubTrunk", "Branch"};
constexpr std::string_view kCallers[] = {"", "Platform", "Leader", "Security"};

// 2 when the device does not say.
int32_t FlagOrUnknown(JsonView value) { return value.IsNull() ? 2 : value.AsBool() ? 1 : 0; }

}  // namespace

void ParseGpsStatus(JsonView object, GpsStatus& status) {
    ReadAtLeast(object["Time"], status.time);
    // DmsToDegreesScaled answers 0 for fewer than three elements, so a missing longitude must be
    // skipped here or it would replace the stored one with 0.
    if (object.Has("Longitude")) status.longitude = DmsToDegreesScaled(object["Longitude"]);
    if (object.Has("Latitude")) status.latitude = DmsToDegreesScaled(object["Latitude"]);
    ReadIfPresent(object["Altitude"], status.altitude);
    ReadIfPresent(object["Bearing"], status.bearing);
    ReadIfPresent(object["Speed"], status.speed);
    ReadSignedIfPresent(object["SatelliteCount"], status.satelliteCount);
    // Assigned on every call: a missing flag overwrites the earlier state with 2 instead of
    // keeping it.
    status.antennasStatus = FlagOrUnknown(object["AntennasStatus"]);
    status.positioningResult = FlagOrUnknown(object["PositioningResult"]);
    ReadIfPresent(object["WorkStatus"], status.workStatus);
    if (const JsonView points = object["AlarmPoints"]; !points.IsNull()) {
        // The count comes from ReadArray and belongs to the entries of alarmPoints; both keep
        // their values when the device sends no AlarmPoints. Each number is translated from the
        // device's numbering to the library's alarm types.
        status.alarmPointCount = ReadArray(points, status.alarmPoints, [](JsonView point, int32_t& type) {
            type = legacy::GpsAlarmPointToAlarmType(point.AsInt());
        });
    }
    ReadSigned(object["SNR"], status.snr);
    // A source that is not in the table is stored as 0, the same as "GPS".
    status.source = ParseNameIndex(object["Source"], kSources, 0);
    ReadIfPresent(object["SignalStrength"], status.signalStrength);
    ReadIfPresent(object["HDOP"], status.hdop);
    ReadIfPresent(object["PDOP"], status.pdop);
}

int32_t ParseNameIndex(JsonView value, NameList names, int32_t otherwise) {
    // The end of the list means no match; otherwise the distance from the start is the answer, so
    // "Fahrenheit" among the temperature units gives 1.
    const auto found = FindName(names, value.AsText());
    return found == names.end() ? otherwise : static_cast<int32_t>(found - names.begin());
}

int ParseVehicleMeasurement(JsonView object, VehicleMeasurement& measurement) {
    if (const JsonView weigh = object["WeighInfo"]; !weigh.IsNull()) {
        Read(weigh["Rough"], measurement.roughWeight);
        Read(weigh["Tare"], measurement.tareWeight);
        Read(weigh["Net"], measurement.netWeight);
    }
    ReadIfPresent(object["AvailableSpaceNum"], measurement.availableSpaces);
    if (const JsonView radar = object["RadarFreeStream"]; !radar.IsNull()) {
        // The time is read as a double and its fraction cut off.
        measurement.radarAbsoluteTime = Truncate<int64_t>(radar["ABSTime"].AsDouble());
        Read(radar["VehicleID"], measurement.radarVehicleId);
        Read(radar["OBUMAC"], measurement.radarObuMac);
    }
    if (const JsonView temperature = object["MeasureTemper"]; !temperature.IsNull()) {
        Read(temperature["LeftTemperature"], measurement.leftTemperature);
        Read(temperature["RightTemperature"], measurement.rightTemperature);
        Read(temperature["HeadTemperature"], measurement.headTemperature);
        // The fallback is -1 because 0 already means centigrade.
        measurement.temperatureUnit = ParseNameIndex(temperature["TemperatureUnit"], kTemperatureUnits, -1);
    }
    return 1;
}

int ParseTrafficQueue(JsonView object, TrafficQueueRecord* record) {
    if (!record) return -1;
    // The flow statistics and the queue's own members lie side by side in the same JSON object, so
    // both are read from it.
    ParseTrafficFlowStats(object, &record->flow);
    ReadIfPresent(object["BackOfQueue"], record->backOfQueue);
    record->rank = EnumFromJson(object["Rank"], kRoadRanks);
    ReadIfPresent(object["State"], record->state);
    return 0;
}

void ParseSourceEvent(JsonView object, SourceEventInfo& source) {
    GetJsonStringIfPresent(object["SrcEvent"], source.event);
    if (object.Has("SrcTime")) ParseDateTimeMs(object["SrcTime"], source.time);
    ReadIfPresent(object["SrcChannel"], source.channel);
}

bool ParsePassengerTicket(JsonView object, PassengerTicket* ticket) {
    if (!ticket) return false;
    ReadIfPresent(object["Flag"], ticket->flag);
    Read(object["Name"], ticket->name);
    Read(object["CitizenID"], ticket->citizenId);
    ParseSlashDateTime(object["DepartureTime"], ticket->departureTime);
    Read(object["Destination"], ticket->destination);
    Read(object["ScheduleID"], ticket->scheduleId);
    return true;
}

void ParseCallerType(JsonView object, IntercomCallerInfo& caller) {
    // Reset first, so that a reused record does not keep the previous caller when the key is
    // missing. "Leader" gives 2.
    caller.callerType = 0;
    if (object.Has("Caller")) caller.callerType = EnumFromJson(object["Caller"], kCallers);
}

}  // namespace VELKOR
