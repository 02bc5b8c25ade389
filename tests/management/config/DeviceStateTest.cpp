// What a device is and the state that it is in, through VK_QueryState.
#include <cstring>
#include <functional>
#include <map>
#include <memory>

#include <velkor/access.h>
#include <velkor/records.h>
#include <velkor/state.h>
#include <velkor/talk.h>
#include <velkor/wireless.h>

#include "exports/Export.h"
#include "management/config/DeviceLists.h"
#include "management/config/DeviceObjects.h"
#include "management/matrix/MatrixFunMdl.h"
#include "support/DeviceTest.h"
#include "support/Guarded.h"
#include "support/device/FaultyAnswers.h"

namespace velkor_test {
namespace {

using testing::IsEmpty;

// The product definitions are one method, answered by the name asked for.
constexpr const char* kDefinitions = "magicBox.getProductDefinition";

using Answers = std::map<std::string, JsonText>;

struct StateRow {
    const char* name;
    int32_t type;
    Answers answers;
    // A zeroed buffer of the type's result, its dwSize and every nested one set, with guard bytes behind it.
    size_t bytes;
    size_t count = 1;
    // Checks what the realistic answers left; gets the buffer and the returned length.
    std::function<void(const void*, int32_t)> expect;

    friend void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }
};

template <class T>
const T& As(const void* buffer) {
    return *static_cast<const T*>(buffer);
}

const StateRow kRows[] = {
    {"Version",
     VK_STATE_VERSION,
     {{"magicBox.getSerialNo", R"({"sn": "SN0001"})"},
      {"system.getAPIVersion", R"({"version": [4, 2, 3]})"},
      {"magicBox.getSoftwareVersion",
       R"({"version": {"Version": "4.0.1", "WebVersion": "3.2", "BuildDate": "2024-05-06"}})"},
      {"magicBox.getHardwareVersion", R"({"version": "1.00"})"}},
     sizeof(DeviceVersionInfo),
     1,
     [](const void* buffer, int32_t length) {
         const auto& info = As<DeviceVersionInfo>(buffer);
         EXPECT_EQ(length, static_cast<int32_t>(sizeof info));
         EXPECT_STREQ(info.serialNumber, "SN0001");
         EXPECT_STREQ(info.deviceType, SimulatedDevice::kType);
         EXPECT_STREQ(info.apiVersion, "2.3.4");
         EXPECT_STREQ(info.softwareVersion, "4.0.1");
         EXPECT_STREQ(info.webVersion, "3.2");
         EXPECT_STREQ(info.hardwareVersion, "1.00");
         EXPECT_EQ(info.buildDate.year, 2024);
     }},
    {"AudioFormats",
     VK_STATE_AUDIO_FORMATS,
     {{"devAudioEncode.getFormatCaps",
       R"({"formats": [{"Compression": "G.711Mu", "Frequency": 8000, "Depth": 16, "PacketPeriod": 20},
                       {"Compression": "AAC", "Frequency": 16000}]})"}},
     sizeof(AudioFormatCapsList),
     1,
     [](const void* buffer, int32_t) {
         const auto& list = As<AudioFormatCapsList>(buffer);
         ASSERT_EQ(list.count, 2);
         EXPECT_EQ(list.entries[0].format, 3);
         EXPECT_EQ(list.entries[0].packetPeriod, 20);
         EXPECT_EQ(list.entries[1].frequency, 16000);
     }},
    {"ApiVersion",
     VK_STATE_API_VERSION,
     {{"system.getAPIVersion", R"({"version": [4, 2, 3]})"}},
     sizeof(int32_t),
     1,
     [](const void* buffer, int32_t length) {
         EXPECT_EQ(As<int32_t>(buffer), 2);
         EXPECT_EQ(length, 4);
     }},
    {"TradeTypes",
     VK_STATE_TRADE_TYPES,
     {},
     sizeof(TradeTypeList),
     1,
     [](const void* buffer, int32_t) {
         const auto& list = As<TradeTypeList>(buffer);
         ASSERT_EQ(list.count, 5);
         EXPECT_STREQ(list.entries[4].name, "Deposit");
     }},
    {"SessionCounts",
     VK_STATE_SESSION_COUNTS,
     {},
     sizeof(SessionCounts),
     1,
     [](const void* buffer, int32_t) {
         EXPECT_EQ(As<SessionCounts>(buffer).videoInputCount, SimulatedDevice::kVideoInputs);
     }},
    {"RemoteDevices",
     VK_STATE_REMOTE_DEVICES,
     {{"netApp.getRemoteDeviceStatus",
       R"({"status": [{"Online": true, "Device": "cam1", "Error": 0}, {"Online": false, "Device": "cam2"}]})"}},
     sizeof(RemoteDeviceStatus),
     1,
     [](const void* buffer, int32_t length) {
         // Room for one of the two.
         EXPECT_EQ(length, static_cast<int32_t>(sizeof(RemoteDeviceStatus)));
         EXPECT_TRUE(As<RemoteDeviceStatus>(buffer).online);
         EXPECT_STREQ(As<RemoteDeviceStatus>(buffer).device, "cam1");
     }},
    {"VideoStandards",
     VK_STATE_VIDEO_STANDARDS,
     {{kDefinitions, R"({"VideoStandards": {"definition": ["PAL", "NTSC"]}})"}},
     sizeof(int32_t),
     1,
     [](const void* buffer, int32_t) {
         EXPECT_EQ(As<int32_t>(buffer), VK_VIDEO_STANDARD_PAL | VK_VIDEO_STANDARD_NTSC);
     }},
    {"MaxExtraStreams",
     VK_STATE_MAX_EXTRA_STREAMS,
     {{kDefinitions, R"({"MaxExtraStream": {"definition": 2}})"}},
     sizeof(int32_t),
     1,
     [](const void* buffer, int32_t) { EXPECT_EQ(As<int32_t>(buffer), 2); }},
    {"NetInterfaces",
     VK_STATE_NET_INTERFACES,
     {{"netApp.getNetInterfaces",
       R"({"netInterface": [{"Name": "eth0", "Valid": true, "Speed": 1000, "DHCP": "Success",
                             "Type": "Standard", "PhysicalAddress": "00:11:22:33:44:55"}]})"},
      {"netApp.getDialInfo",
       R"({"IPAddress": "10.0.0.2", "SubnetMask": "255.0.0.0", "DefaultGateway": "10.0.0.1",
           "DnsServers": ["10.0.0.1", "10.0.0.3"], "Vendor": "Acme"})"}},
     sizeof(NetInterfaceInfo),
     2,
     [](const void* buffer, int32_t length) {
         const auto& info = As<NetInterfaceInfo>(buffer);
         EXPECT_EQ(length, static_cast<int32_t>(sizeof info));
         EXPECT_STREQ(info.name, "eth0");
         EXPECT_EQ(info.dhcpState, VK_DHCP_SUCCEEDED);
         EXPECT_STREQ(info.ipAddress, "10.0.0.2");
         EXPECT_STREQ(info.dnsServers[1], "10.0.0.3");
     }},
    {"WorkDirectories",
     VK_STATE_WORK_DIRECTORIES,
     {{"workDirectory.factory.getCollect", R"({"list": ["/mnt/sd"]})"},
      {"workDirectory.getInfo",
       R"({"info": {"Path": "/mnt/sd", "Group": "g1", "IsCurrent": true, "FreeSpace": 1024.75,
                    "TotalSpace": 4000787030016}})"}},
     sizeof(WorkDirectoryList),
     1,
     [](const void* buffer, int32_t) {
         const auto& list = As<WorkDirectoryList>(buffer);
         ASSERT_EQ(list.count, 1);
         EXPECT_STREQ(list.entries[0].path, "/mnt/sd");
         EXPECT_TRUE(list.entries[0].isCurrent);
         EXPECT_EQ(list.entries[0].freeSpace, 1024u);
         EXPECT_EQ(list.entries[0].totalSpace, 4'000'787'030'016u);
     }},
    {"Power",
     VK_STATE_POWER,
     {{"faceBoard.getPowerState",
       R"({"state": {"Power": [{"Switch": "On", "CurrentState": "OverCurrent "},
                               {"Switch": "Off", "CurrentState": "normal"},
                               {"Switch": "On", "CurrentState": "OverCurrent"}],
                     "Battery": [{"Percent": 80, "Charging": true, "BatExist": "Exist", "State": "Low"}]}})"}},
     sizeof(PowerStateInfo),
     1,
     [](const void* buffer, int32_t) {
         const auto& state = As<PowerStateInfo>(buffer);
         ASSERT_EQ(state.powerSupplyCount, 3);
         EXPECT_TRUE(state.powerSupplies[0].switchedOn);
         EXPECT_EQ(state.powerSupplies[0].currentState, VK_SUPPLY_CURRENT_OVER);
         EXPECT_EQ(state.powerSupplies[1].currentState, VK_SUPPLY_CURRENT_NORMAL);
         EXPECT_EQ(state.powerSupplies[2].currentState, VK_SUPPLY_CURRENT_OVER);
         ASSERT_EQ(state.batteryCount, 1);
         EXPECT_EQ(state.batteries[0].percent, 80);
         EXPECT_EQ(state.batteries[0].state, VK_BATTERY_LEVEL_LOW);
     }},
    {"Services",
     VK_STATE_SERVICES,
     {{"system.listService", R"({"service": ["eventManager", "magicBox"]})"}},
     sizeof(ServiceNameList),
     1,
     [](const void* buffer, int32_t) {
         const auto& list = As<ServiceNameList>(buffer);
         ASSERT_EQ(list.count, 2);
         EXPECT_STREQ(list.entries[1].name, "magicBox");
     }},
    {"Connection",
     VK_STATE_CONNECTION,
     {},
     sizeof(int32_t),
     1,
     [](const void* buffer, int32_t length) {
         EXPECT_EQ(As<int32_t>(buffer), 1);
         EXPECT_EQ(length, 4);
     }},
    {"RedundantPower",
     VK_STATE_REDUNDANT_POWER,
     {{"redundantPower.getState", R"({"state": [{"Switch": "On"}, {"Switch": "OnFault"}]})"}},
     sizeof(PowerSwitchStateList),
     1,
     [](const void* buffer, int32_t length) {
         const auto& list = As<PowerSwitchStateList>(buffer);
         ASSERT_EQ(list.count, 2);
         EXPECT_EQ(list.states[1], VK_POWER_SWITCH_ON_FAULT);
         EXPECT_EQ(length, 0);
     }},
};

