// The state of alarm panels, through VK_QueryState.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include <velkor/alarm.h>
#include <velkor/state.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"
#include "support/device/AlarmPanel.h"
#include "support/device/FaultyAnswers.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

int32_t* Ints(GuardedBuffer& buffer) { return reinterpret_cast<int32_t*>(buffer.data()); }

std::vector<int32_t> IntsOf(GuardedBuffer& buffer, size_t count) {
    return {Ints(buffer), Ints(buffer) + count};
}

// The host's side of one query: its structure and the arrays that it points to, each with guard bytes
// behind it.
class HostSide {
public:
    virtual ~HostSide() = default;
    virtual void* Buffer() = 0;
    virtual int32_t Length() const = 0;
    virtual const void* Param() { return nullptr; }
    virtual bool Intact() const = 0;
    // What the panel's realistic answer must have left.
    virtual void ExpectAnswered() = 0;
};

template <class T>
class Host : public HostSide {
public:
    void* Buffer() override { return structure.get(); }
    int32_t Length() const override { return sizeof(T); }
    bool Intact() const override {
        return structure.Intact() &&
               std::ranges::all_of(arrays, [](const GuardedBuffer* a) { return a->Intact(); });
    }

    Guarded<T> structure;
    T& s = *structure;

protected:
    // Room for `count` entries of `Entry`.
    template <class Entry = int32_t>
    Entry* Array(GuardedBuffer& buffer) {
        arrays.push_back(&buffer);
        return reinterpret_cast<Entry*>(buffer.data());
    }

    std::vector<const GuardedBuffer*> arrays;
};

// Two entries in each group, where the panel reports up to eight.
class ChannelStates : public Host<AlarmChannelsState> {
public:
    ChannelStates() {
        s.type = VK_ALARM_CHANNELS_ALL;
        s.inCapacity = s.outCapacity = s.bellCapacity = s.exInCapacity = s.exOutCapacity = 2;
        s.inStates = Array(in);
        s.outStates = Array(out);
        s.bellStates = Array(bell);
        s.exInStates = Array(exIn);
        s.exInIndexes = Array(exInIndexes);
        s.exOutStates = Array(exOut);
        s.exOutIndexes = Array(exOutIndexes);
    }

    void ExpectAnswered() override {
        EXPECT_EQ(s.inCount, 8);
        EXPECT_THAT(IntsOf(in, 2), ElementsAre(1, 0));
        EXPECT_EQ(s.outCount, 2);
        EXPECT_THAT(IntsOf(out, 2), ElementsAre(0, 1));
        EXPECT_EQ(s.bellCount, 2);
        EXPECT_THAT(IntsOf(bell, 2), ElementsAre(1, 0));
        EXPECT_EQ(s.exInCount, 2);
        EXPECT_THAT(IntsOf(exIn, 2), ElementsAre(1, 0));
        EXPECT_THAT(IntsOf(exInIndexes, 2), ElementsAre(0, 2));
        EXPECT_EQ(s.exOutCount, 1);
        EXPECT_THAT(IntsOf(exOut, 1), ElementsAre(1));
        EXPECT_THAT(IntsOf(exOutIndexes, 1), ElementsAre(1));
    }

    GuardedBuffer in{8}, out{8}, bell{8}, exIn{8}, exInIndexes{8}, exOut{8}, exOutIndexes{8};
};

class ExChannels : public Host<ExAlarmChannels> {
public:
    ExChannels() {
        s.inCapacity = s.outCapacity = 1;
        s.inChannels = Array<ExAlarmChannel>(in);
        s.outChannels = Array<ExAlarmChannel>(out);
    }

    void ExpectAnswered() override {
        EXPECT_EQ(s.inCount, 2);
        EXPECT_EQ(s.inChannels[0].box, 1);
        EXPECT_EQ(s.inChannels[0].channel, 2);
        EXPECT_STREQ(s.inChannels[0].name, "Hall");
        EXPECT_EQ(s.outCount, 1);
        EXPECT_STREQ(s.outChannels[0].name, "Siren");
    }

