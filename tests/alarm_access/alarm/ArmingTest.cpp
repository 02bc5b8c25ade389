// Arming, disarming and bypassing alarm panels, and their bells and outputs.
#include <cstring>
#include <functional>

#include <velkor/alarm.h>
#include <velkor/control.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {
namespace {

using testing::IsEmpty;

const char* const kPanelMethods[] = {
    "alarm.setArmMode",     "alarm.setBypassMode",       "alarm.startAlarmBell",
    "alarm.stopAlarmBell",  "alarm.setAlarmOut",         "alarm.setSilentAlarm",
    "alarm.setDefenceMode", "alarmSubregion.setArmMode", "alarmSubSystem.setActive"};

class ArmingTest : public DeviceTest {
protected:
    ArmingTest() {
        for (const char* method : kPanelMethods) device.Answer(method);
    }

    int Control(int32_t type, const void* data) {
        ControlDeviceParam param{sizeof param, type, data};
        return ErrorOf(VK_ControlDevice(login, &param, &result, kWait));
    }

    ControlDeviceResult result = Sized<ControlDeviceResult>();
};

// One of the commands that carry the operator's password, given that password.
struct PasswordCommand {
    const char* method;
    std::function<int(ArmingTest&, const char* password)> send;
};

struct AuthorityCase {
    const char* authority;
    const char* password;
};

class OperatorPassword : public ArmingTest, public testing::WithParamInterface<AuthorityCase> {
public:
    static int ArmMode(ArmingTest& test, const char* password) {
        ArmModeRequest arm{sizeof arm, password, VK_ARM_ARM};
        return static_cast<OperatorPassword&>(test).Control(VK_CONTROL_SET_ARM_MODE, &arm);
    }
    static int ArmModeEx(ArmingTest& test, const char* password) {
        ArmModeExRequest arm{sizeof arm, VK_ARM_FORCE, password, VK_ARM_PROFILE_AT_HOME, 0};
        return static_cast<OperatorPassword&>(test).Control(VK_CONTROL_SET_ARM_MODE_EX, &arm);
    }
    static int Bypass(ArmingTest& test, const char* password) {
        const int32_t zones[] = {3};
        BypassModeRequest bypass{sizeof bypass, password, VK_BYPASS_ISOLATED, 1, zones, 0, nullptr};
        return static_cast<OperatorPassword&>(test).Control(VK_CONTROL_SET_BYPASS_MODE, &bypass);
    }
    static int Subsystem(ArmingTest& test, const char* password) {
        SubsystemArmModeParam area{sizeof area, 2, {}, VK_AREA_ARMING};
        std::strcpy(area.password, password);
        ArmModeDetail detail{};
        return ErrorOf(
            VK_SetSubsystemArmMode(static_cast<OperatorPassword&>(test).login, &area, &detail, kWait));
    }
    static int DefenceArea(ArmingTest& test, const char* password) {
        DefenceArmModeParam area{sizeof area, {}, 4, VK_AREA_DISARMING};
        std::strcpy(area.password, password);
        SizeOnlyParam out{0};
        return ErrorOf(VK_SetDefenceArmMode(static_cast<OperatorPassword&>(test).login, &area, &out, kWait));
    }
};

TEST_P(OperatorPassword, TravelsInTheFormOfTheLoginsScheme) {
    Credentials account = device.Account();
    account.authority = GetParam().authority;
    device.SetAccount(account);
    LogInAgain();
    Credentials panel = account;
    panel.password = GetParam().password;

    const PasswordCommand commands[] = {
        {"alarm.setArmMode", ArmMode},         {"alarm.setArmMode", ArmModeEx},
        {"alarm.setBypassMode", Bypass},       {"alarmSubregion.setArmMode", Subsystem},
        {"alarm.setDefenceMode", DefenceArea},
    };
    for (const PasswordCommand& command : commands) {
        SCOPED_TRACE(command.method);
        ASSERT_EQ(command.send(*this, GetParam().password), VK_OK);
        EXPECT_EQ(device.Last(command.method).params["pwd"].asString(), panel.OperatorDigest());
    }
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Schemes, OperatorPassword,
                         testing::Values(AuthorityCase{"Default", "1234"}, AuthorityCase{"default", "1234"},
                                         AuthorityCase{"", "1234"}, AuthorityCase{"OldDigest", "1234"},
                                         AuthorityCase{"Basic", "1234"}, AuthorityCase{"Basic", ""}),
                         [](const auto& row) {
                             return std::string(*row.param.authority ? row.param.authority : "Empty") +
                                    (*row.param.password ? "" : "WithoutPassword");
                         });

TEST_F(ArmingTest, ModesAndProfilesAreSentByName) {
    ArmModeRequest arm{sizeof arm, "1234", VK_ARM_DISARM};
    ASSERT_EQ(Control(VK_CONTROL_SET_ARM_MODE, &arm), VK_OK);
    EXPECT_EQ(device.Last("alarm.setArmMode").params["mode"], "Disarming");
    EXPECT_EQ(device.Last("alarm.setArmMode").target.component, "alarm");
    // A mode that the library does not know still goes out.
    arm.mode = 3;
    ASSERT_EQ(Control(VK_CONTROL_SET_ARM_MODE, &arm), VK_OK);
    EXPECT_EQ(device.Last("alarm.setArmMode").params["mode"], "");

    ArmModeExRequest armEx{sizeof armEx, VK_ARM_FORCE, "1234", VK_ARM_PROFILE_RIGHT_NOW, 0};
    ASSERT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &armEx), VK_OK);
    const Json::Value params = device.Last("alarm.setArmMode").params;
    EXPECT_EQ(params["mode"], "ForceArming");
    EXPECT_EQ(params["profile"], "RightNow");
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(ArmingTest, ZonesThatKeepThePanelFromArmingFailItAndReachTheHost) {
    ArmModeExRequest arm{sizeof arm, VK_ARM_ARM, "1234", VK_ARM_PROFILE_WHOLE, 0};
    std::strcpy(result.statusText, "stale");
    device.Answer("alarm.setArmMode", R"({"detail": {"AlarmSource": [3, 5], "AlarmLink": []}})");
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &arm), VK_ERROR_FAILED);
    EXPECT_STREQ(result.statusText, "");
    EXPECT_EQ(result.armModeDetail.alarmSourceCount, 2);
    EXPECT_EQ(result.armModeDetail.alarmSources[1], 5);
    EXPECT_EQ(result.armModeDetail.alarmLinkCount, 0);

    Json::Value many;
    for (int i = 0; i < 300; ++i) many["detail"]["AlarmLink"].append(i);
    device.On("alarm.setArmMode", Reply::Refusal(kDeviceInvalidRequest, many));
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &arm), VK_ERROR_FAILED);
    EXPECT_EQ(result.armModeDetail.alarmLinkCount, VK_MAX_ARM_DETAIL_CHANNELS);
    EXPECT_EQ(result.armModeDetail.alarmLinks[255], 255);

    // A detail without a size of its own is taken whole.
    device.Answer("alarm.setArmMode", R"({"detail": {"AlarmSource": [8]}})");
    result.armModeDetail.dwSize = 0;
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &arm), VK_ERROR_FAILED);
    EXPECT_EQ(result.armModeDetail.alarmSources[0], 8);

    device.Answer("alarm.setArmMode");
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &arm), VK_OK);
    EXPECT_EQ(result.armModeDetail.alarmSourceCount, 0);
}