// Zeroed, with the dwSize of the result and of every entry set, as a host of this version does.
class StateBuffer {
public:
    StateBuffer(int32_t type, size_t bytes, size_t count) : buffer_(bytes * count) {
        if (bytes == sizeof(int32_t)) return;
        SetSizes(type, buffer_.data(), bytes, count);
    }

    void* data() { return buffer_.data(); }
    int32_t Length() const { return static_cast<int32_t>(buffer_.size()); }
    bool Intact() const { return buffer_.Intact(); }

private:
    template <class T>
    static void Init(char* data, size_t count) {
        for (size_t i = 0; i < count; ++i) VELKOR::InitVersioned(reinterpret_cast<T*>(data)[i]);
    }

    static void SetSizes(int32_t type, char* data, size_t bytes, size_t count) {
        switch (type) {
            case VK_STATE_VERSION: return Init<DeviceVersionInfo>(data, count);
            case VK_STATE_AUDIO_FORMATS: return Init<AudioFormatCapsList>(data, count);
            case VK_STATE_TRADE_TYPES: return Init<TradeTypeList>(data, count);
            case VK_STATE_SESSION_COUNTS: return Init<SessionCounts>(data, count);
            case VK_STATE_REMOTE_DEVICES: return Init<RemoteDeviceStatus>(data, count);
            case VK_STATE_NET_INTERFACES: return Init<NetInterfaceInfo>(data, count);
            case VK_STATE_WORK_DIRECTORIES: return Init<WorkDirectoryList>(data, count);
            case VK_STATE_POWER: return Init<PowerStateInfo>(data, count);
            case VK_STATE_SERVICES: return Init<ServiceNameList>(data, count);
            default: std::memcpy(data, &bytes, sizeof(uint32_t));
        }
    }

