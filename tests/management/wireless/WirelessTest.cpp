// Low-rate wireless peripherals: control, state, capabilities and reports, against the simulated device.
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <vector>

#include <velkor/capabilities.h>
#include <velkor/control.h>
#include <velkor/state.h>
#include <velkor/wireless.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint32_t kSid = 55;
constexpr const char* kPush = "client.notifyLowRateWPAN";

const char* const kMethods[] = {
    "LowRateWPAN.add",
    "LowRateWPAN.modify",
    "LowRateWPAN.remove",
    "LowRateWPAN.removeAll",
    "LowRateWPAN.getCodeIDNum",
    "LowRateWPAN.getCodeIDList",
    "LowRateWPAN.getWirelessDevSignal",
    "LowRateWPAN.getCaps",
    "LowRateWPAN.detach",
};

struct Heard {
    WpanDevice device;
    int32_t error;
};

class WirelessTest : public DeviceTest {
protected:
    WirelessTest() {
        for (const char* method : kMethods) device.Answer(method);
        device.Answer("LowRateWPAN.attach", JsonText(R"({"SID": )" + std::to_string(kSid) + "}"));
    }

    int Control(int32_t type, const void* data) {
        const ControlDeviceParam param{sizeof param, type, data};
        auto result = Sized<ControlDeviceResult>();
        return ErrorOf(VK_ControlDevice(login, &param, &result, kWait));
    }

    int Query(int32_t type, void* buffer, int32_t length) {
        const QueryStateInParam in{sizeof in, type, nullptr};
        QueryStateOutParam out{sizeof out, buffer, length, 0};
        return ErrorOf(VK_QueryState(login, &in, &out, kWait));
    }

    VK_HANDLE Attach(WpanNotifyCallback callback = OnReport) {
        const WpanAttachParam param{sizeof param, callback, this};
        auto out = Sized<SizeOnlyParam>();
        return VK_AttachLowRateWPAN(login, &param, &out, kWait);
    }

    static void OnReport(VK_HANDLE, VK_HANDLE, const WpanDevice* device, int32_t error, void* user) {
        auto& self = *static_cast<WirelessTest*>(user);
        std::scoped_lock lock(self.mutex_);
        self.heard_.push_back({*device, error});
    }
    std::vector<Heard> HeardSoFar() {
        std::scoped_lock lock(mutex_);
        return heard_;
    }
    bool WaitForReports(size_t count) {
        return WaitUntil([&] { return HeardSoFar().size() >= count; });
    }

private:
    std::mutex mutex_;  // guards heard_
    std::vector<Heard> heard_;
};

TEST_F(WirelessTest, ChangesGoOnAnObjectOfTheirOwn) {
    auto peripheral = Sized<WpanDeviceParam>();
    WpanDevice& d = peripheral.device;
    d.id = uint64_t{5} << 32 | 3;
    d.type = VK_WPAN_SMART_LOCK;  // not one that can be set
    std::strcpy(d.user, "u7");
    d.enable = 1;
    std::strcpy(d.name, "Hall");
    d.channel = -2;
    d.mode = VK_WPAN_MODE_POLLING;
    d.senseMethod = VK_WPAN_SENSE_CURTAIN;
    std::strcpy(d.serialNumber, "SN1");
    d.taskId = 4'000'000'000U;
    std::strcpy(d.roomNumber, "101");
    auto remove = Sized<WpanRemoveParam>();
    remove.id = 9;
    std::strcpy(remove.serialNumber, "SN9");
    auto all = Sized<SizeOnlyParam>();

    const struct {
        int32_t type;
        const void* data;
        const char* method;
        const char* params;  // null: none at all
    } cases[] = {
        {VK_CONTROL_ADD_WPAN_DEVICE, &peripheral, "LowRateWPAN.add",
         R"({"info": {"ID": 3, "IDH": 5, "Name": "Hall", "Channel": -2, "SN": "SN1", "Type": "",
                      "SenseMethod": "CurtainSensor", "TaskID": 4000000000, "RoomNo": "101"}})"},
        {VK_CONTROL_MODIFY_WPAN_DEVICE, &peripheral, "LowRateWPAN.modify",
         R"({"info": {"ID": 3, "IDH": 5, "User": "u7", "Enable": true, "Type": "", "Name": "Hall",
                      "Mode": "Polling", "SN": "SN1", "SenseMethod": "CurtainSensor", "TaskID": 4000000000,
                      "RoomNo": "101"}})"},
        {VK_CONTROL_REMOVE_WPAN_DEVICE, &remove, "LowRateWPAN.remove", R"({"ID": 9, "IDH": 0, "SN": "SN9"})"},
        {VK_CONTROL_REMOVE_ALL_WPAN_DEVICES, &all, "LowRateWPAN.removeAll", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        device.Forget();
        ASSERT_EQ(Control(c.type, c.data), VK_OK);
        EXPECT_THAT(device.Methods(),
                    ElementsAre("LowRateWPAN.factory.instance", c.method, "LowRateWPAN.destroy"));
        const ReceivedRequest request = device.Last(c.method);
        EXPECT_EQ(request.body.isMember("params"), c.params != nullptr);
        if (c.params) {
            EXPECT_EQ(request.params, JsonText(c.params));
        }
        EXPECT_EQ(request.target.component, "LowRateWPAN");
    }
    EXPECT_EQ(Control(VK_CONTROL_ADD_WPAN_DEVICE, nullptr), VK_ERROR_INVALID_HANDLE);
}

