// The calls that the configuration module makes without requests of their own: arm modes, capsule cabins,
// smart-lock users, lifts, redundant power, wireless settings and authority classes.
#include <cstring>

#include <velkor/access.h>
#include <velkor/alarm.h>
#include <velkor/authorities.h>
#include <velkor/config.h>
#include <velkor/state.h>

#include "management/config/AreaArming.h"
#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;

class JsonCallsTest : public DeviceTest {
protected:
    template <class T>
    static std::vector<int32_t> First(const T& array, int32_t count) {
        return {std::begin(array), std::begin(array) + count};
    }
};

TEST_F(JsonCallsTest, ArmModesOfSubsystemsAndDefenceAreas) {
    device.Answer("alarm.getSubSystem", R"({"State": ["Active", "PartArming", "x", "ALLDISARMING"]})");
    SizeOnlyParam none{sizeof none};
    ArmStateList states{};
    ASSERT_EQ(ErrorOf(VK_GetSubsystemArmMode(login, &none, &states, kWait)), VK_OK);
    EXPECT_EQ(device.Last("alarm.getSubSystem").body["params"], Json::Value());
    EXPECT_THAT(First(states.states, states.count),
                ElementsAre(VK_AREA_STATE_ACTIVE, VK_AREA_STATE_PART_ARMING, 0, VK_AREA_STATE_ALL_DISARMING));

    device.Answer("alarm.getDefenceArmMode", R"({"State": ["disarming", "Arming", "Armed"]})");
    ChannelListParam channels{sizeof channels, 200, {}};
    for (int32_t i = 0; i < VK_MAX_ARM_STATES; ++i) channels.channels[i] = i;
    ASSERT_EQ(ErrorOf(VK_GetDefenceArmMode(login, &channels, &states, kWait)), VK_OK);
    EXPECT_EQ(device.Last("alarm.getDefenceArmMode").params["channel"].size(), 128u);
    EXPECT_THAT(First(states.states, states.count), ElementsAre(VK_AREA_DISARMING, VK_AREA_ARMING, 0));

    // Nothing of a failure reaches the host.
    device.On("alarm.getSubSystem", Reply::Silence());
    states.count = 9;
    EXPECT_EQ(ErrorOf(VK_GetSubsystemArmMode(login, &none, &states, kShortWait)), VK_ERROR_TIMEOUT);
    EXPECT_EQ(states.count, 9);
    EXPECT_EQ(ErrorOf(VK_GetSubsystemArmMode(login, nullptr, &states, kWait)), VK_ERROR_INVALID_PARAM);
}

