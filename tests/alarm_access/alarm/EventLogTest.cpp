// Stored events of the event log, through VK_GetEventLog.
#include <velkor/event_log.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {
namespace {

class EventLogTest : public DeviceTest {
protected:
    void Store(const char* eventInfo) {
        Json::Value params;
        params["eventInfo"] = JsonText(eventInfo);
        device.Answer("LogFunc.getEventLog", params);
    }

    int Get(void* buffer, int32_t length) {
        EventLogQuery query{sizeof query, 41};
        result = {sizeof result, -1, buffer, length, -1};
        return ErrorOf(VK_GetEventLog(login, &query, &result, kWait));
    }

    template <class T>
    int Get(GuardedBuffer& buffer) {
        const int error = Get(buffer.data(), static_cast<int32_t>(buffer.size()));
        EXPECT_TRUE(buffer.Intact());
        return error;
    }

    EventLogResult result{};
};

TEST_F(EventLogTest, ALocalAlarmArrivesWithItsLinkage) {
    Store(R"({"Code": "AlarmLocal", "Action": "Start", "Index": 2,
              "Data": {"UTC": 0, "Name": "Hall", "EventID": 41, "SenseMethod": "SmokingSensor",
                       "DefenceAreaType": "Delay"},
              "EventHandler": {"RecordEnable": true, "RecordChannels": [0, 3, 40, -1], "MailEnable": false,
                               "MailDetail": {"MaxSize": 4096, "AttachmentType": "Video"},
                               "PtzLink": [["Preset", 5, 0, 0, 2], [null, 7]]}})");
    GuardedBuffer buffer(sizeof(LogAlarmLocalInfo));
    ASSERT_EQ(Get<LogAlarmLocalInfo>(buffer), VK_OK);
    const ReceivedRequest request = device.Last("LogFunc.getEventLog");
    EXPECT_EQ(request.params, R"({"eventID": 41})"_json);
    EXPECT_EQ(request.body["object"], 0);
    EXPECT_EQ(result.alarmType, 0x2175);
    EXPECT_EQ(result.returnedLength, static_cast<int32_t>(sizeof(LogAlarmLocalInfo)));

    const auto& alarm = *reinterpret_cast<const LogAlarmLocalInfo*>(buffer.data());
    EXPECT_EQ(alarm.dwSize, sizeof alarm);
    EXPECT_EQ(alarm.index, 2);
    EXPECT_EQ(alarm.action, 0);
    EXPECT_EQ(alarm.time.year, 1970);
    EXPECT_STREQ(alarm.name, "Hall");
    EXPECT_EQ(alarm.eventId, 41u);
    EXPECT_EQ(alarm.defenceAreaType, 2);
    EXPECT_GT(alarm.senseMethod, 0);
    EXPECT_EQ(alarm.handler.actionMask, 251u);
    EXPECT_EQ(alarm.handler.actionFlags, 0x2u);
    EXPECT_EQ(alarm.handler.recordChannels[0], 1);
    EXPECT_EQ(alarm.handler.recordChannels[3], 1);
    EXPECT_EQ(alarm.handler.recordChannels[1], 0);
    EXPECT_EQ(alarm.handler.mailMaxSizeKb, 4);
    EXPECT_EQ(alarm.handler.mailAttachment, 1);
    // The second link keeps the channel of the first.
    EXPECT_EQ(alarm.handler.ptzLinks[2].type, 1);
    EXPECT_EQ(alarm.handler.ptzLinks[2].value, 7);
}

TEST_F(EventLogTest, AChannelListThatIsNoArrayMarksNoChannel) {
    Store(R"({"Code": "AlarmLocal", "Data": {},
              "EventHandler": {"AlarmOutChannels": {"a": 5}, "RecordChannels": {"b": 1, "c": 2},
                               "SnapshotChannels": {"d": 0}, "MonitorTour": [{"Channels": {"e": 3}}]}})");
    GuardedBuffer buffer(sizeof(LogAlarmLocalInfo));
    ASSERT_EQ(Get<LogAlarmLocalInfo>(buffer), VK_OK);
    const EventHandlerInfo& handler = reinterpret_cast<const LogAlarmLocalInfo*>(buffer.data())->handler;
    EXPECT_EQ(handler.alarmOutChannels[0], 0);
    EXPECT_EQ(handler.recordChannels[0], 0);
    EXPECT_EQ(handler.snapshotChannels[0], 0);
    EXPECT_EQ(handler.tourChannels[0], 0);
}