    GuardedBuffer in{sizeof(ExAlarmChannel)}, out{sizeof(ExAlarmChannel)};
};

class BypassModes : public Host<BypassModeQuery> {
public:
    BypassModes() {
        s.localCount = 2;
        s.localChannels = localChannels;
        s.extendedCount = 1;
        s.extendedChannels = extendedChannels;
        s.localModes = Array(localModes);
        s.extendedModes = Array(extendedModes);
    }

    void ExpectAnswered() override {
        EXPECT_THAT(IntsOf(localModes, 2), ElementsAre(VK_BYPASS_BYPASS, VK_BYPASS_ISOLATED));
        EXPECT_THAT(IntsOf(extendedModes, 1), ElementsAre(VK_BYPASS_NORMAL));
    }

    const int32_t localChannels[2] = {1, 2};
    const int32_t extendedChannels[1] = {7};
    GuardedBuffer localModes{8}, extendedModes{4};
};

class CommPortDevices : public Host<CommPortDeviceCount> {
public:
    void ExpectAnswered() override { EXPECT_EQ(s.count, 3); }
};

class ActivatedAreas : public Host<ActivatedDefenceAreas> {
public:
    ActivatedAreas() {
        s.localCapacity = s.extendedCapacity = 1;
        s.localAreas = Array<DefenceAreaActivation>(local);
        s.extendedAreas = Array<DefenceAreaActivation>(extended);
    }

    void ExpectAnswered() override {
        EXPECT_EQ(s.localCount, 1);
        EXPECT_EQ(s.localAreas[0].channel, 4);
        const NetTime& time = s.localAreas[0].activationTime;
        EXPECT_THAT((std::vector{time.year, time.month, time.day, time.hour, time.minute, time.second}),
                    ElementsAre(1970, 1, 2, 0, 1, 1));
        EXPECT_EQ(s.extendedCount, 2);
        EXPECT_EQ(s.extendedAreas[0].channel, 9);
        EXPECT_EQ(s.extendedAreas[0].activationTime.day, 1);
    }

    GuardedBuffer local{sizeof(DefenceAreaActivation)}, extended{sizeof(DefenceAreaActivation)};
};

class SubSystemActivation : public Host<AlarmSubSystemActive> {
public:
    SubSystemActivation() { s.subsystem = 2; }
    void ExpectAnswered() override {
        EXPECT_EQ(s.subsystem, 2);
        EXPECT_EQ(s.active, 1);
    }
};

class SubSystems : public Host<AlarmSubSystemStates> {
public:
    void ExpectAnswered() override {
        EXPECT_EQ(s.count, 4);
        EXPECT_THAT(std::vector(s.states, s.states + 4),
                    ElementsAre(VK_SUBSYSTEM_ACTIVE, VK_SUBSYSTEM_INACTIVE, VK_SUBSYSTEM_UNDISTRIBUTED, 0));
    }
};

class Faults : public Host<AlarmFaultState> {
public:
    const void* Param() override { return &query; }
    void ExpectAnswered() override {
        EXPECT_EQ(s.connectFault, 2);
        EXPECT_EQ(s.bellFaultCount, 4);
        EXPECT_THAT(s.bellFaults, ElementsAre(1, 2, 0, 1));
        EXPECT_EQ(s.keyboardFaultCount, 1);
        EXPECT_EQ(s.keyboardFaults[0], 1);
        EXPECT_EQ(s.keyboardTamperCount, 0);
        EXPECT_EQ(s.sensorShortOutCount, 2);
        EXPECT_EQ(s.sensorShortOuts[1], 1);
        EXPECT_EQ(s.sensorTamperCount, 1);
        EXPECT_EQ(s.sensorTampers[0], 0);
    }

    AlarmFaultQuery query{sizeof query, VK_FAULT_BELL};
};

class DefenceAreas : public Host<DefenceStateList> {
public:
    const void* Param() override { return &channels; }
    void ExpectAnswered() override {
        EXPECT_EQ(s.count, 5);
        EXPECT_THAT(
            std::vector(s.states, s.states + 5),
            ElementsAre(VK_DEFENCE_BYPASS, VK_DEFENCE_OPEN, VK_DEFENCE_CLOSE, VK_DEFENCE_ALARMING, 0));
    }