TEST_F(JsonCallsTest, CapsuleCabins) {
    device.Answer("accessControl.getLockStatus", R"({"status": "FakeLocked", "onLineStatus": "OffLine"})");
    device.Answer("accessControl.getHumanNum", R"({"number": 3000000000})");
    ChannelParam channel{sizeof channel, 2};
    CapsuleLockState lock{sizeof lock, -1, -1};
    ASSERT_EQ(ErrorOf(VK_GetCapsuleLockState(login, &channel, &lock, kWait)), VK_OK);
    EXPECT_EQ(device.Last("accessControl.getLockStatus").params, R"({"channel": 2})"_json);
    EXPECT_EQ(lock.lockStatus, VK_CAPSULE_LOCK_FAKE_LOCKED);
    EXPECT_EQ(lock.onlineStatus, VK_CAPSULE_OFFLINE);
    device.Answer("accessControl.getLockStatus", R"({"status": "Jammed"})");
    ASSERT_EQ(ErrorOf(VK_GetCapsuleLockState(login, &channel, &lock, kWait)), VK_OK);
    EXPECT_EQ(lock.lockStatus, VK_CAPSULE_LOCK_UNKNOWN);
    EXPECT_EQ(lock.onlineStatus, VK_CAPSULE_ONLINE_UNKNOWN);

    CapsuleHumanNum people{sizeof people, 0};
    ASSERT_EQ(ErrorOf(VK_GetCapsuleHumanNum(login, &channel, &people, kWait)), VK_OK);
    EXPECT_EQ(people.number, 3'000'000'000u);
    device.Refuse("accessControl.getHumanNum");
    EXPECT_EQ(ErrorOf(VK_GetCapsuleHumanNum(login, &channel, &people, kWait)), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(ErrorOf(VK_GetCapsuleHumanNum(login, &channel, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
}

TEST_F(JsonCallsTest, SmartLockRefusalsCarryTheDevicesReason) {
    auto user = std::make_unique<SmartLockUser>();
    user->dwSize = sizeof *user;
    std::strcpy(user->serialNumber, "LOCK-1");
    device.Answer("SmartLock.updateUser");
    ASSERT_EQ(ErrorOf(VK_UpdateSmartLockUser(login, user.get(), nullptr, kWait)), VK_OK);
    EXPECT_EQ(device.Last("SmartLock.updateUser").params["SN"], "LOCK-1");

    device.Refuse("SmartLock.updateUser", 0x11030001);
    EXPECT_EQ(ErrorOf(VK_UpdateSmartLockUser(login, user.get(), nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    // A refusal without a reason is a refusal all the same.
    device.Refuse("SmartLock.updateUser", 0);
    EXPECT_EQ(ErrorOf(VK_UpdateSmartLockUser(login, user.get(), nullptr, kWait)), VK_ERROR_BAD_REPLY);
    device.On("SmartLock.updateUser", Reply::Silence());
    EXPECT_EQ(ErrorOf(VK_UpdateSmartLockUser(login, user.get(), nullptr, kShortWait)), VK_ERROR_TIMEOUT);
    user->cardCount = -1;
    EXPECT_EQ(ErrorOf(VK_UpdateSmartLockUser(login, user.get(), nullptr, kWait)), VK_ERROR_BUILD_PARAMS);

    SmartLockUserRemove removal{sizeof removal, "LOCK-1", "H", 1, 2, 3};
    device.Refuse("SmartLock.removeUser", 0);
    EXPECT_EQ(ErrorOf(VK_RemoveSmartLockUser(login, &removal, nullptr, kWait)), VK_ERROR_BAD_REPLY);
}

TEST_F(JsonCallsTest, LiftsAreCalledAndSentToFloors) {
    device.Answer("LiftControl.callLift");
    device.Answer("LiftControl.controlLift");
    LiftCallParam call{sizeof call, "12", "1201", "u7", "CARD", 1};
    ASSERT_EQ(ErrorOf(VK_CallLift(login, &call, nullptr, kWait)), VK_OK);
    EXPECT_TRUE(device.Last("LiftControl.callLift").params.isObject());
    LiftControlParam control{};
    control.dwSize = sizeof control;
    control.floorCount = 1;
    std::strcpy(control.floors[0], "3");
    ASSERT_EQ(ErrorOf(VK_ControlLift(login, &control, nullptr, kWait)), VK_OK);
    device.Refuse("LiftControl.callLift");
    EXPECT_EQ(ErrorOf(VK_CallLift(login, &call, nullptr, kWait)), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(ErrorOf(VK_ControlLift(login, nullptr, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
}

TEST_F(JsonCallsTest, RedundantPowerFitsItsBuffer) {
    Json::Value reply;
    for (int i = 0; i < 20; ++i) reply["state"].append(R"({"Switch": "OnFault"})"_json);
    reply["state"][0]["Switch"] = "on";
    reply["state"][1] = Json::Value();
    device.Answer("redundantPower.getState", reply);
    Guarded<PowerSwitchStateList> list;
    QueryStateInParam in{sizeof in, VK_STATE_REDUNDANT_POWER, nullptr};
    QueryStateOutParam out{sizeof out, list.get(), list.Bytes(), 0};
    ASSERT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_OK);
    EXPECT_EQ(list->count, VK_MAX_POWER_SWITCHES);
    EXPECT_THAT(First(list->states, 3), ElementsAre(0, 0, VK_POWER_SWITCH_ON_FAULT));
    EXPECT_TRUE(list.Intact());

    device.Answer("redundantPower.getState", R"({"state": {"Switch": "On"}})");
    EXPECT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_ERROR_READ_PARAMS);
    out.bufferLength = sizeof(PowerSwitchStateList) - 1;
    EXPECT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_ERROR_INVALID_PARAM);
}

TEST_F(JsonCallsTest, WirelessSettingsWalkTheHostsArrayByItsElementSize) {
    // Elements of a newer version, twelve bytes apart.
    Guarded<WpanConfigItem> items(12, 3);
    device.Answer("LowRateWPANConfig.getconfig", R"({"table": [{"Mode": "Clean"}, {"Mode": "clean"}, {}]})");
    ASSERT_EQ(ErrorOf(VK_QueryWPANConfig(login, VK_WPAN_CONFIG_ACCESS_WORK_MODE, "SN1", items.get(),
                                         items.Bytes(), kWait, nullptr)),
              VK_OK);
    EXPECT_EQ(device.Last("LowRateWPANConfig.getconfig").params,
              R"({"SN": "SN1", "name": "AccessWorkMode"})"_json);
    EXPECT_EQ(items[0].accessWorkMode, VK_ACCESS_WORK_MODE_CLEAN);
    EXPECT_EQ(items[1].accessWorkMode, VK_ACCESS_WORK_MODE_UNKNOWN);
    EXPECT_EQ(items[1].dwSize, 12u);
    EXPECT_TRUE(items.Intact());

    device.Answer("LowRateWPANConfig.getconfig", R"({"table": [{}, {}, {}, {}]})");
    EXPECT_EQ(ErrorOf(VK_QueryWPANConfig(login, 0, "SN1", items.get(), items.Bytes(), kWait, nullptr)),
              VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_QueryWPANConfig(login, 1, "SN1", items.get(), items.Bytes(), kWait, nullptr)),
              VK_ERROR_INVALID_PARAM);
    Guarded<WpanConfigItem> tooSmall(4, 4);
    EXPECT_EQ(ErrorOf(VK_QueryWPANConfig(login, 0, "SN1", tooSmall.get(), tooSmall.Bytes(), kWait, nullptr)),
              VK_ERROR_INVALID_PARAM);
    EXPECT_TRUE(tooSmall.Intact());

    items[0].accessWorkMode = VK_ACCESS_WORK_MODE_OUTSTANDING;
    items[1].accessWorkMode = 0;
    items[2].accessWorkMode = 9;
    device.Answer("LowRateWPANConfig.setconfig", R"({"options": ["NeedReboot"]})");
    ConfigOptionFlags flags = 0;
    ASSERT_EQ(
        ErrorOf(VK_SetupWPANConfig(login, 0, "SN1", items.get(), items.Bytes(), kWait, &flags, nullptr)),
        VK_OK);
    EXPECT_EQ(device.Last("LowRateWPANConfig.setconfig").params["table"],
              R"([{"Mode": "Outstanding"}, {"Mode": ""}, {"Mode": ""}])"_json);
    EXPECT_EQ(flags, VK_CONFIG_NEED_REBOOT);
}

TEST_F(JsonCallsTest, AuthorityClassesAndChannels) {
    Json::Value list;
    list["list"]["Monitor_03"] = "AuthPtzCtr";
    list["list"]["Monitor"] = "authptzctr";
    list["list"]["Monitor_"] = "AuthSysCfg";
    list["list"]["Monitor_3a"] = "AuthSysCfg";
    list["list"]["PTZ_12"] = "AuthSysCfg";
    list["list"]["AlarmOut_Parital"] = "AuthSysCfg";
    device.Answer("userAuth.getClassify", list);
    auto out = std::make_unique<AuthClassifyList>();
    ASSERT_EQ(ErrorOf(VK_GetAuthClassifyList(login, nullptr, out.get(), kWait)), VK_OK);
    ASSERT_EQ(out->count, 6);
    // In the byte order of the names.
    const auto item = [&](int i) {
        return std::vector<int32_t>{out->items[i].authorityClass, out->items[i].authority,
                                    out->items[i].channel};
    };
    EXPECT_EQ(item(0),
              (std::vector<int32_t>{VK_AUTH_CLASS_SYSTEM_CONFIG, VK_AUTHORITY_ALARM_OUT_PARTIAL, -1}));
    EXPECT_EQ(item(1), (std::vector<int32_t>{0, VK_AUTHORITY_MONITOR, -1}));
    EXPECT_EQ(item(2), (std::vector<int32_t>{VK_AUTH_CLASS_SYSTEM_CONFIG, 0, -1}));
    EXPECT_EQ(item(3), (std::vector<int32_t>{VK_AUTH_CLASS_PTZ_CONTROL, VK_AUTHORITY_MONITOR_CHANNEL, 3}));
    EXPECT_EQ(item(4), (std::vector<int32_t>{VK_AUTH_CLASS_SYSTEM_CONFIG, 0, -1}));
    EXPECT_EQ(item(5), (std::vector<int32_t>{VK_AUTH_CLASS_SYSTEM_CONFIG, VK_AUTHORITY_PTZ_CHANNEL, 12}));

    // A list that is not there leaves no count of an earlier one.
    device.Answer("userAuth.getClassify", R"({})");
    ASSERT_EQ(ErrorOf(VK_GetAuthClassifyList(login, nullptr, out.get(), kWait)), VK_OK);
    EXPECT_EQ(out->count, 0);
}

// No host call reaches these yet.
TEST(ArmModeInfo, IsReadFromItsObjectOnly) {
    VELKOR::ArmModeInfo info{sizeof info, 7, 9};
    EXPECT_TRUE(VELKOR::ArmModeInfoFromJson(R"({"other": 1})"_json, info));
    EXPECT_EQ(info.mode, 9);
    EXPECT_TRUE(VELKOR::ArmModeInfoFromJson(R"({"armMode": {"Mode": "Disarming", "Delay": 30}})"_json, info));
    EXPECT_EQ(info.mode, VK_AREA_DISARMING);
    EXPECT_EQ(info.delay, 30);
    EXPECT_EQ(VELKOR::ArmModeInfoParams(), R"({"info": null})"_json);
}

}  // namespace
}  // namespace velkor_test