    GuardedBuffer buffer_;
};

class DeviceStateRows : public DeviceTest, public testing::WithParamInterface<StateRow> {
protected:
    DeviceStateRows() { Teach(GetParam().answers); }

    void Teach(const Answers& answers) {
        for (const auto& [method, params] : answers) {
            if (method != kDefinitions) {
                device.Answer(method, params);
                continue;
            }
            device.On(method, [definitions = Json::Value(params)](const ReceivedRequest& request) {
                const std::string name = request.params["name"].asString();
                if (!definitions.isObject() || !definitions.isMember(name)) {
                    return Reply::Refusal(kDeviceInvalidRequest);
                }
                return Reply::Success(definitions[name]);
            });
        }
    }

    int Query(StateBuffer& buffer, int32_t& returned) {
        QueryStateInParam in{sizeof in, GetParam().type, nullptr};
        QueryStateOutParam out{sizeof out, buffer.data(), buffer.Length(), -1};
        const int error = ErrorOf(VK_QueryState(login, &in, &out, kWait));
        returned = out.returnedLength;
        return error;
    }
};

TEST_P(DeviceStateRows, ARealisticAnswerFillsTheHostsBuffer) {
    StateBuffer buffer(GetParam().type, GetParam().bytes, GetParam().count);
    int32_t returned = -1;
    ASSERT_EQ(Query(buffer, returned), VK_OK);
    GetParam().expect(buffer.data(), returned);
    EXPECT_TRUE(buffer.Intact());
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_P(DeviceStateRows, EmptyWronglyTypedAndOversizedAnswersStayWithinTheBuffer) {
    using Variant = Json::Value (*)(const Json::Value&);
    const Variant variants[] = {[](const Json::Value&) { return Json::Value(Json::objectValue); },
                                [](const Json::Value& params) { return WronglyTyped(params); },
                                [](const Json::Value& params) { return Oversized(params); }};
    for (const Variant variant : variants) {
        Answers answers;
        for (const auto& [method, params] : GetParam().answers) {
            answers[method] = method == kDefinitions ? WronglyTyped(params) : variant(params);
        }
        if (GetParam().answers.contains(kDefinitions)) {
            Json::Value definitions;
            for (const std::string& name : GetParam().answers.at(kDefinitions).getMemberNames()) {
                definitions[name] = variant(GetParam().answers.at(kDefinitions)[name]);
            }
            answers[kDefinitions] = definitions;
        }
        Teach(answers);
        SCOPED_TRACE(ToJsonText(answers.empty() ? Json::Value() : Json::Value(answers.begin()->second))
                         .substr(0, 200));
        StateBuffer buffer(GetParam().type, GetParam().bytes, GetParam().count);
        int32_t returned = -1;
        Query(buffer, returned);
        EXPECT_TRUE(buffer.Intact());
        EXPECT_LE(returned, buffer.Length());
    }
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Types, DeviceStateRows, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

class DeviceStateTest : public DeviceTest {};

TEST_F(DeviceStateTest, AVersionFailsOnlyWhenTheDeviceTellsNothing) {
    for (const char* method : {"magicBox.getSerialNo", "magicBox.getDeviceType", "system.getAPIVersion",
                               "magicBox.getHardwareVersion", kDefinitions}) {
        device.On(method, Reply::Refusal(0x11030001));
    }
    LogInAgain();
    auto info = Sized<DeviceVersionInfo>();
    QueryStateInParam in{sizeof in, VK_STATE_VERSION, nullptr};
    QueryStateOutParam out{sizeof out, &info, sizeof info, -1};
    EXPECT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_ERROR_FAILED);
    EXPECT_EQ(out.returnedLength, -1);

    device.Answer("magicBox.getHardwareVersion", R"({"version": "1.00"})");
    ASSERT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_OK);
    EXPECT_STREQ(info.hardwareVersion, "1.00");
    EXPECT_STREQ(info.serialNumber, "");
}

