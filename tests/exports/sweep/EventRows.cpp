// The structures of event subscriptions and of the device's event log.
#include <velkor/event_log.h>
#include <velkor/events.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

constexpr const char* kHandedToCallback =
    "made by the library at our version for the host's event callback, and valid only while it runs; no host "
    "version of it reaches the library";

void TeachEvents(SimulatedDevice& device) {
    device.Answer("eventManager.attach", R"({"SID": 77})");
    device.Answer("eventManager.detach");
}

Call Subscribe() {
    return [](Case& c) {
        auto* in = c.Struct<EventSubscribeParam>(
            [](EventSubscribeParam& p) { Text(p.codes.codes, "AlarmLocal&&VideoMotion"); });
        return Opened(VK_Subscribe(c.login, in, nullptr, kWait),
                      [](VK_HANDLE subscription) { VK_StopSubscribe(subscription); });
    };
}

// An event of the log, whose channel list for snapshots is an object, which names no channel.
void TeachEventLog(SimulatedDevice& device) {
    device.Answer("LogFunc.getEventLog",
                  R"({"eventInfo": {"Code": "AlarmLocal", "Action": "Start", "Index": 2,
        "Data": {"UTC": 0, "Name": "Hall", "EventID": 41, "SenseMethod": "SmokingSensor", "DefenceAreaType": "Delay"},
        "EventHandler": {"RecordEnable": true, "RecordChannels": [0, 3, 40, -1], "SnapshotChannels": {"first": "one"},
                         "MailDetail": {"MaxSize": 4096, "AttachmentType": "Video"},
                         "PtzLink": [["Preset", 5, 0, 0, 2], [null, 7]]}}})");
}

// VK_GetEventLog into a buffer that holds a Log.
template <class Log>
Call EventLog() {
    return [](Case& c) {
        auto* query = c.Struct<EventLogQuery>([](EventLogQuery& q) { q.eventId = 41; });
        auto* buffer = c.Struct<Log>();
        auto* result = c.Struct<EventLogResult>([&](EventLogResult& r) {
            r.buffer = buffer;
            r.bufferLength = c.LengthOf(buffer);
        });
        return Bool(VK_GetEventLog(c.login, query, result, kWait));
    };
}

template <class Log>
Drive EventLogDrive(const char* eventInfo) {
    return {.name = "VK_GetEventLog",
            .teach = Answer(
                {{"LogFunc.getEventLog", JsonText(std::string(R"({"eventInfo": )") + eventInfo + "}")}}),
            .call = EventLog<Log>(),
            .rules = {.whole = true},
            .lengthBound = true};
}

}  // namespace

