// What alarm panels can do, through VK_QuerySystemInfo.
#include <functional>

#include <velkor/alarm.h>
#include <velkor/capabilities.h>
#include <velkor/events.h>

#include "alarm_access/alarm/PanelPeripherals.h"
#include "exports/Export.h"
#include "support/DeviceTest.h"
#include "support/Guarded.h"
#include "support/device/AlarmPanel.h"
#include "support/device/FaultyAnswers.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

template <class T>
std::vector<int32_t> First(const T& array, int32_t count) {
    return {std::begin(array), std::begin(array) + count};
}

class AlarmCapsTest : public DeviceTest {
protected:
    AlarmCapsTest() { TeachAlarmPanel(device); }

    template <class T>
    int Query(int32_t type, Guarded<T>& caps, int32_t boxFlag = 0, int32_t boxChannel = 0) {
        param = {sizeof param, type, boxFlag, boxChannel, kWait, caps.get(), caps.Bytes(), -1};
        return ErrorOf(VK_QuerySystemInfo(login, &param));
    }

    SystemInfoParam param{};
};

struct CapsRow {
    const char* name;
    int32_t type;
    const char* method;
    // Queries with a buffer of the type's structure, and checks what a realistic answer left there.
    std::function<void(AlarmCapsTest&, bool realistic)> run;

    friend void PrintTo(const CapsRow& row, std::ostream* out) { *out << row.name; }
};

class AlarmCapsRows : public AlarmCapsTest, public testing::WithParamInterface<CapsRow> {
public:
    template <class T>
    static void Run(AlarmCapsTest& test, bool realistic, int32_t type, std::function<void(const T&)> expect) {
        Guarded<T> caps;
        VELKOR::InitVersioned(*caps);
        const int error = static_cast<AlarmCapsRows&>(test).Query(type, caps);
        EXPECT_TRUE(caps.Intact());
        if (!realistic) return;
        ASSERT_EQ(error, VK_OK);
        EXPECT_EQ(static_cast<AlarmCapsRows&>(test).param.returnedSize, static_cast<int32_t>(sizeof(T)));
        expect(*caps);
    }
};