    DefenceChannelList channels = [] {
        auto list = Sized<DefenceChannelList>();
        list.count = 5;
        for (int32_t i = 0; i < 5; ++i) list.channels[i] = i + 1;
        return list;
    }();
};

struct StateRow {
    const char* name;
    int32_t type;
    const char* method;
    std::function<std::unique_ptr<HostSide>()> host;
    int refusal = VK_ERROR_FAILED;  // the subsystem object knows no refusal, and its answer makes no sense

    friend void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }
};

template <class T>
std::unique_ptr<HostSide> Make() {
    return std::make_unique<T>();
}

const StateRow kRows[] = {
    {"ChannelStates", VK_STATE_ALARM_CHANNELS, "alarm.getChannelsState", Make<ChannelStates>},
    {"ExtensionChannels", VK_STATE_EX_ALARM_CHANNELS, "alarm.getExAlarmChannels", Make<ExChannels>},
    {"BypassModes", VK_STATE_BYPASS_MODES, "alarm.getBypassMode", Make<BypassModes>},
    {"CommPortDevices", VK_STATE_COMM_PORT_DEVICES, "commPort.getDeviceCount", Make<CommPortDevices>},
    {"ActivatedDefenceAreas", VK_STATE_ACTIVATED_DEFENCE_AREAS, "alarm.getActivateDefenceArea",
     Make<ActivatedAreas>},
    {"SubsystemActivation", VK_STATE_SUBSYSTEM_ACTIVATION, "alarmSubSystem.getActiveStatus",
     Make<SubSystemActivation>, VK_ERROR_BAD_REPLY},
    {"Subsystems", VK_STATE_SUBSYSTEMS, "alarm.getSubSystem", Make<SubSystems>},
    {"Faults", VK_STATE_FAULTS, "alarm.getFaultState", Make<Faults>},
    {"DefenceAreas", VK_STATE_DEFENCE_AREAS, "alarm.getDefenceState", Make<DefenceAreas>},
};

class AlarmStateTest : public DeviceTest {
protected:
    AlarmStateTest() { TeachAlarmPanel(device); }

    int Query(int32_t type, HostSide& host) {
        return Query(type, host.Buffer(), host.Length(), host.Param());
    }
    int Query(int32_t type, void* buffer, int32_t length, const void* param = nullptr) {
        QueryStateInParam in{sizeof in, type, param};
        QueryStateOutParam out{sizeof out, buffer, length, -1};
        const int error = ErrorOf(VK_QueryState(login, &in, &out, kWait));
        if (error == VK_OK) {
            EXPECT_EQ(out.returnedLength, 0);
        }
        return error;
    }
};

class AlarmStateRows : public AlarmStateTest, public testing::WithParamInterface<StateRow> {};