TEST_F(DeviceStateTest, ABuildDateWithoutASizeOfItsOwnIsOfThisVersion) {
    device.Answer("magicBox.getSoftwareVersion",
                  R"({"version": {"Version": "4.0.1", "BuildDate": "2024-05-06"}})");
    auto info = Sized<DeviceVersionInfo>();
    info.buildDate.dwSize = 0;
    QueryStateInParam in{sizeof in, VK_STATE_VERSION, nullptr};
    QueryStateOutParam out{sizeof out, &info, sizeof info, -1};
    ASSERT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_OK);
    EXPECT_EQ(info.buildDate.dwSize, sizeof(NetTime));
    EXPECT_EQ(info.buildDate.year, 2024);
    EXPECT_EQ(info.buildDate.day, 6);
}

TEST_F(DeviceStateTest, ThePowerStateIsWrittenWhereTheHostsVersionKeepsIt) {
    Json::Value reply;
    for (int i = 0; i < 20; ++i) reply["state"]["Battery"].append(R"({"Percent": 5, "Charging": true})"_json);
    reply["state"]["Power"].append(R"({"Switch": "On", "CurrentState": "Normal"})"_json);
    device.Answer("faceBoard.getPowerState", reply);

    constexpr size_t kSupplies = offsetof(PowerStateInfo, powerSupplies);
    const struct {
        const char* name;
        uint32_t supplySize;
        uint32_t batterySize;
        size_t size;  // 0: all of its layout
        bool entries;
    } cases[] = {
        {"this version", sizeof(PowerSupplyInfo), sizeof(BatteryInfo), 0, true},
        {"8 bytes longer entries", sizeof(PowerSupplyInfo) + 8, sizeof(BatteryInfo) + 8, 0, true},
        {"8 bytes shorter entries", sizeof(PowerSupplyInfo) - 4, sizeof(BatteryInfo) - 8, 0, true},
        {"a version that ends within the supplies", sizeof(PowerSupplyInfo), sizeof(BatteryInfo),
         kSupplies + 2 * sizeof(PowerSupplyInfo), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t batteryCount = kSupplies + VK_MAX_POWER_SUPPLIES * c.supplySize;
        const size_t batteries = batteryCount + sizeof(int32_t);
        const size_t whole = batteries + VK_MAX_BATTERIES * c.batterySize;
        const size_t size = c.size ? c.size : whole;
        HostBytes host(whole);
        host.Put(0, static_cast<int32_t>(size));
        for (size_t i = 0; i < VK_MAX_POWER_SUPPLIES; ++i)
            host.Put(kSupplies + i * c.supplySize, c.supplySize);
        for (size_t i = 0; i < VK_MAX_BATTERIES; ++i) host.Put(batteries + i * c.batterySize, c.batterySize);
        HostBytes expected = host;
        expected.Put(offsetof(PowerStateInfo, powerSupplyCount), 1);
        if (c.entries) {
            // Every entry is written, those that the device did not fill with zeroes.
            for (size_t i = 0; i < VK_MAX_POWER_SUPPLIES; ++i) {
                const size_t supply = kSupplies + i * c.supplySize;
                expected.Put(supply + offsetof(PowerSupplyInfo, switchedOn), i == 0 ? VK_TRUE : VK_FALSE);
                if (c.supplySize < sizeof(PowerSupplyInfo)) continue;
                expected.Put(supply + offsetof(PowerSupplyInfo, currentState),
                             i == 0 ? VK_SUPPLY_CURRENT_NORMAL : VK_SUPPLY_CURRENT_UNKNOWN);
            }
            expected.Put(batteryCount, VK_MAX_BATTERIES);
            for (size_t i = 0; i < VK_MAX_BATTERIES; ++i) {
                const size_t battery = batteries + i * c.batterySize;
                expected.Put(battery + offsetof(BatteryInfo, percent), 5);
                expected.Put(battery + offsetof(BatteryInfo, charging), VK_TRUE);
                if (c.batterySize < sizeof(BatteryInfo)) continue;
                expected.Put(battery + offsetof(BatteryInfo, presence), VK_BATTERY_PRESENCE_UNKNOWN);
                expected.Put(battery + offsetof(BatteryInfo, state), VK_BATTERY_LEVEL_UNKNOWN);
            }
        }
        QueryStateInParam in{sizeof in, VK_STATE_POWER, nullptr};
        QueryStateOutParam out{sizeof out, host.data(), static_cast<int32_t>(whole), -1};
        ASSERT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_OK);
        EXPECT_EQ(host.Mismatch(expected), host.Size())
            << "written where the host keeps it, and nowhere else";
        EXPECT_EQ(out.returnedLength, static_cast<int32_t>(size));
    }
}