std::vector<Row> EventRows() {
    std::vector<Row> rows = {
        WITHIN(EventCodeList, EventSubscribeParam, "the code list of a subscription"),
        SWEPT(EventSubscribeParam, {{.name = "VK_Subscribe",
                                     .teach = TeachEvents,
                                     .call = Subscribe(),
                                     .refusedMethod = "eventManager.attach",
                                     .refusalError = VK_ERROR_FAILED}}),
        UNSWEPT(AlarmEventInfo, kHandedToCallback),

        SWEPT(EventLogQuery,
              {{.name = "VK_GetEventLog", .teach = TeachEventLog, .call = EventLog<LogAlarmLocalInfo>()}}),
        SWEPT(EventLogResult, {{.name = "VK_GetEventLog",
                                .teach = TeachEventLog,
                                .call = EventLog<LogAlarmLocalInfo>(),
                                // The event's reader looks for the event alone.
                                .refusedMethod = "LogFunc.getEventLog",
                                .refusalError = VK_ERROR_BAD_REPLY,
                                .expect =
                                    [](Case& c) {
                                        EXPECT_EQ(c.Subject<EventLogResult>().returnedLength,
                                                  static_cast<int32_t>(sizeof(LogAlarmLocalInfo)));
                                    }}}),
        WITHIN(EventHandlerInfo, LogAlarmLocalInfo, "the linkage of a local alarm, which is written whole"),
        WITHIN(PtzLinkInfo, LogAlarmLocalInfo, "a member of the linkage of a local alarm"),
        WITHIN(DateTimeFieldsMs, LogChassisIntrudedInfo,
               "a time of the event log's structures, written whole"),
        SWEPT(LogAlarmLocalInfo, {{.name = "VK_GetEventLog",
                                   .teach = TeachEventLog,
                                   .call = EventLog<LogAlarmLocalInfo>(),
                                   .rules = {.whole = true},
                                   .lengthBound = true,
                                   .expect =
                                       [](Case& c) {
                                           const auto& alarm = c.Subject<LogAlarmLocalInfo>();
                                           EXPECT_EQ(alarm.handler.recordChannels[3], 1);
                                           EXPECT_EQ(alarm.handler.ptzLinks[2].value, 7);
                                           // A list that is no array names no channel.
                                           for (const uint8_t marked : alarm.handler.snapshotChannels)
                                               EXPECT_EQ(marked, 0);
                                       }}}),
        SWEPT(LogChassisIntrudedInfo,
              {EventLogDrive<LogChassisIntrudedInfo>(
                  R"({"Code": "ChassisIntruded", "Action": "Stop", "Data": {"ReaderID": "R1"}})")}),
        SWEPT(LogDoorNotClosedInfo, {EventLogDrive<LogDoorNotClosedInfo>(
                                        R"({"Code": "DoorNotClosed", "Action": "Start", "Index": 3,
                                            "Data": {"UTC": 86400, "Name": "Gate", "EventID": 5}})")}),
        SWEPT(LogBreakInInfo,
              {EventLogDrive<LogBreakInInfo>(
                  R"({"Code": "BreakIn", "Data": {"UTC": 60, "Name": "Back", "RealUTC": 61}})")}),
        SWEPT(LogRepeatEnterInfo,
              {EventLogDrive<LogRepeatEnterInfo>(
                  R"({"Code": "RepeatEnter", "Index": 1, "Data": {"CardNo": "C-9", "Name": "Hall"}})")}),
        SWEPT(LogDuressInfo, {EventLogDrive<LogDuressInfo>(
                                 R"({"Code": "Duress", "Action": "Pulse", "Index": 4,
                                     "Data": {"UTC": 86400, "UTCMS": 250, "RealUTC": 86401, "Name": "Gate", "CardNo": "C-9",
                                              "SN": "SN7", "UserID": "u12345"}})")}),
    };
    for (const char* detail : {"EventTimeInfo",
                               "AlarmLocalInfo",
                               "StorageLowSpaceInfo",
                               "StorageNotExistInfo",
                               "StorageFailureInfo",
                               "TemperatureAlarmInfo",
                               "FanSpeedAlarmInfo",
                               "NetAbortInfo",
                               "PowerFaultInfo",
                               "ChassisIntrudedInfo",
                               "ArmModeChangeInfo",
                               "BypassModeChangeInfo",
                               "CIDEventInfo",
                               "RCEmergencyCallInfo",
                               "BatteryPowerInfo",
                               "DefenceStatusChangeInfo",
                               "ProfileAlarmTransmitInfo",
                               "ModuleLostInfo",
                               "AutoInspectionInfo",
                               "AccessControlInfo",
                               "DoorNotClosedInfo",
                               "RepeatEnterInfo",
                               "DuressInfo",
                               "DoorStatusInfo",
                               "AccessSnapInfo",
                               "FingerprintInfo",
                               "LockStatusInfo",
                               "AccessControlCardOperateInfo",
                               "InviteInfo",
                               "IgnoreInviteInfo",
                               "HangupInfo",
                               "TalkStateUpdateInfo",
                               "HumanInsideInfo",
                               "LiftControlRequestInfo",
                               "IDCardInfoCheckInfo",
                               "WireLessDevLowPowerInfo",
                               "DefenceArmModeChangeInfo",
                               "AlarmSubSystemStatusInfo",
                               "SensorAbnormalInfo",
                               "RadarHighSpeedInfo",
                               "PollingAlarmInfo",
                               "CallNoAnsweredInfo",
                               "DoorClosedManuallyInfo",
                               "AlarmCutLineInfo",
                               "MaliciousAccessControlInfo",
                               "UpgradeStateInfo",
                               "UnAuthorizedMaliciousSwipInfo",
                               "QRCodeCheckInfo",
                               "LockModeInfo",
                               "LockRoomNumBindInfo",
                               "WirelessLogEventInfo"}) {
        rows.push_back(Unswept(detail, std::string("the detail of an event: ") + kHandedToCallback));
    }
    return rows;
}

}  // namespace velkor_test::sweep