TEST_P(AlarmStateRows, ARealisticAnswerFillsTheHostsStructureAndArraysWithinTheirBounds) {
    const auto host = GetParam().host();
    ASSERT_EQ(Query(GetParam().type, *host), VK_OK);
    host->ExpectAnswered();
    EXPECT_TRUE(host->Intact());
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_P(AlarmStateRows, EmptyWronglyTypedAndOversizedAnswersStayWithinTheHostsMemory) {
    const Json::Value realistic = PanelAnswer(GetParam().method);
    for (const Json::Value& answer :
         {Json::Value(Json::objectValue), WronglyTyped(realistic), Oversized(realistic)}) {
        SCOPED_TRACE(ToJsonText(answer).substr(0, 200));
        device.Answer(GetParam().method, answer);
        const auto host = GetParam().host();
        Query(GetParam().type, *host);
        EXPECT_TRUE(host->Intact());
    }
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_P(AlarmStateRows, ARefusalFailsAndAMissingMethodIsNotAsked) {
    device.Refuse(GetParam().method);
    auto host = GetParam().host();
    EXPECT_EQ(Query(GetParam().type, *host), GetParam().refusal);
    EXPECT_TRUE(host->Intact());
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    device.Hide(GetParam().method);
    LogInAgain();
    device.Forget();
    host = GetParam().host();
    EXPECT_EQ(Query(GetParam().type, *host), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(device.Count(GetParam().method), 0u);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_P(AlarmStateRows, AStructureLongerThanItsBufferIsRefusedBeforeAnyRequest) {
    const auto host = GetParam().host();
    // The structure says that it is whole, but the buffer holds only its first bytes.
    GuardedBuffer buffer(std::min(8, host->Length() - 1), host->Length());
    std::memcpy(buffer.data(), host->Buffer(), buffer.size());
    device.Forget();
    EXPECT_EQ(Query(GetParam().type, buffer.data(), static_cast<int32_t>(buffer.size()), host->Param()),
              VK_ERROR_INVALID_PARAM);
    EXPECT_TRUE(buffer.Intact());
    EXPECT_EQ(device.Count(GetParam().method), 0u);
}

INSTANTIATE_TEST_SUITE_P(Types, AlarmStateRows, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AlarmStateTest, ChannelStatesAskForOneGroupAndWriteNoOther) {
    ChannelStates host;
    host.s.type = VK_ALARM_CHANNELS_BELL;
    host.s.inStates = nullptr;
    host.s.inCount = -7;
    ASSERT_EQ(Query(VK_STATE_ALARM_CHANNELS, host), VK_OK);
    EXPECT_EQ(device.Last("alarm.getChannelsState").params, R"({"condition": {"Type": "AlarmBell"}})"_json);
    EXPECT_EQ(host.s.bellCount, 2);
    EXPECT_EQ(host.s.inCount, -7);
    EXPECT_EQ(host.s.outCount, 0);
    EXPECT_TRUE(host.Intact());

    device.Forget();
    host.s.type = 6;
    EXPECT_EQ(Query(VK_STATE_ALARM_CHANNELS, host), VK_ERROR_INVALID_PARAM);
    host.s.type = VK_ALARM_CHANNELS_EX_IN;
    host.s.exInIndexes = nullptr;
    EXPECT_EQ(Query(VK_STATE_ALARM_CHANNELS, host), VK_ERROR_INVALID_PARAM);
    host.s.type = VK_ALARM_CHANNELS_ALL;
    host.s.exInIndexes = Ints(host.exInIndexes);
    host.s.outCapacity = 0;
    EXPECT_EQ(Query(VK_STATE_ALARM_CHANNELS, host), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.Methods(), IsEmpty());
}

TEST_F(AlarmStateTest, ChannelStatesWithoutStatesAreNoAnswer) {
    device.Answer("alarm.getChannelsState", R"({"condition": {}})");
    ChannelStates host;
    host.s.inCount = 5;
    EXPECT_EQ(Query(VK_STATE_ALARM_CHANNELS, host), VK_ERROR_FAILED);
    EXPECT_EQ(host.s.inCount, 5);
}

TEST_F(AlarmStateTest, TheZonesAskedForAreSentByKind) {
    BypassModes host;
    ASSERT_EQ(Query(VK_STATE_BYPASS_MODES, host), VK_OK);
    EXPECT_EQ(device.Last("alarm.getBypassMode").params,
              R"({"channels": {"Local": [1, 2], "Extended": [7]}})"_json);

    // A zone beyond the device's list has no mode.
    host.s.localCount = 0;
    host.s.localModes = nullptr;
    device.Answer("alarm.getBypassMode", R"({"modes": {"Extended": []}})");
    ASSERT_EQ(Query(VK_STATE_BYPASS_MODES, host), VK_OK);
    EXPECT_EQ(device.Last("alarm.getBypassMode").params, R"({"channels": {"Extended": [7]}})"_json);
    EXPECT_THAT(IntsOf(host.extendedModes, 1), ElementsAre(VK_BYPASS_UNKNOWN));

    host.s.localCount = 1;
    EXPECT_EQ(Query(VK_STATE_BYPASS_MODES, host), VK_ERROR_INVALID_PARAM);
}

TEST_F(AlarmStateTest, RequestsCarryWhatTheDeviceNeeds) {
    ExChannels channels;
    ASSERT_EQ(Query(VK_STATE_EX_ALARM_CHANNELS, channels), VK_OK);
    EXPECT_EQ(device.Last("alarm.getExAlarmChannels").params, R"({"inCount": 0, "outCount": 0})"_json);
    EXPECT_EQ(channels.s.inChannels[0].dwSize, 0u);  // the host's own

    CommPortDevices devices;
    ASSERT_EQ(Query(VK_STATE_COMM_PORT_DEVICES, devices), VK_OK);
    EXPECT_EQ(device.Last("commPort.getDeviceCount").params, R"({"type": "AlarmKeyboard"})"_json);
    EXPECT_EQ(device.Last("commPort.getDeviceCount").target.component, "commPort");

    SubSystemActivation activation;
    ASSERT_EQ(Query(VK_STATE_SUBSYSTEM_ACTIVATION, activation), VK_OK);
    EXPECT_EQ(device.Last("alarmSubSystem.factory.instance").params, R"({"channel": 2})"_json);

    Faults faults;
    faults.query.faultType = 9;
    ASSERT_EQ(Query(VK_STATE_FAULTS, faults), VK_OK);
    EXPECT_EQ(device.Last("alarm.getFaultState").params, R"({"type": [null]})"_json);

    DefenceAreas areas;
    areas.channels.count = 300;
    ASSERT_EQ(Query(VK_STATE_DEFENCE_AREAS, areas), VK_OK);
    EXPECT_EQ(device.Last("alarm.getDefenceState").params["channel"].size(), 256u);
    areas.channels.count = -1;
    ASSERT_EQ(Query(VK_STATE_DEFENCE_AREAS, areas), VK_OK);
    EXPECT_EQ(device.Last("alarm.getDefenceState").params, R"({"channel": [-1]})"_json);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(AlarmStateTest, ListsAreCountedOnlyAsFarAsTheStructureHolds) {
    device.Answer("alarm.getSubSystem", R"({"State": ["active", "active", "active", "active", "active",
                                                       "active", "active", "active", "Active", "Active"]})");
    SubSystems subsystems;
    ASSERT_EQ(Query(VK_STATE_SUBSYSTEMS, subsystems), VK_OK);
    EXPECT_EQ(subsystems.s.count, VK_MAX_ALARM_SUBSYSTEMS);

    // A list that is none counts nothing.
    device.Answer("alarm.getFaultState", R"({"faultState": {"BellFault": {"a": true, "b": true}}})");
    Faults faults;
    ASSERT_EQ(Query(VK_STATE_FAULTS, faults), VK_OK);
    EXPECT_EQ(faults.s.bellFaultCount, 0);
}

TEST_F(AlarmStateTest, AnActivationWithoutItsStateIsNoAnswer) {
    device.Answer("alarmSubSystem.getActiveStatus", R"({"enable": true})");
    SubSystemActivation host;
    EXPECT_EQ(Query(VK_STATE_SUBSYSTEM_ACTIVATION, host), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(host.s.active, 0);
}

TEST_F(AlarmStateTest, MissingStructuresAreRefusedBeforeAnyRequest) {
    Faults faults;
    EXPECT_EQ(Query(VK_STATE_FAULTS, faults.Buffer(), faults.Length()), VK_ERROR_INVALID_HANDLE);
    DefenceAreas areas;
    EXPECT_EQ(Query(VK_STATE_DEFENCE_AREAS, areas.Buffer(), areas.Length()), VK_ERROR_INVALID_HANDLE);
    AlarmSubSystemStates states{};
    EXPECT_EQ(Query(VK_STATE_SUBSYSTEMS, &states, sizeof states), VK_ERROR_INVALID_HANDLE);
    CommPortDeviceCount count{};
    EXPECT_EQ(Query(VK_STATE_COMM_PORT_DEVICES, &count, sizeof count), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.Methods(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