TEST_F(ArmingTest, BypassSendsTheZonesOfEachKindAndNoUnknownMode) {
    const int32_t extended[] = {11, 12};
    BypassModeRequest bypass{sizeof bypass, "1234", VK_BYPASS_BYPASS, 0, nullptr, 2, extended};
    ASSERT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_OK);
    const Json::Value params = device.Last("alarm.setBypassMode").params;
    EXPECT_EQ(params["mode"], "Bypass");
    EXPECT_EQ(params["channels"], R"({"Extended": [11, 12]})"_json);

    device.Forget();
    bypass.mode = 4;
    EXPECT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_ERROR_FAILED);
    bypass.mode = 0;
    EXPECT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_ERROR_INVALID_HANDLE);
    bypass = {sizeof bypass, "1234", VK_BYPASS_NORMAL, 1, nullptr, 0, nullptr};
    EXPECT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_ERROR_INVALID_HANDLE);
    bypass = {sizeof bypass, nullptr, VK_BYPASS_NORMAL, 0, nullptr, 0, nullptr};
    EXPECT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_ERROR_INVALID_HANDLE);

    ArmModeRequest arm{sizeof arm, nullptr, VK_ARM_ARM};
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE, &arm), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE, nullptr), VK_ERROR_INVALID_HANDLE);
    EXPECT_THAT(device.Methods(), IsEmpty());
}

TEST_F(ArmingTest, ThePasswordIsLookedAtBeforeTheMethodIsAskedFor) {
    device.Hide("alarm.setArmMode");
    device.Hide("alarm.setBypassMode");
    LogInAgain();
    ArmModeRequest arm{sizeof arm, nullptr, VK_ARM_ARM};
    ArmModeExRequest armEx{sizeof armEx, VK_ARM_ARM, nullptr, VK_ARM_PROFILE_WHOLE, 0};
    BypassModeRequest bypass{sizeof bypass, nullptr, VK_BYPASS_BYPASS, 0, nullptr, 0, nullptr};
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE, &arm), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &armEx), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_ERROR_INVALID_HANDLE);

    arm.password = armEx.password = bypass.password = "1234";
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE, &arm), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(Control(VK_CONTROL_SET_ARM_MODE_EX, &armEx), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(Control(VK_CONTROL_SET_BYPASS_MODE, &bypass), VK_ERROR_UNSUPPORTED);
}

