// The details of alarm-input, storage, power, network, arming and alarm-panel events.
#include "alarm_access/events/EventDetails.h"
#include "foundation/Log.h"
#include "foundation/Names.h"
#include "foundation/NetTime.h"

namespace VELKOR {
namespace {

void BuildTimeOnly(const EventInput& in, AlarmEventInfo& info) {
    if (auto* d = NewDetail<EventTimeInfo>(info)) d->time = EventTime(in.data);
}

// A sensor that the library does not know is -1; no sensor named is 0.
int32_t SenseMethod(JsonView method) { return method.IsString() ? ParseSensorType(method.AsText()) : 0; }

void BuildAlarmLocal(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AlarmLocalInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    if (in.data.Has("SenseMethod")) d->senseMethod = ParseSensorType(in.data["SenseMethod"].AsText());
    Read(in.data["EventID"], d->eventId);
}

void BuildStorageLowSpace(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<StorageLowSpaceInfo>(info);
    if (!d) return;
    Read(in.data["Group"], d->group);
    Read(in.data["Device"], d->device);
    // Sizes beyond 32 bits may arrive as reals; one that no 64-bit number holds reads as 0.
    Read(in.data["Total"], d->total);
    Read(in.data["Free"], d->free);
    Read(in.data["Percent"], d->percent);
    d->time = EventTime(in.data);
}

void BuildStorageNotExist(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<StorageNotExistInfo>(info);
    if (!d) return;
    Read(in.data["Group"], d->group);
    d->time = EventTime(in.data);
}

void BuildStorageFailure(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<StorageFailureInfo>(info);
    if (!d) return;
    constexpr NameTable kErrors({{"Partition", VK_STORAGE_ERROR_PARTITION},
                                 {"InitializeFS", VK_STORAGE_ERROR_INITIALIZE_FS},
                                 {"ReadData", VK_STORAGE_ERROR_READ_DATA},
                                 {"WriteData", VK_STORAGE_ERROR_WRITE_DATA},
                                 {"RaidFailed", VK_STORAGE_ERROR_RAID_FAILED},
                                 {"RaidDegraded", VK_STORAGE_ERROR_RAID_DEGRADED}});
    Read(in.data["Group"], d->group);
    Read(in.data["Device"], d->device);
    Read(in.data["Path"], d->path);
    d->error = kErrors.FromJson(in.data["Error"]);
    d->time = EventTime(in.data);
}

// Temperatures and fan speeds share a layout, but not the type of their readings.
template <class Info>
void BuildReading(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<Info>(info);
    if (!d) return;
    Read(in.data["Name"], d->name);
    Read(in.data["Current"], d->current);
    Read(in.data["Range"][0], d->rangeLow);
    Read(in.data["Range"][1], d->rangeHigh);
    d->time = EventTime(in.data);
}

void BuildNetAbort(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<NetAbortInfo>(info);
    if (!d) return;
    d->index = in.index;
    d->time = EventTime(in.data);
}

void BuildPowerFault(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<PowerFaultInfo>(info);
    if (!d) return;
    d->powerType = WordIndexIgnoringCase(in.data["PowerType"], {"Main", "Backup"}, 0);
    d->fault = 0;  // "Lost" is the only fault there is
    d->time = EventTime(in.data);
}

void BuildChassisIntruded(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<ChassisIntrudedInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    Read(in.data["ReaderID"], d->readerId);
    Read(in.data["EventID"], d->eventId);
    Read(in.data["SN"], d->serialNumber);
    ReadRealTime(in.data, d->realTimeValid, d->realTime);
}

void BuildArmModeChange(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<ArmModeChangeInfo>(info);
    if (!d) return;
    constexpr NameTable kModes({{"Disarming", 0}, {"Arming", 1}, {"PartArming", 3}});
    d->time = EventTime(in.data);
    d->mode = kModes.FindIgnoringCase(in.data["Mode"].AsText()).value_or(-1);
    Read(in.data["ID"], d->id);
    d->triggerMode = ParseTriggerMode(in.data);
    Read(in.data["UserCode"], d->userCode);
}

void BuildBypassModeChange(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<BypassModeChangeInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    ReadFlag(in.data["Extended"], d->extended);
    d->mode = WordIndexIgnoringCase(in.data["Mode"], {"Bypass", "Normal", "Isolated"}, 1);
    Read(in.data["ID"], d->id);
    d->triggerMode = ParseTriggerMode(in.data);
}

void BuildCidEvent(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<CIDEventInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    Read(in.data["CID"], d->cid);
}

void BuildEmergencyCall(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<RCEmergencyCallInfo>(info);
    if (!d) return;
    d->alarmType = WordIndexIgnoringCase(in.data["AlarmType"],
                                         {"", "Fire", "Duress", "Robber", "Medical", "Emergency"}, 0);
    d->time = EventTime(in.data);
    d->mode = WordIndexIgnoringCase(in.data["Mode"], {"", "Keyboard", "WirelessControl"}, 0);
    Read(in.data["ID"], d->id);
}

void BuildBatteryPower(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<BatteryPowerInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    Read(in.data["Percent"], d->percent);
    Read(in.data["Voltage"], d->voltage);
    ReadFlag(in.data["Charging"], d->charging);
}

void BuildDefenceStatusChange(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<DefenceStatusChangeInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    d->status = WordIndexIgnoringCase(in.data["Status"], {"Bypass", "Open", "Close", "Alarming"}, 1);
}

void BuildProfileAlarmTransmit(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<ProfileAlarmTransmitInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    d->senseMethod = SenseMethod(in.data["SenseMethod"]);
    Read(in.data["UserID"], d->userId);
    d->deviceSourceType = WordIndexIgnoringCase(in.data["DevSrcType"], {"Digit", "Analog", "SmartLock"}, 1);
    d->alarmType =
        WordIndexIgnoringCase(in.data["AlarmType"], {"PreventRemove", "LowerPower", "Key", "Duress"}, 1);
    ReadRealTime(in.data, d->realTimeValid, d->realTime);
}

void BuildModuleLost(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<ModuleLostInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    d->index = in.index;
    d->busType = WordIndexIgnoringCase(in.data["Type"], {"M-BUS", "RS-485", "CAN", "NET"}, 1);
    d->addressCount = ReadArray(in.data["Addr"].AsArray(), d->addresses);
    Read(in.data["DevType"], d->deviceType);
    ReadFlag(in.data["Online"], d->online);
    Read(in.data["SN"], d->serialNumber);
}

void BuildAutoInspection(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AutoInspectionInfo>(info);
    if (!d) return;
    d->time = EventTime(in.data);
    if (const JsonView start = in.data["StartTime"]; start.IsString()) {
        // A text in another form keeps the fields that were read before it went wrong.
        d->startTime.dwSize = sizeof d->startTime;
        if (!ParseTimeText(start, d->startTime)) LOG_ERROR("Failed to parse StartTime.");
    }
    if (const JsonView result = in.data["CheckResult"]; result.IsBool()) d->checkResult = result.AsBool();
}

constexpr NamedDetail kAlarmDetails[] = {
    {"AlarmLocal", BuildAlarmLocal},
    {"VideoMotion", nullptr},
    {"VideoLoss", nullptr},
    {"VideoBlind", nullptr},
    {"AlarmExtended", BuildTimeOnly},
    {"Emergency", BuildTimeOnly},
    {"StorageLowSpace", BuildStorageLowSpace},
    {"StorageNotExist", BuildStorageNotExist},
    {"StorageFailure", BuildStorageFailure},
    {"BatteryLowPower", BuildTimeOnly},
    {"TemperatureAlarm", BuildReading<TemperatureAlarmInfo>},
    {"FanSpeedAlarm", BuildReading<FanSpeedAlarmInfo>},
    {"RecordFailure", nullptr},
    {"NetAbort", BuildNetAbort},
    {"IPConflict", BuildTimeOnly},
    {"MacConflict", BuildTimeOnly},
    {"PowerFault", BuildPowerFault},
    {"ChassisIntruded", BuildChassisIntruded},
    {"AlarmInputSourceSignal", BuildTimeOnly},
    {"ArmModeChange", BuildArmModeChange},
    {"BypassModeChange", BuildBypassModeChange},
    {"AlarmClear", BuildTimeOnly},
    {"CIDEvent", BuildCidEvent},
    {"RCEmergencyCall", BuildEmergencyCall},
    {"BatteryPower", BuildBatteryPower},
    {"BellStatus", BuildTimeOnly},
    {"DefenceStatusChange", BuildDefenceStatusChange},
    {"PSTNBreakLine", BuildTimeOnly},
    {"ProfileAlarmTransmit", BuildProfileAlarmTransmit},
    {"ModuleLost", BuildModuleLost},
    {"AutoInspection", BuildAutoInspection},
    {"OpenDoorGroup", BuildTimeOnly},
};

}  // namespace

std::span<const NamedDetail> AlarmDetails() { return kAlarmDetails; }

}  // namespace VELKOR