const CapsRow kRows[] = {
    {"AccessControl", VK_SYSTEM_INFO_ACCESS_CONTROL, "accessControlManager.getCaps",
     [](AlarmCapsTest& test, bool realistic) {
         AlarmCapsRows::Run<AccessControlManagerCaps>(
             test, realistic, VK_SYSTEM_INFO_ACCESS_CONTROL,
             [](const auto& caps) { EXPECT_EQ(caps.channelCount, 4); });
     }},
    {"Alarm", VK_SYSTEM_INFO_ALARM, "alarm.getAlarmCaps",
     [](AlarmCapsTest& test, bool realistic) {
         AlarmCapsRows::Run<AlarmCaps>(test, realistic, VK_SYSTEM_INFO_ALARM, [](const auto& caps) {
             // Positional: the unknown type keeps its slot, and counts.
             EXPECT_EQ(caps.defenceAreaTypeCount, 3);
             EXPECT_THAT(First(caps.defenceAreaTypes, 3),
                         ElementsAre(VK_DEFENCE_AREA_DELAY, VK_DEFENCE_AREA_OTHER, VK_DEFENCE_AREA_INTIME));
             EXPECT_EQ(caps.maxDelay, 300);
             EXPECT_EQ(caps.maxBackupAlarmServers, 2);
         });
     }},
    {"EventManager", VK_SYSTEM_INFO_EVENT_MANAGER, "eventManager.getCaps",
     [](AlarmCapsTest& test, bool realistic) {
         AlarmCapsRows::Run<EventManagerCaps>(test, realistic, VK_SYSTEM_INFO_EVENT_MANAGER,
                                              [](const auto& caps) {
                                                  EXPECT_EQ(caps.alarmOutEnable, 1);
                                                  EXPECT_EQ(caps.mmsEnable, 0);
                                                  EXPECT_EQ(caps.supportAlarmBell, 1);
                                                  EXPECT_EQ(caps.supportAlarmServer, 1);
                                              });
     }},
    {"ExtensionBox", VK_SYSTEM_INFO_EX_ALARM_BOX, "alarm.getExAlarmBoxCaps",
     [](AlarmCapsTest& test, bool realistic) {
         AlarmCapsRows::Run<ExAlarmBoxCaps>(test, realistic, VK_SYSTEM_INFO_EX_ALARM_BOX,
                                            [](const auto& caps) {
                                                EXPECT_EQ(caps.alarmInCount, 8);
                                                EXPECT_EQ(caps.alarmOutCount, 2);
                                            });
     }},
    {"ExtensionModules", VK_SYSTEM_INFO_EX_ALARM, "alarm.getExAlarmCaps",
     [](AlarmCapsTest& test, bool realistic) {
         AlarmCapsRows::Run<ExAlarmCaps>(test, realistic, VK_SYSTEM_INFO_EX_ALARM, [](const auto& caps) {
             EXPECT_EQ(caps.alarmInCount, 16);
             EXPECT_EQ(caps.maxDelay, 120);
             // Here the case counts.
             EXPECT_THAT(First(caps.defenceAreaTypes, caps.defenceAreaTypeCount),
                         ElementsAre(VK_DEFENCE_AREA_DELAY, VK_DEFENCE_AREA_OTHER, VK_DEFENCE_AREA_FULLDAY));
             // Every sense method reaches the host, not only the first; here the case does not count.
             ASSERT_EQ(caps.senseMethodCount, 3);
             EXPECT_THAT(First(caps.senseMethods[0].sensorTypes, caps.senseMethods[0].count),
                         ElementsAre(VK_SENSOR_GAS, VK_SENSOR_DOOR_MAGNETISM));
             EXPECT_EQ(caps.senseMethods[1].count, 0);
             EXPECT_THAT(First(caps.senseMethods[2].sensorTypes, caps.senseMethods[2].count),
                         ElementsAre(VK_SENSOR_SMOKING));
             EXPECT_THAT(First(caps.protocols, caps.protocolCount), ElementsAre(1, 0, 0));
         });
     }},
};