TEST_F(WirelessTest, OlderLayoutsSendWhatTheyHold) {
    auto peripheral = Sized<WpanDeviceParam>();
    peripheral.device.id = 3;
    peripheral.device.type = VK_WPAN_KEYBOARD;
    std::strcpy(peripheral.device.name, "Hall");
    peripheral.device.channel = 6;
    std::strcpy(peripheral.device.serialNumber, "SN1");
    const struct {
        uint32_t outer;
        uint32_t nested;
        const char* params;
    } cases[] = {
        {104, 96, R"({"info": {"ID": 3, "IDH": 0, "Name": "Hall", "Channel": 0, "SN": "", "Type": "KeyBoard",
                               "SenseMethod": "", "TaskID": 0, "RoomNo": ""}})"},
        {104, 92, R"({"info": {"ID": 3, "IDH": 0, "Name": "", "Channel": 0, "SN": "", "Type": "KeyBoard",
                               "SenseMethod": "", "TaskID": 0, "RoomNo": ""}})"},
        // The nested record claims more than the outer one holds.
        {100, 224, R"({"info": {"ID": 0, "IDH": 0, "Name": "", "Channel": 0, "SN": "", "Type": "",
                                "SenseMethod": "", "TaskID": 0, "RoomNo": ""}})"},
    };
    for (const auto& c : cases) {
        peripheral.dwSize = c.outer;
        peripheral.device.dwSize = c.nested;
        ASSERT_EQ(Control(VK_CONTROL_ADD_WPAN_DEVICE, &peripheral), VK_OK);
        EXPECT_EQ(device.Last("LowRateWPAN.add").params, JsonText(c.params)) << c.outer << "/" << c.nested;
    }

    auto remove = Sized<WpanRemoveParam>();
    remove.id = 3;
    std::strcpy(remove.serialNumber, "SN1");
    remove.dwSize = 40;
    ASSERT_EQ(Control(VK_CONTROL_REMOVE_WPAN_DEVICE, &remove), VK_OK);
    EXPECT_EQ(device.Last("LowRateWPAN.remove").params, R"({"ID": 3, "IDH": 0, "SN": ""})"_json);
}

