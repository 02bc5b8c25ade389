// The small status records of mobile and roadside devices: GPS receiver, weighing and radar, junction
// queues, snapshot sources, passenger tickets and intercom callers.
#pragma once

#include <cstdint>

#include <velkor/times.h>

#include "converters/Traffic.h"
#include "foundation/NameTable.h"

namespace VELKOR {

inline constexpr int kMaxGpsAlarmPoints = 128;

struct GpsStatus {
    int32_t time[6];  // year, month, day, hour, minute, second
    uint8_t reserved1[56];
    double longitude;  // in millionths of a degree
    double latitude;
    double altitude;
    double bearing;
    double speed;
    uint16_t satelliteCount;
    int32_t antennasStatus;     // 0 or 1; 2 when not given
    int32_t positioningResult;  // the same
    int32_t workStatus;
    uint32_t alarmPointCount;
    int32_t alarmPoints[kMaxGpsAlarmPoints];  // the library's alarm types
    uint8_t reserved2;
    uint8_t snr;
    int32_t source;  // 0 GPS, 1 inertial navigation
    uint32_t signalStrength;
    float hdop;
    float pdop;
};
static_assert(sizeof(GpsStatus) == 672);

// Does not clear the record.
void ParseGpsStatus(JsonView object, GpsStatus& status);

struct VehicleMeasurement {
    uint32_t roughWeight;
    uint32_t tareWeight;
    uint32_t netWeight;
    uint8_t reserved[40];
    uint32_t availableSpaces;
    int64_t radarAbsoluteTime;
    uint32_t radarVehicleId;
    uint32_t radarObuMac;
    float leftTemperature;
    float rightTemperature;
    float headTemperature;
    int32_t temperatureUnit;  // 0 centigrade, 1 fahrenheit, -1 other
};
static_assert(sizeof(VehicleMeasurement) == 88);

// Takes the groups that are present. Answers 1.
int ParseVehicleMeasurement(JsonView object, VehicleMeasurement& measurement);

// The position of the value's text among `names`, exactly, or `otherwise`.
int32_t ParseNameIndex(JsonView value, NameList names, int32_t otherwise);

struct TrafficQueueRecord {
    TrafficFlowStats flow;
    double backOfQueue;
    int32_t rank;  // 1 rapid, 2 trunk, 3 sub-trunk, 4 branch
    int32_t state;
};
static_assert(sizeof(TrafficQueueRecord) == 728);

// -1 for a null record, else 0.
int ParseTrafficQueue(JsonView object, TrafficQueueRecord* record);

struct SourceEventInfo {
    char event[32];
    DateTimeFieldsMs time;
    int32_t channel;
};
static_assert(sizeof(SourceEventInfo) == 72);

void ParseSourceEvent(JsonView object, SourceEventInfo& source);

struct PassengerTicket {
    uint8_t reserved1[56];
    uint32_t flag;
    uint8_t reserved2[4];
    char name[256];
    char citizenId[32];
    DateTimeFields departureTime;
    char destination[256];
    char scheduleId[64];
};
static_assert(sizeof(PassengerTicket) == 696);

// False for a null record.
bool ParsePassengerTicket(JsonView object, PassengerTicket* ticket);

struct IntercomCallerInfo {
    uint32_t reserved;
    int32_t callerType;  // 1 platform, 2 leader, 3 security
};

void ParseCallerType(JsonView object, IntercomCallerInfo& caller);

}  // namespace VELKOR