TEST_P(AlarmCapsRows, ARealisticAnswerFillsTheHostsStructure) {
    GetParam().run(*this, true);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_P(AlarmCapsRows, EmptyWronglyTypedAndOversizedAnswersStayWithinTheHostsMemory) {
    const Json::Value realistic = PanelAnswer(GetParam().method);
    for (const Json::Value& answer :
         {Json::Value(Json::objectValue), WronglyTyped(realistic), Oversized(realistic)}) {
        SCOPED_TRACE(ToJsonText(answer).substr(0, 200));
        device.Answer(GetParam().method, answer);
        GetParam().run(*this, false);
    }
}

// Also when the query fails, its object goes.
TEST_P(AlarmCapsRows, ARefusalFailsAndLeavesNoObject) {
    device.Refuse(GetParam().method);
    Guarded<SizeOnlyParam> caps(4096);
    EXPECT_EQ(Query(GetParam().type, caps), VK_ERROR_FAILED);
    EXPECT_EQ(param.returnedSize, -1);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Types, AlarmCapsRows, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AlarmCapsTest, AlarmCapabilitiesAreAskedOfPanelsThatListEitherMethod) {
    Guarded<AlarmCaps> caps;
    EXPECT_EQ(Query(VK_SYSTEM_INFO_ALARM, caps), VK_OK);
    EXPECT_EQ(caps->maxDelay, 300);

    device.Hide("alarm.getAlarmCaps");
    LogInAgain();
    EXPECT_EQ(Query(VK_SYSTEM_INFO_ALARM, caps), VK_ERROR_UNSUPPORTED);

    // Older panels list this in its place.
    device.Answer("FileManager.getCaps");
    LogInAgain();
    EXPECT_EQ(Query(VK_SYSTEM_INFO_ALARM, caps), VK_OK);
    EXPECT_EQ(device.Count("alarm.getAlarmCaps"), 1u);
}

TEST_F(AlarmCapsTest, TheBoxIsTheHostsOnlyWithItsFlag) {
    Guarded<ExAlarmBoxCaps> caps;
    ASSERT_EQ(Query(VK_SYSTEM_INFO_EX_ALARM_BOX, caps, 0, 5), VK_OK);
    EXPECT_EQ(device.Last("alarm.getExAlarmBoxCaps").params, R"({"channel": 0})"_json);
    EXPECT_EQ(param.boxChannel, 0);
    ASSERT_EQ(Query(VK_SYSTEM_INFO_EX_ALARM_BOX, caps, 1, 5), VK_OK);
    EXPECT_EQ(device.Last("alarm.getExAlarmBoxCaps").params, R"({"channel": 5})"_json);
    EXPECT_EQ(device.Last("alarm.factory.instance").params, Json::Value());
}

TEST_F(AlarmCapsTest, AnOlderHostGetsWhatItsVersionHolds) {
    // Cut in the middle of the sense methods.
    Guarded<ExAlarmCaps> caps(offsetof(ExAlarmCaps, senseMethods) + 2 * sizeof(SenseMethodSet));
    for (int i = 0; i < 2; ++i) caps->senseMethods[i].dwSize = sizeof(SenseMethodSet);
    ASSERT_EQ(Query(VK_SYSTEM_INFO_EX_ALARM, caps), VK_OK);
    EXPECT_EQ(caps->senseMethodCount, 3);
    EXPECT_EQ(param.returnedSize, static_cast<int32_t>(caps->dwSize));
    EXPECT_TRUE(caps.Intact());
}

TEST_F(AlarmCapsTest, SenseMethodsOfOtherVersionsLieAtTheirOwnStrideAndMoveWhatFollows) {
    constexpr size_t kMethods = offsetof(ExAlarmCaps, senseMethods);
    constexpr uint32_t kTypes = offsetof(SenseMethodSet, sensorTypes);
    constexpr int32_t kGuard = static_cast<int32_t>(0xEEEEEEEE);
    // Hosts whose sense methods have 8 sensor types, or 16 and two members more: 40 and 80 bytes.
    for (const uint32_t stride :
         {kTypes + 8 * sizeof(int32_t), sizeof(SenseMethodSet) + 2 * sizeof(int32_t)}) {
        SCOPED_TRACE(stride);
        const size_t protocols = kMethods + VK_MAX_SENSE_METHODS * stride;
        const size_t size = protocols + offsetof(ExAlarmCaps, protocols) -
                            offsetof(ExAlarmCaps, protocolCount) + sizeof(ExAlarmCaps::protocols);
        HostBytes host(size);
        host.Put(0, static_cast<int32_t>(size));
        for (size_t i = 0; i < VK_MAX_SENSE_METHODS; ++i) host.Put(kMethods + i * stride, stride);
        param = {sizeof param, VK_SYSTEM_INFO_EX_ALARM,    0, 0, kWait,
                 host.data(),  static_cast<int32_t>(size), -1};
        ASSERT_EQ(ErrorOf(VK_QuerySystemInfo(login, &param)), VK_OK);

        EXPECT_EQ(host.Int(offsetof(ExAlarmCaps, maxDelay)), 120);
        EXPECT_EQ(host.Int(offsetof(ExAlarmCaps, senseMethodCount)), 3);
        const auto method = [&](size_t i, size_t at) { return host.Int(kMethods + i * stride + at); };
        EXPECT_EQ(method(0, offsetof(SenseMethodSet, count)), 2);
        EXPECT_EQ(method(1, offsetof(SenseMethodSet, count)), 0);
        EXPECT_EQ(method(2, offsetof(SenseMethodSet, count)), 1);
        if (stride >= sizeof(SenseMethodSet)) {
            EXPECT_EQ(method(0, kTypes), VK_SENSOR_GAS);
            EXPECT_EQ(method(0, kTypes + 4), VK_SENSOR_DOOR_MAGNETISM);
            EXPECT_EQ(method(2, kTypes), VK_SENSOR_SMOKING);
            EXPECT_EQ(method(0, sizeof(SenseMethodSet)), kGuard) << "the members that this version lacks";
        } else {
            EXPECT_EQ(method(0, kTypes), kGuard) << "sensor types go together or not at all";
        }
        EXPECT_EQ(host.Int(protocols), 3);
        EXPECT_EQ(host.Int(protocols + 4), 1);
        EXPECT_EQ(host.Int(protocols + 8), 0);
        EXPECT_EQ(host.Int(size), kGuard);
    }
}

TEST_F(AlarmCapsTest, TheQueryItselfRefusesWhatItCannotFill) {
    Guarded<AlarmCaps> caps;
    for (const int32_t type : {8, -1}) EXPECT_EQ(Query(type, caps), VK_ERROR_INVALID_PARAM);
    // A structure larger than its buffer.
    param = {sizeof param, VK_SYSTEM_INFO_ALARM, 0, 0, kWait, caps.get(), caps.Bytes() - 1, -1};
    EXPECT_EQ(ErrorOf(VK_QuerySystemInfo(login, &param)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count("alarm.getAlarmCaps"), 0u);

    // A host whose version has no returned size still gets its capabilities.
    param = {offsetof(SystemInfoParam, returnedSize),
             VK_SYSTEM_INFO_ALARM,
             0,
             0,
             kWait,
             caps.get(),
             caps.Bytes(),
             -1};
    ASSERT_EQ(ErrorOf(VK_QuerySystemInfo(login, &param)), VK_OK);
    EXPECT_EQ(caps->maxDelay, 300);
    EXPECT_EQ(param.returnedSize, -1);
}

// No host call reaches these yet.
TEST_F(AlarmCapsTest, PeripheralsOfThePanel) {
    const VELKOR::DeviceHold panel = VELKOR::HoldDevice(login);
    ASSERT_TRUE(panel);
    device.Answer(
        "AnalogAlarm.getCaps",
        R"({"caps": {"LocalAnalogs": 4, "DefenceAreaTypes": ["Intime", "Follow", "", "Fullday"]}})");
    auto analog = Sized<VELKOR::AnalogAlarmCaps>();
    ASSERT_EQ(VELKOR::GetAnalogAlarmCaps(*panel, &analog, kWait), VK_OK);
    EXPECT_EQ(analog.localAnalogs, 4u);
    // Positional, so every slot counts.
    EXPECT_EQ(analog.defenceAreaTypeCount, 4);
    EXPECT_THAT(First(analog.defenceAreaTypes, 4), ElementsAre(1, 0, 0, 3));
    EXPECT_EQ(device.Last("AnalogAlarm.getCaps").target.component, "analogAlarm");

    device.Answer("commPort.getNumberOfPorts", R"({"ports": 3})");
    int32_t ports = 0;
    ASSERT_EQ(VELKOR::GetCommPortCount(*panel, ports, kWait), VK_OK);
    EXPECT_EQ(ports, 3);
    device.Answer("commPort.getNumberOfPorts");
    EXPECT_EQ(VELKOR::GetCommPortCount(*panel, ports, kWait), VK_ERROR_FAILED);

    device.Answer("devComm.getCaps", R"({"caps": {"Mode": "RS485", "IsInternal": true}})");
    VELKOR::DevCommCaps bus{};
    ASSERT_EQ(VELKOR::GetDevCommCaps(*panel, -1, bus, kWait), VK_OK);
    EXPECT_EQ(device.Last("devComm.factory.instance").params, R"({"channel": -1})"_json);
    EXPECT_STREQ(bus.mode, "RS485");
    EXPECT_EQ(bus.isInternal, 1);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