TEST_F(EventLogTest, EachCodeHasItsOwnStructure) {
    Store(R"({"Code": "Duress", "Action": "Pulse", "Index": 4294967295,
              "Data": {"UTC": 86400, "UTCMS": 250, "RealUTC": 86401, "Name": "Gate", "CardNo": "C-9",
                       "SN": "SN7", "UserID": "u12345678901234"}})");
    GuardedBuffer duress(sizeof(LogDuressInfo));
    ASSERT_EQ(Get<LogDuressInfo>(duress), VK_OK);
    const auto& info = *reinterpret_cast<const LogDuressInfo*>(duress.data());
    EXPECT_EQ(info.index, -1);
    EXPECT_STREQ(info.cardNo, "C-9");
    EXPECT_STREQ(info.userId, "u1234567890");
    EXPECT_EQ(info.time.day, 2);
    EXPECT_EQ(info.realTimeValid, 1);
    EXPECT_EQ(info.realTime.second, 1);
    EXPECT_EQ(info.realTime.millisecond, 250);

    Store(R"({"Code": "ChassisIntruded", "Action": "Stop", "Data": {"ReaderID": "R1"}})");
    GuardedBuffer chassis(sizeof(LogChassisIntrudedInfo));
    ASSERT_EQ(Get<LogChassisIntrudedInfo>(chassis), VK_OK);
    EXPECT_EQ(reinterpret_cast<const LogChassisIntrudedInfo*>(chassis.data())->action, 1);
    EXPECT_STREQ(reinterpret_cast<const LogChassisIntrudedInfo*>(chassis.data())->readerId, "R1");
    EXPECT_EQ(result.alarmType, 0x3173);
}

TEST_F(EventLogTest, WhatDoesNotFitOrIsNotKnownFails) {
    Store(R"({"Code": "AlarmLocal", "Action": "Start", "Data": {"UTC": 0}})");
    GuardedBuffer small(sizeof(LogAlarmLocalInfo) - 1);
    EXPECT_EQ(Get<LogAlarmLocalInfo>(small), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(result.alarmType, 0x2175);
    // Nothing was copied, so the returned length stays as the host left it.
    EXPECT_EQ(result.returnedLength, -1);
    // No memory is too little memory.
    EXPECT_EQ(Get(nullptr, 1 << 20), VK_ERROR_BAD_REPLY);

    Store(R"({"Code": "VideoMotion", "Data": {}})");
    GuardedBuffer buffer(4096);
    EXPECT_EQ(Get<LogAlarmLocalInfo>(buffer), VK_ERROR_BAD_REPLY);
    Store(R"({"Code": "BreakIn"})");
    EXPECT_EQ(Get<LogBreakInInfo>(buffer), VK_ERROR_BAD_REPLY);

    EventLogQuery query{sizeof query, 1};
    EXPECT_EQ(ErrorOf(VK_GetEventLog(login, &query, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_GetEventLog(login, nullptr, &result, kWait)), VK_ERROR_INVALID_PARAM);
}

TEST_F(EventLogTest, AutoInspectionAsksWithoutParams) {
    device.Answer("RPCTest.autoInspection");
    ASSERT_EQ(ErrorOf(VK_TriggerAutoInspection(login, nullptr, nullptr, kWait)), VK_OK);
    EXPECT_EQ(device.Last("RPCTest.autoInspection").params, R"({})"_json);
    device.Refuse("RPCTest.autoInspection");
    EXPECT_EQ(ErrorOf(VK_TriggerAutoInspection(login, nullptr, nullptr, kWait)), VK_ERROR_BAD_REPLY);
}

}  // namespace
}  // namespace velkor_test