TEST_F(DeviceStateTest, AListIsWrittenAtTheHostsOwnStrideOrNotAtAll) {
    device.Answer(
        "devAudioEncode.getFormatCaps",
        R"({"formats": [{"Compression": "G.711Mu", "Frequency": 8000, "Depth": 16, "PacketPeriod": 20},
                                  {"Compression": "AAC", "Frequency": 16000}]})");
    constexpr size_t kEntries = offsetof(AudioFormatCapsList, entries);
    const struct {
        const char* name;
        uint32_t entrySize;
        bool holdsEntries;
    } cases[] = {
        {"8 bytes longer entries", sizeof(AudioFormatCaps) + 8, true},
        {"8 bytes shorter entries", sizeof(AudioFormatCaps) - 8, true},
        {"a list one byte short of its last entry", sizeof(AudioFormatCaps), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t whole = kEntries + VK_MAX_AUDIO_FORMATS * c.entrySize;
        const size_t size = c.holdsEntries ? whole : whole - 1;
        HostBytes host(whole);
        host.Put(0, static_cast<int32_t>(size));
        for (size_t i = 0; i < VK_MAX_AUDIO_FORMATS; ++i) host.Put(kEntries + i * c.entrySize, c.entrySize);
        HostBytes expected = host;
        expected.Put(offsetof(AudioFormatCapsList, count), 2);
        for (size_t i = 0; c.holdsEntries && i < VK_MAX_AUDIO_FORMATS; ++i) {
            const size_t entry = kEntries + i * c.entrySize;
            const int32_t values[][4] = {{VK_TALK_AUDIO_G711MU, 8000, 16, 20},
                                         {VK_TALK_AUDIO_AAC, 16000, 0, 0}};
            for (size_t j = 0; j < 4; ++j) {
                expected.Put(entry + offsetof(AudioFormatCaps, format) + 4 * j, i < 2 ? values[i][j] : 0);
            }
            if (c.entrySize < sizeof(AudioFormatCaps)) continue;
            expected.Put(entry + offsetof(AudioFormatCaps, reserved), 0);
            expected.Put(entry + offsetof(AudioFormatCaps, reserved) + 4, 0);
        }
        QueryStateInParam in{sizeof in, VK_STATE_AUDIO_FORMATS, nullptr};
        QueryStateOutParam out{sizeof out, host.data(), static_cast<int32_t>(whole), -1};
        ASSERT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_OK);
        EXPECT_EQ(host.Mismatch(expected), host.Size())
            << "written where the host keeps it, and nowhere else";
    }
}

