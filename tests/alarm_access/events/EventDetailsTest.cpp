// Every detail structure, as a host's callback receives it from a push.
#include "alarm_access/events/EventHost.h"

namespace velkor_test {
namespace {

// 2022-07-13 08:09:10 UTC.
constexpr int kUtc = 1657699750;
constexpr NetTime kTime{sizeof(NetTime), 2022, 7, 13, 8, 9, 10, 250};
constexpr DateTimeFieldsMs kFields{2022, 7, 13, 8, 9, 10, 0, {}};

bool Same(const NetTime& a, const NetTime& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const DateTimeFieldsMs& a, const DateTimeFieldsMs& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <size_t N>
bool AllZero(const uint8_t (&bytes)[N]) {
    return std::all_of(bytes, bytes + N, [](uint8_t byte) { return byte == 0; });
}

struct Row {
    DeviceEvent event;
    std::function<void(const ReceivedEvent&)> check;
    std::string binary = "";
};

// With "UTC" and "UTCMS" added to the data.
JsonText Timed(JsonText data) {
    data["UTC"] = kUtc;
    data["UTCMS"] = 250;
    return data;
}

class EventDetailsTest : public DeviceTest {
protected:
    EventDetailsTest() { AcceptSubscriptions(device); }

    void Expect(const std::vector<Row>& rows) {
        ASSERT_EQ(ErrorOf(host.Subscribe(login)), VK_OK);
        for (const Row& row : rows) device.Push(EventPush(1, {row.event}, row.binary));
        ASSERT_TRUE(host.WaitForEvents(rows.size()));
        const auto events = host.Events();
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(rows[i].event.code + " " + ToJsonText(rows[i].event.data));
            EXPECT_EQ(events[i].code, rows[i].event.code);
            EXPECT_EQ(events[i].info.dwSize, sizeof(AlarmEventInfo));
            rows[i].check(events[i]);
        }
    }

    EventHost host;
};

TEST_F(EventDetailsTest, RecordsCarryTheEventsOwnFields) {
    Expect({
        {{"AlarmLocal", "start", 3},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.info.action, VK_EVENT_START);
             EXPECT_EQ(e.info.index, 3);
             EXPECT_STREQ(e.info.code, "AlarmLocal");
             EXPECT_EQ(e.info.detail, nullptr);  // no "Data"
         }},
        {{"VideoMotion", "PULSE", 4294967295U, R"({"a": 1})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.info.action, VK_EVENT_PULSE);
             EXPECT_EQ(e.info.index, -1);
             EXPECT_EQ(e.info.detailSize, 0U);
         }},
        {{"videoloss", "Halt", "2", R"({})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.info.action, VK_EVENT_OTHER);
             EXPECT_EQ(e.info.index, 0);
             EXPECT_STREQ(e.info.code, "videoloss");
         }},
    });
}