TEST_F(WirelessTest, ADeviceWithoutTheMethodIsNotAsked) {
    device.Restore("LowRateWPAN.add");
    LogInAgain();
    auto peripheral = Sized<WpanDeviceParam>();
    EXPECT_EQ(Control(VK_CONTROL_ADD_WPAN_DEVICE, &peripheral), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(device.Count("LowRateWPAN.factory.instance"), 0U);
}

TEST_F(WirelessTest, CountsAndPagesOfTheLists) {
    device.Answer("LowRateWPAN.getCodeIDNum", R"({"totalNum": 12})");
    auto count = Sized<WpanCodeIdCount>();
    ASSERT_EQ(Query(VK_STATE_WPAN_DEVICE_COUNT, &count, sizeof count), VK_OK);
    EXPECT_EQ(count.totalNumber, 12U);
    auto shortCount = Sized<WpanCodeIdCount>();
    shortCount.dwSize = 4;
    ASSERT_EQ(Query(VK_STATE_WPAN_DEVICE_COUNT, &shortCount, sizeof shortCount), VK_OK);
    EXPECT_EQ(shortCount.totalNumber, 0U);

    Json::Value list;
    for (int i = 0; i < 10; ++i) list["info"].append(JsonText(R"({"ID": 1, "IDH": 2, "Type": "keyboard"})"));
    list["info"][1] = JsonText(R"({"ID": 7, "Type": "SmartLock", "Name": "Door", "Mode": "Normal",
                                   "Enable": true, "MaxPwd": 20, "SenseMethod": "GasSensor", "User": "abcdefghij"})");
    device.Answer("LowRateWPAN.getCodeIDList", list);
    std::vector<WpanDevice> entries(5, Sized<WpanDevice>());
    entries[4].dwSize = 0xABABABAB;  // must stay as it was
    WPANListParam page{sizeof page, 3, 4, 0, entries.data()};
    ASSERT_EQ(Query(VK_STATE_WPAN_DEVICES, &page, sizeof page), VK_OK);
    EXPECT_EQ(device.Last("LowRateWPAN.getCodeIDList").params, R"({"startIndex": 3, "num": 4})"_json);
    EXPECT_EQ(page.returnedCount, 4);  // of the 10 that the device sent
    EXPECT_EQ(entries[0].id, uint64_t{2} << 32 | 1);
    EXPECT_EQ(entries[0].type, VK_WPAN_KEYBOARD);
    EXPECT_EQ(entries[1].id, 0U);
    EXPECT_EQ(entries[1].type, VK_WPAN_SMART_LOCK);
    EXPECT_EQ(entries[1].mode, VK_WPAN_MODE_NORMAL);
    EXPECT_EQ(entries[1].senseMethod, VK_WPAN_SENSE_GAS);
    EXPECT_EQ(entries[1].enable, 1);
    EXPECT_EQ(entries[1].maxPasswords, 20);
    EXPECT_STREQ(entries[1].user, "abcdefg");
    EXPECT_STREQ(entries[1].name, "Door");
    EXPECT_EQ(entries[4].dwSize, 0xABABABABU);

    device.Answer("LowRateWPAN.getWirelessDevSignal",
                  R"({"info": [{"SN": "A", "Signal": -40}, {"SN": "B"}]})");
    WpanSignal signals[2] = {Sized<WpanSignal>(), Sized<WpanSignal>()};
    signals[1].dwSize = 36;  // an older one, without the signal
    signals[1].signal = 99;
    WPANListParam signalPage{sizeof signalPage, 0, 2, 0, signals};
    ASSERT_EQ(Query(VK_STATE_WPAN_SIGNALS, &signalPage, sizeof signalPage), VK_OK);
    EXPECT_EQ(signalPage.returnedCount, 2);
    EXPECT_STREQ(signals[0].serialNumber, "A");
    EXPECT_EQ(signals[0].signal, -40);
    EXPECT_STREQ(signals[1].serialNumber, "B");
    EXPECT_EQ(signals[1].signal, 99);

    signalPage.entries = nullptr;
    EXPECT_EQ(Query(VK_STATE_WPAN_SIGNALS, &signalPage, sizeof signalPage), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(WirelessTest, CapabilitiesOfTheNamedModules) {
    Json::Value reply;
    for (int i = 0; i < 20; ++i) {
        Json::Value row;
        row["MaxFpAmount"] = i;
        row["MaxPwdAmount"] = 100 + i;
        row["MaxCardAmount"] = 200 + i;
        reply["ModuleCaps"]["SmartLocker"].append(row);
    }
    device.Answer("LowRateWPAN.getCaps", reply);
    auto query = Sized<WpanCapsQuery>();
    std::strcpy(query.moduleSerialNumbers[0], "L0");
    std::strcpy(query.moduleSerialNumbers[2], "L2");
    auto caps = Sized<WpanCapsResult>();
    DevCapsParam param{sizeof param, VK_DEV_CAPS_WPAN, &query, &caps, kWait};
    ASSERT_TRUE(VK_GetDevCaps(login, &param)) << VK_GetLastError();
    EXPECT_EQ(device.Last("LowRateWPAN.getCaps").params,
              R"({"ModuleType": "SmartLock", "ModuleSNList": ["L0", null, "L2"]})"_json);
    EXPECT_EQ(caps.count, 16);
    EXPECT_EQ(caps.modules[15].maxFingerprints, 15);
    EXPECT_EQ(caps.modules[15].maxPasswords, 115);
    EXPECT_EQ(caps.modules[15].maxCards, 215);

    // An older result holds two rows and no count.
    auto older = Sized<WpanCapsResult>();
    older.dwSize = 4 + 2 * sizeof(WpanModuleCaps);
    older.modules[2].maxCards = -5;
    older.count = -5;
    param.output = &older;
    ASSERT_TRUE(VK_GetDevCaps(login, &param));
    EXPECT_EQ(older.modules[1].maxCards, 201);
    EXPECT_EQ(older.modules[2].maxCards, -5);
    EXPECT_EQ(older.count, -5);

    query.noParams = 1;
    param.output = &caps;
    ASSERT_TRUE(VK_GetDevCaps(login, &param));
    EXPECT_FALSE(device.Last("LowRateWPAN.getCaps").body.isMember("params"));

    device.Forget();
    caps.dwSize = 0;
    EXPECT_EQ(ErrorOf(VK_GetDevCaps(login, &param)), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.Methods(), IsEmpty());
    caps.dwSize = sizeof caps;
    device.Refuse("LowRateWPAN.getCaps");
    EXPECT_NE(ErrorOf(VK_GetDevCaps(login, &param)), VK_OK);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
}

TEST_F(WirelessTest, ReportsReachTheCallbackUntilTheDetach) {
    const std::string report =
        R"({"error": "alreadyexist", "info": [{"ID": 7, "IDH": 1, "Type": "Defence", "User": "u1", "Enable": true,
                                               "SN": "SN7", "SenseMethod": "MobileSensor", "TaskID": 3,
                                               "RoomNo": "12", "Name": "not read", "Channel": 4}, {"ID": 8}]})";
    // The first report travels right behind the answer to the attach.
    device.On("LowRateWPAN.attach",
              Reply::Success(JsonText(R"({"SID": 55})")).FollowedBy(SidPush(kPush, kSid, report)));
    const VK_HANDLE attachment = Attach();
    ASSERT_NE(attachment, nullptr) << VK_GetLastError();
    EXPECT_EQ(device.Last("LowRateWPAN.attach").target.component, "LowRateWPAN");
    ASSERT_TRUE(WaitForReports(1));

    device.Push(SidPush(kPush, kSid, R"({"error": "Other"})"));
    device.Push(SidPush("client.notifySomethingElse", kSid, "{}"));
    device.Push(SidPush(kPush, kSid, JsonText(R"({"pad": ")" + std::string(11'000, 'x') + R"("})")));
    device.Push(SidPush(kPush, kSid, R"({"error": "Unheard", "info": [{"Type": "SmartLock"}]})"));
    ASSERT_TRUE(WaitForReports(3));

    const std::vector<Heard> heard = HeardSoFar();
    ASSERT_EQ(heard.size(), 3U);
    const WpanDevice& first = heard[0].device;
    EXPECT_EQ(heard[0].error, VK_WPAN_NOTIFY_ALREADY_EXIST);
    EXPECT_EQ(first.dwSize, sizeof(WpanDevice));
    EXPECT_EQ(first.id, uint64_t{1} << 32 | 7);
    EXPECT_EQ(first.type, VK_WPAN_DEFENCE);
    EXPECT_STREQ(first.user, "u1");
    EXPECT_EQ(first.enable, 1);
    EXPECT_STREQ(first.serialNumber, "SN7");
    EXPECT_EQ(first.senseMethod, VK_WPAN_SENSE_MOBILE);
    EXPECT_EQ(first.taskId, 3U);
    EXPECT_STREQ(first.roomNumber, "12");
    EXPECT_STREQ(first.name, "");
    EXPECT_EQ(first.channel, 0);
    EXPECT_EQ(heard[1].error, VK_WPAN_NOTIFY_OTHER);
    EXPECT_EQ(heard[1].device.id, 0U);
    EXPECT_EQ(heard[2].error, VK_WPAN_NOTIFY_OK);
    EXPECT_EQ(heard[2].device.type, VK_WPAN_OTHER);

    device.Forget();
    EXPECT_TRUE(VK_DetachLowRateWPAN(attachment));
    EXPECT_THAT(device.Methods(), ElementsAre("LowRateWPAN.detach", "LowRateWPAN.destroy"));
    EXPECT_EQ(device.Last("LowRateWPAN.detach").params, R"({"SID": 55})"_json);
    EXPECT_EQ(device.Last("LowRateWPAN.detach").object, 0U);
    device.Push(SidPush(kPush, kSid, "{}"));
    EXPECT_EQ(AskDeviceType(login), VK_OK);  // the push has been dealt with by now
    EXPECT_EQ(HeardSoFar().size(), 3U);
    EXPECT_EQ(ErrorOf(VK_DetachLowRateWPAN(attachment)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(WirelessTest, AnAttachThatFailsLeavesNothing) {
    LeavesOnDevice("LowRateWPAN",
                   "the device gives a SID twice, and a detach of the second would end the first");
    const WpanAttachParam param{sizeof param, OnReport, this};
    EXPECT_EQ(ErrorOf(VK_AttachLowRateWPAN(login, &param, nullptr, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.Methods(), IsEmpty());

    device.Refuse("LowRateWPAN.attach");
    EXPECT_NE(ErrorOf(Attach()), VK_OK);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));

    // A SID that is taken already cannot be routed a second time.
    device.Restore("LowRateWPAN.attach");
    device.Answer("LowRateWPAN.attach", R"({"SID": 55})");
    const VK_HANDLE first = Attach();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ErrorOf(Attach()), VK_ERROR_SYSTEM);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().size() == 1; }));

    // A logout ends the attachment on the device.
    VK_Logout(login);
    login = nullptr;
    EXPECT_EQ(device.Count("LowRateWPAN.detach"), 1U);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    EXPECT_EQ(ErrorOf(VK_DetachLowRateWPAN(first)), VK_ERROR_INVALID_HANDLE);
}