TEST_F(DeviceStateTest, NoHandlerGetsAStructureLongerThanItsBuffer) {
    device.Answer("RecordUpdater.get", R"({"record": {"CardNo": "C1"}})");
    device.Answer("accessControl.getLockVersion", R"({"Version": {"Version": "1.0"}})");
    CloseDoorParam lock{sizeof lock, 0};
    auto card = Sized<RecordAccessControlCard>();
    for (const int32_t type : {VK_STATE_RECORD, VK_STATE_RECORD_EX, VK_STATE_LOCK_VERSION}) {
        SCOPED_TRACE(type);
        // A record-operate parameter or a lock version block, of which the buffer holds 8 bytes.
        GuardedBuffer buffer(8, sizeof(LockVersionInfo));
        const RecordOperateParam param{sizeof param, VK_RECORD_CARD, &card, sizeof card};
        std::memcpy(buffer.data(), &param, buffer.size());
        const uint32_t size = type == VK_STATE_LOCK_VERSION ? sizeof(LockVersionInfo) : sizeof param;
        std::memcpy(buffer.data(), &size, sizeof size);
        QueryStateInParam in{sizeof in, type, &lock};
        QueryStateOutParam out{sizeof out, buffer.data(), static_cast<int32_t>(buffer.size()), -1};
        EXPECT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_ERROR_INVALID_PARAM);
        EXPECT_TRUE(buffer.Intact());
    }
    EXPECT_EQ(device.Count("RecordUpdater.get"), 0U);
    EXPECT_EQ(device.Count("accessControl.getLockVersion"), 0U);
}

TEST_F(DeviceStateTest, StructuresThatOtherModulesFillReturnNoLength) {
    device.Answer("accessControl.getDoorStatus", R"({"Info": {"status": "Open"}})");
    device.Answer("LowRateWPAN.getCodeIDNum", R"({"totalNum": 12})");
    DoorStatusParam door{sizeof door, 1, 0};
    auto count = Sized<WpanCodeIdCount>();
    const std::pair<int32_t, void*> rows[] = {{VK_STATE_DOOR, &door}, {VK_STATE_WPAN_DEVICE_COUNT, &count}};
    for (const auto& [type, buffer] : rows) {
        SCOPED_TRACE(type);
        QueryStateInParam in{sizeof in, type, nullptr};
        QueryStateOutParam out{sizeof out, buffer, 12, -1};
        ASSERT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_OK);
        EXPECT_EQ(out.returnedLength, 0);
    }
    EXPECT_EQ(door.status, VK_DOOR_OPEN);
    EXPECT_EQ(count.totalNumber, 12u);
}