TEST_F(EventDetailsTest, AlarmStoragePowerAndPanelEvents) {
    const auto timeOnly = [](const ReceivedEvent& e) {
        EXPECT_TRUE(Same(e.As<EventTimeInfo>().time, kTime));
    };
    std::vector<Row> rows;
    for (const char* code :
         {"AlarmExtended", "Emergency", "BatteryLowPower", "IPConflict", "MacConflict",
          "AlarmInputSourceSignal", "AlarmClear", "BellStatus", "PSTNBreakLine", "OpenDoorGroup"}) {
        rows.push_back({{code, "Start", 0, Timed({})}, timeOnly});
    }
    for (const char* code : {"VideoBlind", "RecordFailure"}) {
        rows.push_back({{code, "Start", 0, R"({"UTC": 1})"},
                        [](const ReceivedEvent& e) { EXPECT_EQ(e.info.detail, nullptr); }});
    }
    const std::vector<Row> more = {
        {{"AlarmLocal", "Start", 0, Timed(R"({"SenseMethod": "NoSuchSensor", "EventID": 7})")},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AlarmLocalInfo>();
             EXPECT_EQ(d.dwSize, sizeof d);
             EXPECT_TRUE(Same(d.time, kTime));
             EXPECT_EQ(d.senseMethod, -1);
             EXPECT_EQ(d.eventId, 7U);
         }},
        {{"AlarmLocal", "Start", 0, R"({})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AlarmLocalInfo>();
             EXPECT_EQ(d.senseMethod, 0);
             EXPECT_TRUE(Same(d.time, {sizeof(NetTime), 1970, 1, 1, 0, 0, 0, 0}));
         }},
        {{"StorageLowSpace", "Start", 0,
          Timed(R"({"Group": "G", "Device": "sda", "Total": 5000000000, "Free": 12, "Percent": 3})")},
         [](const ReceivedEvent& e) {
             const auto d = e.As<StorageLowSpaceInfo>();
             EXPECT_EQ(d.total, 5'000'000'000);
             EXPECT_EQ(d.free, 12);
             EXPECT_EQ(d.percent, 3);
             EXPECT_STREQ(d.device, "sda");
             EXPECT_TRUE(Same(d.time, kTime));
         }},
        // A size that no 64-bit number holds says nothing.
        {{"StorageLowSpace", "Start", 0, R"({"Total": 1e300, "Free": -2.5})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<StorageLowSpaceInfo>();
             EXPECT_EQ(d.total, 0);
             EXPECT_EQ(d.free, -2);
         }},
        {{"StorageNotExist", "Start", 0, R"({"Group": "G1"})"},
         [](const ReceivedEvent& e) { EXPECT_STREQ(e.As<StorageNotExistInfo>().group, "G1"); }},
        {{"StorageFailure", "Start", 0, R"({"Error": "RaidFailed", "Path": "/p"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<StorageFailureInfo>().error, VK_STORAGE_ERROR_RAID_FAILED);
             EXPECT_STREQ(e.As<StorageFailureInfo>().path, "/p");
         }},
        {{"StorageFailure", "Start", 0, R"({"Error": "raidfailed"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<StorageFailureInfo>().error, VK_STORAGE_ERROR_OTHER); }},
        {{"TemperatureAlarm", "Start", 0, R"({"Name": "CPU", "Current": 71.5, "Range": [-10.5, 80]})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<TemperatureAlarmInfo>();
             EXPECT_FLOAT_EQ(d.current, 71.5F);
             EXPECT_FLOAT_EQ(d.rangeLow, -10.5F);
             EXPECT_FLOAT_EQ(d.rangeHigh, 80.0F);
         }},
        {{"FanSpeedAlarm", "Start", 0, R"({"Current": 3000, "Range": 5})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<FanSpeedAlarmInfo>();
             EXPECT_EQ(d.current, 3000U);
             EXPECT_EQ(d.rangeHigh, 0U);
         }},
        {{"NetAbort", "Stop", 5, R"({})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<NetAbortInfo>().index, 5); }},
        {{"PowerFault", "Start", 0, R"({"PowerType": "backup", "Fault": "Other"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<PowerFaultInfo>().powerType, 1);
             EXPECT_EQ(e.As<PowerFaultInfo>().fault, 0);
         }},
        {{"ChassisIntruded", "Start", 0, Timed(R"({"ReaderID": "R1", "SN": "S", "RealUTC": 1657699750})")},
         [](const ReceivedEvent& e) {
             const auto d = e.As<ChassisIntrudedInfo>();
             EXPECT_STREQ(d.readerId, "R1");
             EXPECT_EQ(d.realTimeValid, VK_TRUE);
             EXPECT_TRUE(Same(d.realTime, kTime));
         }},
        {{"ArmModeChange", "Start", 0, R"({"Mode": "arming", "TriggerMode": "keyboard", "UserCode": 9})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<ArmModeChangeInfo>();
             EXPECT_EQ(d.mode, 1);
             EXPECT_EQ(d.triggerMode, 2);
             EXPECT_EQ(d.userCode, 9U);
         }},
        {{"ArmModeChange", "Start", 0, R"({})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<ArmModeChangeInfo>().mode, -1); }},
        {{"BypassModeChange", "Start", 0, R"({"Extended": true, "TriggerMode": "Other"})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<BypassModeChangeInfo>();
             EXPECT_EQ(d.mode, 0);
             EXPECT_EQ(d.extended, VK_TRUE);
             EXPECT_EQ(d.triggerMode, 0);
         }},
        {{"CIDEvent", "Start", 0, R"({"CID": "1234"})"},
         [](const ReceivedEvent& e) { EXPECT_STREQ(e.As<CIDEventInfo>().cid, "1234"); }},
        {{"RCEmergencyCall", "Start", 0, R"({"AlarmType": "medical", "Mode": "WirelessControl", "ID": 4})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<RCEmergencyCallInfo>();
             EXPECT_EQ(d.alarmType, 4);
             EXPECT_EQ(d.mode, 2);
             EXPECT_EQ(d.id, 4U);
         }},
        {{"BatteryPower", "Start", 0, R"({"Percent": 80, "Voltage": 12.5, "Charging": true})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<BatteryPowerInfo>();
             EXPECT_EQ(d.percent, 80);
             EXPECT_FLOAT_EQ(d.voltage, 12.5F);
             EXPECT_EQ(d.charging, VK_TRUE);
         }},
        {{"DefenceStatusChange", "Start", 0, R"({"Status": "alarming"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<DefenceStatusChangeInfo>().status, 4); }},
        {{"ProfileAlarmTransmit", "Start", 0,
          R"({"SenseMethod": 3, "UserID": "u", "DevSrcType": "smartlock", "AlarmType": "Duress"})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<ProfileAlarmTransmitInfo>();
             EXPECT_EQ(d.senseMethod, 0);
             EXPECT_STREQ(d.userId, "u");
             EXPECT_EQ(d.deviceSourceType, 3);
             EXPECT_EQ(d.alarmType, 4);
         }},
        {{"ModuleLost", "Start", 2,
          [] {
              JsonText data(R"({"Type": "CAN", "Online": true, "SN": "M"})");
              for (int i = 0; i < 300; ++i) data["Addr"].append(i);
              return data;
          }()},
         [](const ReceivedEvent& e) {
             const auto d = e.As<ModuleLostInfo>();
             EXPECT_EQ(d.index, 2);
             EXPECT_EQ(d.busType, 3);
             EXPECT_EQ(d.addressCount, 256);
             EXPECT_EQ(d.addresses[255], 255);
             EXPECT_EQ(d.online, VK_TRUE);
         }},
        {{"ModuleLost", "Start", 0, R"({"Addr": 7})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<ModuleLostInfo>().addressCount, 0); }},
        {{"AutoInspection", "Start", 0, R"({"StartTime": "2022-07-13 08:09:10", "CheckResult": true})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AutoInspectionInfo>();
             EXPECT_TRUE(Same(d.startTime, {sizeof(NetTime), 2022, 7, 13, 8, 9, 10, 0}));
             EXPECT_EQ(d.checkResult, VK_TRUE);
         }},
        {{"AutoInspection", "Start", 0, R"({"StartTime": 20220713, "CheckResult": 1})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AutoInspectionInfo>();
             EXPECT_EQ(d.startTime.dwSize, 0U);
             EXPECT_EQ(d.checkResult, VK_FALSE);
         }},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    Expect(rows);
}

TEST_F(EventDetailsTest, AccessControlAndIntercomEvents) {
    Expect({
        {{"AccessControl", "Pulse", 0, Timed(R"({"Name": "Door", "Type": "exit", "Method": 8, "SnapURL": "u",
            "CardNo": "C1", "CompanionCards": ["a", "b", "c", "d", "e", "f", "g", "h"], "CitizenName": "N"})")},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AccessControlInfo>();
             EXPECT_STREQ(d.name, "Door");
             EXPECT_EQ(d.direction, 2);
             EXPECT_EQ(d.status, VK_TRUE);
             EXPECT_EQ(d.cardType, -1);
             EXPECT_EQ(d.openMethod, 10);
             EXPECT_EQ(d.snapshotCount, 1);
             EXPECT_EQ(d.companionCount, 6);
             EXPECT_STREQ(d.companionCards[5], "f");
             EXPECT_STREQ(d.citizenName, "N");
             EXPECT_TRUE(Same(d.time, kTime));
         }},
        {{"AccessControl", "Pulse", 0, R"({"Status": 2, "Method": 0, "CardType": 3, "Numbers": 3})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AccessControlInfo>();
             EXPECT_EQ(d.status, VK_FALSE);
             EXPECT_EQ(d.openMethod, 1);
             EXPECT_EQ(d.cardType, 3);
             EXPECT_EQ(d.snapshotCount, 3);
         }},
        {{"DoorNotClosed", "Start", 0, R"({"Name": "D", "EventID": 4, "RealUTC": 0})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<DoorNotClosedInfo>().eventId, 4U);
             EXPECT_EQ(e.As<DoorNotClosedInfo>().realTimeValid, VK_TRUE);
         }},
        {{"BreakIn", "Start", 0, R"({"Name": "D", "RealUTC": 0})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<BreakInInfo>().realTimeValid, VK_FALSE); }},
        {{"RepeatEnter", "Start", 0, R"({"CardNo": "C"})"},
         [](const ReceivedEvent& e) { EXPECT_STREQ(e.As<RepeatEnterInfo>().cardNumber, "C"); }},
        {{"Duress", "Start", 0, R"({"UserID": "U", "SN": "S"})"},
         [](const ReceivedEvent& e) { EXPECT_STREQ(e.As<DuressInfo>().userId, "U"); }},
        {{"DoorStatus", "Start", 0, R"({"Status": "closealways"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<DoorStatusInfo>().status, 5); }},
        {{"DoorStatus", "Start", 0, R"({"Status": "Break"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<DoorStatusInfo>().status, 0); }},
        {{"AccessSnap", "Start", 0, R"({"Type": "Face", "FtpUrl": "ftp://x", "Numbers": 2})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AccessSnapInfo>();
             EXPECT_EQ(d.snapType, 8);
             EXPECT_EQ(d.snapshotCount, 2);
             EXPECT_TRUE(AllZero(d.reserved));
         }},
        {{"AccessSnap", "Start", 0, R"({"Type": "face"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<AccessSnapInfo>().snapType, 0); }},
        // The count claims more packets than came: only whole ones may be read.
        {{"Fingerprint", "Start", 0,
          R"({"FingerprintPacket": {"Length": 4, "Count": 9}, "CollectResult": true})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<FingerprintInfo>();
             EXPECT_EQ(d.packetLength, 4);
             EXPECT_EQ(d.packetCount, 2);
             EXPECT_EQ(d.collectResult, VK_TRUE);
             EXPECT_EQ(e.packets, "abcdefgh");
         },
         "abcdefghij"},
        {{"Fingerprint", "Start", 0, R"({"FingerprintPacket": {"Length": 4, "Count": 1}})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<FingerprintInfo>().packetData, nullptr);
             EXPECT_EQ(e.As<FingerprintInfo>().packetCount, 0);
         }},
        {{"Fingerprint", "Start", 0, R"({"FingerprintPacket": {"Length": 4}})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<FingerprintInfo>().packetLength, 0); },
         "abcd"},
        {{"LockStatus", "Start", 0, R"({"Status": "FakeLocked"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<LockStatusInfo>().status, 4); }},
        {{"AccessControlCardOperate", "Start", 0, R"({"ActionType": "remove", "Result": 0, "ErrorCode": 5})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<AccessControlCardOperateInfo>();
             EXPECT_EQ(d.action, 3);
             EXPECT_EQ(d.result, 0);
             EXPECT_EQ(d.errorCode, 5);
         }},
        {{"AccessControlCardOperate", "Start", 0, R"({"Result": 1, "ErrorCode": 5, "Index": 6})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<AccessControlCardOperateInfo>().errorCode, 0);
             EXPECT_EQ(e.As<AccessControlCardOperateInfo>().index, 6);
         }},
        {{"AccessControlCardOperate", "Start", 0, R"({})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<AccessControlCardOperateInfo>().result, 2); }},
        {{"Invite", "Start", 0, R"({"Caller": "Leader", "RemoteDevice": {"Address": "10.1.1.1", "Port": 37777,
            "ProtocolType": "hikvision", "Password": "pw"}})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<InviteInfo>();
             EXPECT_EQ(d.caller, 2);
             EXPECT_EQ(d.remotePort, 37777);
             EXPECT_EQ(d.remoteProtocol, 1);
             EXPECT_STREQ(d.remotePassword, "pw");
         }},
        {{"IgnoreInvite", "Start", 0, R"({"Caller": "Leader"})"},
         [](const ReceivedEvent& e) { EXPECT_TRUE(AllZero(e.As<IgnoreInviteInfo>().reserved)); }},
        {{"Hangup", "Start", 0, R"({"RoomNo": "101"})"},
         [](const ReceivedEvent& e) { EXPECT_STREQ(e.As<HangupInfo>().roomNumber, "101"); }},
        {{"VTStateUpdate", "Start", 0, R"({"State": "Idle", "LongNumber": "9"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<TalkStateUpdateInfo>().state, 2); }},
        {{"HumanInside", "Start", 0, Timed(R"({"Number": 3})")},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<HumanInsideInfo>().number, 3);
             EXPECT_TRUE(Same(e.As<HumanInsideInfo>().time, kTime));
         }},
        {{"DisableLockOut", "Start", 0, Timed({})},
         [](const ReceivedEvent& e) { EXPECT_TRUE(Same(e.As<NetTime>(), kTime)); }},
        {{"DisableLockIn", "Start", 0, Timed({})},
         [](const ReceivedEvent& e) { EXPECT_TRUE(Same(e.As<NetTime>(), kTime)); }},
        {{"HumanTumbleInside", "Start", 0, Timed({})},
         [](const ReceivedEvent& e) { EXPECT_TRUE(Same(e.As<NetTime>(), kTime)); }},
        {{"LiftControlRequest", "Start", 0, R"({"Method": 2, "SrcAddr": "A"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<LiftControlRequestInfo>().method, 3); }},
        {{"IDCardInfoCheck", "Start", 0, R"({"ArgFS": 3, "BirthDay": "1990-05-06", "EndValidTime": "2030"})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<IDCardInfoCheckInfo>();
             EXPECT_EQ(d.race, 3U);
             EXPECT_TRUE(Same(d.birthday, {0, 1990, 5, 6, 0, 0, 0, 0}));
             EXPECT_EQ(d.validTo.year, 2030);
             EXPECT_EQ(d.validTo.month, 0);
         }},
    });
}

TEST_F(EventDetailsTest, EventsKnownByTheirType) {
    Expect({
        {{"WireLessDevLowPower", "Start", 0, R"({"LowPower": true, "UTC": 1657699750, "Type": "keyboard"})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<WireLessDevLowPowerInfo>();
             EXPECT_EQ(d.lowPower, 1);
             EXPECT_EQ(d.deviceType, 3);
             EXPECT_EQ(d.time.year, 2022);
             EXPECT_EQ(d.time.second, 10);
         }},
        {{"WireLessDevLowPower", "Start", 0, R"({"LowPower": 1})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<WireLessDevLowPowerInfo>().lowPower, 2); }},
        {{"DefenceArmModeChange", "Start", 5, R"({"Mode": "Disarming", "UTC": 1657699750})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<DefenceArmModeChangeInfo>();
             EXPECT_EQ(d.mode, 2);
             EXPECT_EQ(d.index, 5);
             EXPECT_TRUE(Same(d.time, kFields));
         }},
        {{"AlarmSubSystemStatus", "Start", 0, R"({"Status": "partarming", "TriggerMode": "Net"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<AlarmSubSystemStatusInfo>().status, 6);
             EXPECT_EQ(e.As<AlarmSubSystemStatusInfo>().triggerMode, 1);
         }},
        {{"AlarmSubSystemStatus", "Start", 0, R"({"Status": 4})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<AlarmSubSystemStatusInfo>().status, 0); }},
        {{"SensorAbnormal", "Start", 0, R"({"Status": "Break"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<SensorAbnormalInfo>().action, 0);
             EXPECT_EQ(e.As<SensorAbnormalInfo>().status, 2);
             EXPECT_TRUE(AllZero(e.As<SensorAbnormalInfo>().reserved));
         }},
        {{"SensorAbnormal", "Pulse", 0, R"({})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<SensorAbnormalInfo>().action, 1); }},
        {{"RadarHighSpeed", "Start", 0,
          R"({"Speed": 88.5, "Plate": "P", "RealUTC": 1657699750, "UTCMS": 7})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<RadarHighSpeedInfo>();
             EXPECT_EQ(d.time.year, 1970);
             EXPECT_FLOAT_EQ(d.speed, 88.5F);
             EXPECT_EQ(d.realTimeValid, VK_TRUE);
             EXPECT_EQ(d.realTime.millisecond, 7);
         }},
        {{"PollingAlarm", "Start", 0, R"({"UTC": 1657699750})"},
         [](const ReceivedEvent& e) { EXPECT_TRUE(Same(e.As<PollingAlarmInfo>().time, kFields)); }},
        {{"CallNoAnswered", "Stop", 1, R"({"CallID": "c"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<CallNoAnsweredInfo>().action, 2);
             EXPECT_STREQ(e.As<CallNoAnsweredInfo>().callId, "c");
         }},
        {{"DoorClosedManually", "Start", 0, R"({"EventID": 3, "PTS": 1.5, "Name": "D"})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<DoorClosedManuallyInfo>();
             EXPECT_EQ(d.time.year, 0);
             EXPECT_EQ(d.eventId, 3U);
             EXPECT_DOUBLE_EQ(d.pts, 1.5);
             EXPECT_STREQ(d.name, "D");
         }},
        {{"DoorNotClosedLongTime", "Start", 0, R"({"Name": "L"})"},
         [](const ReceivedEvent& e) { EXPECT_STREQ(e.As<DoorNotClosedLongTimeInfo>().name, "L"); }},
        {{"AlarmCutLine", "Pulse", 0, R"({})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<AlarmCutLineInfo>().action, 0); }},
        {{"MaliciousAccessControl", "Start", 0, R"({"Method": "PWD", "SN": "S"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<MaliciousAccessControlInfo>().action, 1);
             EXPECT_EQ(e.As<MaliciousAccessControlInfo>().method, 2);
         }},
        {{"Upgrade", "Start", 0, R"({"State": "Upgrading", "Progress": 40})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<UpgradeStateInfo>().state, VK_UPGRADE_STATE_UPGRADING);
             EXPECT_EQ(e.As<UpgradeStateInfo>().progress, 40);
         }},
        {{"Upgrade", "Start", 0, R"({"State": "upgrading"})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<UpgradeStateInfo>().state, VK_UPGRADE_STATE_OTHER); }},
        {{"UnAuthorizedMaliciousSwip", "Start", 0, R"({"CardNo": "C"})"},
         [](const ReceivedEvent& e) {
             const auto d = e.As<UnAuthorizedMaliciousSwipInfo>();
             EXPECT_STREQ(d.cardNumber, "C");
             EXPECT_TRUE(Same(d.time, {}));
             EXPECT_TRUE(AllZero(d.reserved));
         }},
        {{"QRCodeCheck", "Start", 0, R"({"QRCode": "Q", "EventID": 2})"},
         [](const ReceivedEvent& e) {
             EXPECT_STREQ(e.As<QRCodeCheckInfo>().qrCode, "Q");
             EXPECT_EQ(e.As<QRCodeCheckInfo>().time.year, 1970);
         }},
        {{"LockMode", "Start", 0, R"({"Mode": 5})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<LockModeInfo>().mode, 2); }},
        {{"LockMode", "Start", 0, R"({})"},
         [](const ReceivedEvent& e) { EXPECT_EQ(e.As<LockModeInfo>().mode, 0); }},
        {{"LockRoomNumBind", "Start", 0, R"({"RoomNo": "12", "TaskID": 8})"},
         [](const ReceivedEvent& e) {
             EXPECT_STREQ(e.As<LockRoomNumBindInfo>().roomNumber, "12");
             EXPECT_EQ(e.As<LockRoomNumBindInfo>().taskId, 8U);
         }},
        {{"WirelessLogInfo", "Pulse", 0, R"({"Type": 2, "LogInfo": "L"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<WirelessLogEventInfo>().action, 0);
             EXPECT_EQ(e.As<WirelessLogEventInfo>().logType, 2);
         }},
        {{"WirelessLogInfo", "Start", 0, R"({"Type": "2"})"},
         [](const ReceivedEvent& e) {
             EXPECT_EQ(e.As<WirelessLogEventInfo>().action, -1);
             EXPECT_EQ(e.As<WirelessLogEventInfo>().logType, 0);
         }},
    });
}

}  // namespace
}  // namespace velkor_test