// A report's callback runs on the thread that reads the device's answers, which cannot arrive before it
// returns. What it asks of the device does not wait for them, and the device's wait is longer than patience
// here.
class ClosingReportTest : public WirelessTest {
protected:
    ClosingReportTest() {
        const NetworkParam longWait{
            .dwSize = offsetof(NetworkParam, connectTimeoutMs),
            .waitMs = static_cast<int32_t>(std::chrono::milliseconds(2 * kPatience).count())};
        VK_SetNetworkParam(&longWait);
    }

    // The closing callback has returned.
    bool AttachAndReport(void (*close)(VK_HANDLE login, VK_HANDLE attachment)) {
        close_ = close;
        const WpanAttachParam param{sizeof param, OnClosingReport, this};
        auto out = Sized<SizeOnlyParam>();
        if (!VK_AttachLowRateWPAN(login, &param, &out, kWait)) return false;
        device.Push(SidPush(kPush, kSid, "{}"));
        return WaitUntil([&] { return closed_.load(); });
    }

private:
    static void OnClosingReport(VK_HANDLE login, VK_HANDLE attachment, const WpanDevice*, int32_t,
                                void* user) {
        auto& self = *static_cast<ClosingReportTest*>(user);
        self.close_(login, attachment);
        self.closed_ = true;
    }