TEST_F(ArmingTest, BellsOutputsAndSubsystemsAreSwitchedOnTheirObjects) {
    AlarmBellParam bell{sizeof bell, 1};
    ASSERT_EQ(Control(VK_CONTROL_START_ALARM_BELL, &bell), VK_OK);
    EXPECT_EQ(device.Last("alarm.startAlarmBell").params, R"({"channel": 1})"_json);
    // A host whose version has no channel rings every bell.
    Guarded<AlarmBellParam> older(sizeof(uint32_t));
    ASSERT_EQ(Control(VK_CONTROL_STOP_ALARM_BELL, older.get()), VK_OK);
    EXPECT_EQ(device.Last("alarm.stopAlarmBell").params, R"({"channel": -1})"_json);

    AlarmOutParam output{sizeof output, 2, 1};
    ASSERT_EQ(Control(VK_CONTROL_SET_ALARM_OUT, &output), VK_OK);
    EXPECT_EQ(device.Last("alarm.setAlarmOut").params, R"({"channel": 2, "action": "on"})"_json);
    output.action = 2;
    ASSERT_EQ(Control(VK_CONTROL_SET_ALARM_OUT, &output), VK_OK);
    EXPECT_EQ(device.Last("alarm.setAlarmOut").params["action"], "off");

    ASSERT_EQ(Control(VK_CONTROL_SET_SILENT_ALARM, nullptr), VK_OK);
    EXPECT_EQ(device.Last("alarm.setSilentAlarm").target.component, "alarm");

    AlarmSubSystemActive subsystem{sizeof subsystem, 3, 5};
    ASSERT_EQ(Control(VK_CONTROL_SET_SUBSYSTEM_ACTIVE, &subsystem), VK_OK);
    EXPECT_EQ(device.Last("alarmSubSystem.factory.instance").params, R"({"channel": 3})"_json);
    EXPECT_EQ(device.Last("alarmSubSystem.setActive").params, R"({"active": true})"_json);
    device.Refuse("alarmSubSystem.setActive");
    EXPECT_EQ(Control(VK_CONTROL_SET_SUBSYSTEM_ACTIVE, &subsystem), VK_ERROR_BAD_REPLY);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    device.Hide("alarm.startAlarmBell");
    LogInAgain();
    EXPECT_EQ(Control(VK_CONTROL_START_ALARM_BELL, &bell), VK_ERROR_UNSUPPORTED);
}

TEST_F(ArmingTest, AreasAreArmedWithoutAnObjectAndReportWhatStoodInTheWay) {
    SubsystemArmModeParam area{sizeof area, 2, {}, VK_AREA_ARM_NONE};
    // A password that fills its field is taken as far as the field goes.
    std::memset(area.password, '7', sizeof area.password);
    ArmModeDetail detail{};
    ASSERT_EQ(ErrorOf(VK_SetSubsystemArmMode(login, &area, &detail, kWait)), VK_OK);
    const ReceivedRequest request = device.Last("alarmSubregion.setArmMode");
    EXPECT_EQ(request.object, 0u);
    EXPECT_FALSE(request.params.isMember("mode"));
    Credentials panel = device.Account();
    panel.password = std::string(sizeof area.password, '7');
    EXPECT_EQ(request.params["pwd"].asString(), panel.OperatorDigest());
    EXPECT_EQ(request.params["channel"], 2);
    EXPECT_EQ(detail.dwSize, sizeof detail);

    device.On("alarmSubregion.setArmMode",
              Reply::Refusal(kDeviceInvalidRequest, R"({"detail": {"AlarmSource": [1, 4]}})"));
    EXPECT_EQ(ErrorOf(VK_SetSubsystemArmMode(login, &area, &detail, kWait)), VK_ERROR_FAILED);
    EXPECT_EQ(detail.alarmSourceCount, 2);
    EXPECT_EQ(detail.alarmSources[1], 4);

    DefenceArmModeParam defence{sizeof defence, "1234", 4, VK_AREA_ARMING};
    SizeOnlyParam out{99};
    ASSERT_EQ(ErrorOf(VK_SetDefenceArmMode(login, &defence, &out, kWait)), VK_OK);
    EXPECT_EQ(out.dwSize, 4u);
    EXPECT_EQ(device.Last("alarm.setDefenceMode").params["mode"], "Arming");
    device.Refuse("alarm.setDefenceMode");
    out.dwSize = 99;
    EXPECT_EQ(ErrorOf(VK_SetDefenceArmMode(login, &defence, &out, kWait)), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(out.dwSize, 99u);

    EXPECT_EQ(ErrorOf(VK_SetDefenceArmMode(login, &defence, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_SetSubsystemArmMode(login, nullptr, &detail, kWait)), VK_ERROR_INVALID_PARAM);
}

}  // namespace
}  // namespace velkor_test