TEST_F(DeviceStateTest, TheFaceBoardAndVideoOutputsAreMadeAndEnded) {
    device.On("faceBoard.factory.instance", Reply::Result(0));
    auto state = Sized<PowerStateInfo>();
    QueryStateInParam in{sizeof in, VK_STATE_POWER, nullptr};
    QueryStateOutParam out{sizeof out, &state, sizeof state, -1};
    EXPECT_EQ(ErrorOf(VK_QueryState(login, &in, &out, kWait)), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("faceBoard.getPowerState"), 0u);
    EXPECT_EQ(device.Count("faceBoard.destroy"), 0u);

    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    {
        const auto output = VELKOR::CMatrixFunMdl::CreateVideoOutputInstance(*held, 2);
        ASSERT_TRUE(output);
        const ReceivedRequest factory = device.Last("devVideoOutput.factory.instance");
        EXPECT_EQ(factory.params, R"({"channel": 2})"_json);
        EXPECT_FALSE(factory.body.isMember("object"));
    }
    EXPECT_TRUE(device.WaitFor("devVideoOutput.destroy"));
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(DeviceStateTest, StorageAndVideoInputObjectsAreMadeAndEnded) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    device.On("devStorage.factory.instance", Reply::Result(-5));
    {
        const auto storage = VELKOR::StorageInstance(*held, "sd0");
        EXPECT_EQ(storage.Id(), 0xFFFFFFFBU);  // the id came as a negative number
        EXPECT_EQ(device.Last("devStorage.factory.instance").params, R"({"name": "sd0"})"_json);
        const auto input = VELKOR::VideoInputInstance(*held, 3);
        ASSERT_TRUE(input);
        EXPECT_EQ(device.Last("devVideoInput.factory.instance").params, R"({"channel": 3})"_json);
    }
    ASSERT_TRUE(device.WaitFor("devStorage.destroy"));
    EXPECT_EQ(device.Last("devStorage.destroy").object, 0xFFFFFFFBU);
    EXPECT_TRUE(device.WaitFor("devVideoInput.destroy"));
}

TEST_F(DeviceStateTest, TheListsInWhichADeviceNamesWhatItHas) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    device.Answer("system.listMethod", R"({"method": ["magicBox.reboot", "system.listService"]})");
    EXPECT_TRUE(VELKOR::HasMethod(*held, "magicBox.reboot", kWait));
    EXPECT_FALSE(VELKOR::HasMethod(*held, "magicBox.Reboot", kWait));  // names compare case and all
    device.Refuse("system.listMethod");
    EXPECT_FALSE(VELKOR::HasMethod(*held, "magicBox.reboot", kWait));

    std::vector<std::string> names{"stale"};
    device.Answer("devStorage.factory.getCollect", R"({"list": ["sd0", "usb1"]})");
    ASSERT_EQ(VELKOR::ListStorageDevices(*held, names, kWait), VK_OK);
    EXPECT_THAT(names, testing::ElementsAre("sd0", "usb1"));
    device.Answer("devStorage.factory.getCollect", R"({"list": "sd0"})");
    ASSERT_EQ(VELKOR::ListStorageDevices(*held, names, kWait), VK_OK);
    EXPECT_THAT(names, IsEmpty());

    // Where the other lists give VK_ERROR_FAILED, a refused collection of work directories is a bad reply.
    device.Refuse("workDirectory.factory.getCollect");
    EXPECT_EQ(VELKOR::ListWorkDirectories(*held, names, kWait), VK_ERROR_BAD_REPLY);
    device.Refuse("system.listService");
    names = {"stale"};
    EXPECT_EQ(VELKOR::ListServices(*held, names, kWait), VK_ERROR_FAILED);
    EXPECT_THAT(names, IsEmpty());
    EXPECT_FALSE(device.Last("workDirectory.factory.getCollect").body.isMember("object"));
}

}  // namespace
}  // namespace velkor_test
