// The details of the codes that the library knows by the code table's number. They have no dwSize, and their
// times are the shared calendar records.
#include "alarm_access/events/EventDetails.h"
#include "converters/UtcTime.h"

namespace VELKOR {
namespace {

enum class Seconds { kSigned, kUnsigned };

int32_t SecondsOf(JsonView utc, Seconds kind) {
    return kind == Seconds::kSigned ? utc.AsInt() : static_cast<int32_t>(utc.AsUInt());
}

// All 0 when the device gives no time.
DateTimeFieldsMs TimeIfGiven(JsonView data, Seconds kind = Seconds::kSigned) {
    return data.Has("UTC") ? UtcSecondsToTime(SecondsOf(data["UTC"], kind)) : DateTimeFieldsMs{};
}

// 1970-01-01 when the device gives no time.
DateTimeFieldsMs TimeAlways(JsonView data) { return UtcSecondsToTime(data["UTC"].AsInt()); }

void ReadRealTimeMs(JsonView data, VK_BOOL& valid, DateTimeFieldsMs& time) {
    if (!data.Has("RealUTC")) return;
    valid = VK_TRUE;
    time = UtcSecondsToTime(data["RealUTC"].AsInt());
    time.millisecond = static_cast<int32_t>(data["UTCMS"].AsUInt());
}

StartStopAction StartStop(int32_t action) {
    return action == VK_EVENT_START ? 1 : action == VK_EVENT_STOP ? 2 : 0;
}

void BuildWirelessLowPower(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<WireLessDevLowPowerInfo>(info, true);
    if (!d) return;
    const JsonView data = in.data;
    if (data.Has("LowPower")) d->lowPower = WordIndexIgnoringCase(data["LowPower"], {"false", "true"}, 0, 2);
    if (data.Has("UTC")) d->time = UtcToFields(SecondsOf(data["UTC"], Seconds::kUnsigned));
    Read(data["ID"], d->id);
    d->deviceType = WordIndexIgnoringCase(
        data["Type"], {"RemoteControl", "Defence", "KeyBoard", "Magnetomer", "AlarmBell", "SmartLock"}, 1);
    Read(data["SN"], d->serialNumber);
    Read(data["Percent"], d->percent);
}

void BuildDefenceArmModeChange(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<DefenceArmModeChangeInfo>(info, true);
    if (!d) return;
    static constexpr std::string_view kModes[] = {"", "Arming", "Disarming"};
    d->mode = StringIndexFromJson(in.data["Mode"], kModes);
    d->index = in.index;
    d->time = TimeIfGiven(in.data, Seconds::kUnsigned);
}

void BuildSubSystemStatus(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AlarmSubSystemStatusInfo>(info, true);
    if (!d) return;
    static constexpr std::string_view kTriggers[] = {"", "Net", "Keyboard", "RemoteControl"};
    if (const JsonView status = in.data["Status"]; status.IsString())
        d->status = WordIndexIgnoringCase(status, {"AllArming", "AllDisarming", "PartArming"}, 4);
    d->time = TimeIfGiven(in.data);
    Read(in.data["Name"], d->name);
    d->index = in.index;
    d->triggerMode = StringIndexFromJson(in.data["TriggerMode"], kTriggers);
}

void BuildSensorAbnormal(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<SensorAbnormalInfo>(info, true);
    if (!d) return;
    static constexpr std::string_view kStates[] = {"", "Short", "Break", "Intruded"};
    d->action = in.action == VK_EVENT_START ? 0 : 1;
    d->index = in.index;
    d->time = TimeIfGiven(in.data);
    d->status = StringIndexFromJson(in.data["Status"], kStates);
}

void BuildRadarHighSpeed(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<RadarHighSpeedInfo>(info);
    if (!d) return;
    d->time = TimeAlways(in.data);
    Read(in.data["Speed"], d->speed);
    Read(in.data["Plate"], d->plate);
    ReadRealTimeMs(in.data, d->realTimeValid, d->realTime);
}

void BuildPollingAlarm(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<PollingAlarmInfo>(info);
    if (!d) return;
    d->time = TimeAlways(in.data);
    ReadRealTimeMs(in.data, d->realTimeValid, d->realTime);
}

void BuildCallNoAnswered(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<CallNoAnsweredInfo>(info);
    if (!d) return;
    d->time = TimeIfGiven(in.data);
    Read(in.data["CallID"], d->callId);
    d->action = StartStop(in.action);
    d->index = in.index;
}

void BuildDoorClosedAlarm(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<DoorClosedManuallyInfo>(info, true);
    if (!d) return;
    Read(in.data["EventID"], d->eventId);
    Read(in.data["PTS"], d->pts);
    d->time = TimeIfGiven(in.data);
    Read(in.data["Name"], d->name);
}

void BuildAlarmCutLine(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<AlarmCutLineInfo>(info, true);
    if (!d) return;
    d->index = in.index;
    d->action = StartStop(in.action);
    d->time = TimeIfGiven(in.data);
}

void BuildMaliciousAccess(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<MaliciousAccessControlInfo>(info, true);
    if (!d) return;
    static constexpr std::string_view kMethods[] = {"", "Card", "PWD", "FingerPrint"};
    d->action = StartStop(in.action);
    d->time = TimeIfGiven(in.data);
    d->method = StringIndexFromJson(in.data["Method"], kMethods);
    Read(in.data["SN"], d->serialNumber);
    d->index = in.index;
    ReadRealTimeMs(in.data, d->realTimeValid, d->realTime);
}

void BuildUpgrade(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<UpgradeStateInfo>(info, true);
    if (!d) return;
    // "DownloadSucess" is how devices spell it.
    static constexpr std::string_view kStates[] = {"",
                                                   "None",
                                                   "Invalid",
                                                   "NotEnoughMemory",
                                                   "Downloading",
                                                   "DownloadFailed",
                                                   "DownloadSucess",
                                                   "Preparing",
                                                   "Upgrading",
                                                   "Failed",
                                                   "Succeeded",
                                                   "Cancelled",
                                                   "FileUnmatch"};
    d->state = StringIndexFromJson(in.data["State"], kStates);
    Read(in.data["Progress"], d->progress);
    Read(in.data["File"], d->file);
}

void BuildUnauthorizedSwipe(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<UnAuthorizedMaliciousSwipInfo>(info, true);
    if (!d) return;
    d->index = in.index;
    Read(in.data["Name"], d->name);
    Read(in.data["UserID"], d->userId);
    Read(in.data["CardNo"], d->cardNumber);
    d->time = TimeIfGiven(in.data);
}

// The three lock events begin alike.
template <class Info>
Info* NewLockDetail(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<Info>(info, true);
    if (!d) return nullptr;
    Read(in.data["EventID"], d->eventId);
    d->time = TimeAlways(in.data);
    Read(in.data["PTS"], d->pts);
    return d;
}

void BuildQrCodeCheck(const EventInput& in, AlarmEventInfo& info) {
    if (auto* d = NewLockDetail<QRCodeCheckInfo>(in, info)) Read(in.data["QRCode"], d->qrCode);
}

void BuildLockMode(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewLockDetail<LockModeInfo>(in, info);
    if (!d) return;
    Read(in.data["SN"], d->serialNumber);
    const int32_t mode = in.data["Mode"].AsInt();
    d->mode = mode == 0 || mode == 1 ? mode : 2;
}

void BuildLockRoomBind(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewLockDetail<LockRoomNumBindInfo>(in, info);
    if (!d) return;
    Read(in.data["SN"], d->serialNumber);
    Read(in.data["Name"], d->name);
    Read(in.data["TaskID"], d->taskId);
    Read(in.data["RoomNo"], d->roomNumber);
}

void BuildWirelessLog(const EventInput& in, AlarmEventInfo& info) {
    auto* d = NewDetail<WirelessLogEventInfo>(info, true);
    if (!d) return;
    d->action = in.action == VK_EVENT_PULSE ? 0 : -1;
    d->index = in.index;
    d->time = TimeIfGiven(in.data);
    d->logType = JsonIntInRange(in.data["Type"], 1, 2, 0);
    Read(in.data["BinaryData"], d->binaryData);
    Read(in.data["LogInfo"], d->logInfo);
}

constexpr TypedDetail kTypedDetails[] = {
    {0x31C8, BuildWirelessLowPower, "DELETE QZ_ALARM_WIRELESSDEV_LOWPOWER DATA"},
    {0x31D2, BuildDefenceArmModeChange, "DELETE QZ_ALARM_DEFENCE_ARMMODE_CHANGE DATA"},
    {0x31D3, BuildSubSystemStatus, "DELETE QZ_ALARM_SUBSYSTEM_ARMMODE_CHANGE DATA"},
    {0x31DC, BuildSensorAbnormal, "DELETE QZ_ALARM_SENSOR_ABNORMAL DATA"},
    {0x31DF, BuildRadarHighSpeed, nullptr},
    {0x31E0, BuildPollingAlarm, nullptr},
    {0x31F8, BuildCallNoAnswered, nullptr},
    {0x3207, BuildDoorClosedAlarm, nullptr},
    {0x3208, BuildDoorClosedAlarm, nullptr},
    {0x320B, BuildAlarmCutLine, "DELETE QZ_ALARM_CUT_LINE INFO DATA"},
    {0x3215, BuildMaliciousAccess, "DELETE QZ_ALARM_ACCESS_CTL_MALICIOUS DATA"},
    {0x3232, BuildUpgrade, "DELETE QZ_ALARM_UPGRADE_STATE DATA"},
    {0x3304, BuildUnauthorizedSwipe, "DELETE QZ_ALARM_ACCESS_CTL_UNAUTHORIZED_MALICIOUSWIP DATA"},
    {0x335A, BuildQrCodeCheck, "DELETE QZ_ALARM_QR_CODE_CHECK DATA"},
    {0x335B, BuildLockMode, "DELETE QZ_ALARM_ACCESS_CTL_LOCK_MODE  DATA"},
    {0x335C, BuildLockRoomBind, "DELETE QZ_ALARM_LOCK_ROOM_NUM_BIND DATA"},
    {0x3463, BuildWirelessLog, "DELETE QZ_ALARM_WIRELESS_LOG_INFO INFO DATA"},
};

}  // namespace

std::span<const TypedDetail> TypedDetails() { return kTypedDetails; }

const TypedDetail* FindTypedDetail(int32_t alarmType) {
    if (alarmType == 0) return nullptr;
    const auto* found = std::ranges::find(kTypedDetails, alarmType, &TypedDetail::alarmType);
    return found != std::end(kTypedDetails) ? found : nullptr;
}

}  // namespace VELKOR
