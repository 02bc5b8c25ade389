// The state of doors and locks, through VK_QueryState.
#include <velkor/access.h>
#include <velkor/state.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

class DoorStateTest : public DeviceTest {
protected:
    DoorStateTest() {
        device.Answer("accessControl.getDoorStatus", R"({"Info": {"status": "BREAK"}})");
        device.Answer("accessControl.getDoorWorkMode", R"({"mode": "shutlock"})");
        device.Answer("accessControl.getLockVersion",
                      R"({"version": {"Version": "2.1.0", "BuildDate": "2023-04-05 06:07:08"}})");
    }

    template <class T>
    int Query(int32_t type, T& buffer, const void* param = nullptr) {
        QueryStateInParam in{sizeof in, type, param};
        QueryStateOutParam out{sizeof out, &buffer, sizeof buffer, 0};
        return ErrorOf(VK_QueryState(login, &in, &out, kWait));
    }
};

TEST_F(DoorStateTest, StatusAndModeAreReadByTheirNamesInAnyCase) {
    DoorStatusParam status{sizeof status, 3, -5};
    ASSERT_EQ(Query(VK_STATE_DOOR, status), VK_OK);
    EXPECT_EQ(status.channel, 3);
    EXPECT_EQ(status.status, VK_DOOR_BROKEN);
    EXPECT_EQ(device.Last("accessControl.factory.instance").params, R"({"channel": 3})"_json);
    EXPECT_EQ(device.Last("accessControl.getDoorStatus").target.component, "accessControl");

    device.Answer("accessControl.getDoorStatus", R"({"Info": {"status": "Opened"}})");
    ASSERT_EQ(Query(VK_STATE_DOOR, status), VK_OK);
    EXPECT_EQ(status.status, VK_DOOR_UNKNOWN);
    device.Answer("accessControl.getDoorStatus", R"({"Info": {}})");
    status.status = VK_DOOR_OPEN;
    ASSERT_EQ(Query(VK_STATE_DOOR, status), VK_OK);
    EXPECT_EQ(status.status, VK_DOOR_OPEN);

    DoorWorkModeParam mode{sizeof mode, 1, 0};
    ASSERT_EQ(Query(VK_STATE_DOOR_WORK_MODE, mode), VK_OK);
    EXPECT_EQ(mode.mode, VK_DOOR_MODE_SHUT_LOCK);
    EXPECT_THAT(device.LiveObjects(), testing::IsEmpty());

    status.dwSize = 0;
    EXPECT_EQ(Query(VK_STATE_DOOR, status), VK_ERROR_INVALID_PARAM);
}

TEST_F(DoorStateTest, ADoorThatTheDeviceDoesNotReportOnIsUnsupported) {
    device.Hide("accessControl.getDoorStatus");
    device.Hide("accessControl.getDoorWorkMode");
    LogInAgain();
    DoorStatusParam status{sizeof status, 0, 0};
    EXPECT_EQ(Query(VK_STATE_DOOR, status), VK_ERROR_UNSUPPORTED);
    // The work mode is asked all the same.
    DoorWorkModeParam mode{sizeof mode, 0, 0};
    EXPECT_EQ(Query(VK_STATE_DOOR_WORK_MODE, mode), VK_OK);
    EXPECT_THAT(device.LiveObjects(), testing::IsEmpty());
}

TEST_F(DoorStateTest, ALockVersionFillsNoMoreThanTheHostHas) {
    CloseDoorParam lock{sizeof lock, 4};
    LockVersionInfo version{};
    version.dwSize = sizeof version;
    ASSERT_EQ(Query(VK_STATE_LOCK_VERSION, version, &lock), VK_OK);
    EXPECT_EQ(device.Last("accessControl.factory.instance").params, R"({"channel": 4})"_json);
    EXPECT_STREQ(version.version, "2.1.0");
    EXPECT_EQ(version.buildDate.year, 2023);
    EXPECT_EQ(version.buildDate.second, 8);

    LockVersionInfo older{};
    older.dwSize = 8;
    std::memset(older.version, 'z', sizeof older.version);
    ASSERT_EQ(Query(VK_STATE_LOCK_VERSION, older, &lock), VK_OK);
    EXPECT_EQ(std::string(older.version, 4), "2.1.");
    EXPECT_EQ(older.version[4], 'z');
    // The host's size stays, so that asking again with the same structure writes no more.
    EXPECT_EQ(older.dwSize, 8U);
    EXPECT_EQ(Query(VK_STATE_LOCK_VERSION, version), VK_ERROR_INVALID_PARAM);
}

TEST_F(DoorStateTest, ARepeatEntryIsClearedForOneCard) {
    device.Answer("accessControlManager.clearRepeatEnter");
    ASSERT_TRUE(VK_ClearRepeatEnter(login, "12345678", kWait));
    EXPECT_EQ(device.Last("accessControlManager.clearRepeatEnter").params, R"({"CardNo": "12345678"})"_json);
    EXPECT_EQ(device.Last("accessControlManager.clearRepeatEnter").object, 0U);
    EXPECT_EQ(ErrorOf(VK_ClearRepeatEnter(login, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    device.Hide("accessControlManager.clearRepeatEnter");
    LogInAgain();
    EXPECT_EQ(ErrorOf(VK_ClearRepeatEnter(login, "1", kWait)), VK_ERROR_UNSUPPORTED);
}

}  // namespace
}  // namespace velkor_test