    void (*close_)(VK_HANDLE, VK_HANDLE) = nullptr;
    std::atomic<bool> closed_ = false;
};

TEST_F(ClosingReportTest, AReportMayDetachItsAttachment) {
    device.On("LowRateWPAN.detach", Reply::Success().Held());
    ASSERT_TRUE(AttachAndReport([](VK_HANDLE, VK_HANDLE attachment) { VK_DetachLowRateWPAN(attachment); }));
    EXPECT_TRUE(device.WaitFor("LowRateWPAN.destroy"));
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    device.ReleaseHeld();
}

TEST_F(ClosingReportTest, AReportMayLogOutWhileAnotherCallWaitsForTheDevice) {
    device.On("magicBox.getDeviceType", Reply::Success().Held());
    auto asking = std::async(std::launch::async, [&] {
        const std::string json = R"({"method": "magicBox.getDeviceType"})";
        const TransmitInParam in{sizeof in, json.c_str(), static_cast<int32_t>(json.size()), nullptr, 0, 0};
        char reply[256];
        TransmitOutParam out{sizeof out, reply, sizeof reply, 0, 0};
        return ErrorOf(VK_TransmitInfo(login, &in, &out, 0));  // for the device's wait
    });
    ASSERT_TRUE(device.WaitFor("magicBox.getDeviceType"));
    ASSERT_TRUE(AttachAndReport([](VK_HANDLE own, VK_HANDLE) { VK_Logout(own); }));
    EXPECT_EQ(asking.get(), VK_ERROR_TIMEOUT);  // its answer could not be read before the logout
    EXPECT_TRUE(device.WaitFor("global.logout"));
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    login = nullptr;
    device.ReleaseHeld();
}

// The clean-up ends the attachment on the device, as a logout does.
TEST_F(WirelessTest, ACleanupEndsTheAttachmentOnTheDevice) {
    ASSERT_NE(Attach(), nullptr);
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    EXPECT_EQ(device.Count("LowRateWPAN.detach"), 1U);
    EXPECT_THAT(device.Ledger(), IsEmpty());
    EXPECT_TRUE(VK_Startup(4));
}

TEST_F(WirelessTest, WithoutACallbackReportsAreDropped) {
    const VK_HANDLE attachment = Attach(nullptr);
    ASSERT_NE(attachment, nullptr);
    device.Push(SidPush(kPush, kSid, R"({"info": [{"ID": 1}]})"));
    EXPECT_EQ(AskDeviceType(login), VK_OK);
    EXPECT_TRUE(VK_DetachLowRateWPAN(attachment));
    EXPECT_THAT(HeardSoFar(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
