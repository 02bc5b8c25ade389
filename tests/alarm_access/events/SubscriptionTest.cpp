#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <velkor/capabilities.h>

#include "alarm_access/events/EventHost.h"
#include "foundation/Log.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

class SubscriptionTest : public DeviceTest {
protected:
    SubscriptionTest() { AcceptSubscriptions(device); }

    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (const ReceivedEvent& event : host.Events()) codes.push_back(event.code);
        return codes;
    }

    EventHost host;
};

TEST_F(SubscriptionTest, SubscribesOnAnEventManagerObjectAndEndsThere) {
    const VK_HANDLE subscription = host.Subscribe(login, " AlarmLocal && VideoMotion ");
    ASSERT_EQ(ErrorOf(subscription), VK_OK);
    const ReceivedRequest attach = device.Last("eventManager.attach");
    EXPECT_EQ(attach.params, R"({"codes": ["AlarmLocal", "VideoMotion"]})"_json);
    EXPECT_EQ(attach.target.component, "eventManager");

    ASSERT_TRUE(VK_StopSubscribe(subscription));
    EXPECT_THAT(device.Methods(), ElementsAre("eventManager.factory.instance", "eventManager.attach",
                                              "eventManager.detach", "eventManager.destroy"));
    const ReceivedRequest detach = device.Last("eventManager.detach");
    EXPECT_EQ(detach.params, R"({"SID": 1, "codes": ["AlarmLocal", "VideoMotion"]})"_json);
    EXPECT_EQ(detach.object, attach.object);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    EXPECT_EQ(ErrorOf(VK_StopSubscribe(subscription)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(SubscriptionTest, AFailedSubscribeLeavesNoObjectBehind) {
    struct Case {
        const char* name;
        std::function<void()> teach;
        const char* codes;
        int error;
    } cases[] = {
        {"refused", [&] { device.Refuse("eventManager.attach"); }, "All", VK_ERROR_FAILED},
        {"no SID", [&] { device.Answer("eventManager.attach"); }, "All", VK_ERROR_UNSUPPORTED},
        {"no codes", [] {}, "", VK_ERROR_FAILED},
        {"no object", [&] { device.Once("eventManager.factory.instance", Reply::Result(0)); }, "All",
         VK_ERROR_FAILED},
    };
    for (const Case& test : cases) {
        test.teach();
        EXPECT_EQ(ErrorOf(host.Subscribe(login, test.codes)), test.error) << test.name;
        EXPECT_THAT(device.LiveObjects(), IsEmpty()) << test.name;
        AcceptSubscriptions(device);
    }
    EXPECT_EQ(ErrorOf(VK_Subscribe(login, nullptr, nullptr, kWait)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(SubscriptionTest, ACodeListWithoutASizeHoldsNoCodeAndAttachesNothing) {
    auto param = Sized<EventSubscribeParam>();
    std::strcpy(param.codes.codes, "AlarmLocal");
    param.codes.dwSize = 0;
    EXPECT_EQ(ErrorOf(VK_Subscribe(login, &param, nullptr, kWait)), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("eventManager.attach"), 0U);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(SubscriptionTest, DeliversTheCodesThatTheListNames) {
    struct Case {
        const char* list;
        std::vector<std::string> delivered;
    } cases[] = {
        {"all", {"AlarmLocal", "videomotion", "AccessControl", "Invite", "WireLessDevLowPower"}},
        {"AlarmLocal&&VideoMotion", {"AlarmLocal"}},
        // The list is searched for the code, so a longer code lets a shorter one through.
        {"AccessControlCardOperate&&IgnoreInvite", {"AccessControl", "Invite"}},
        {"alarmlocal", {}},
    };
    const std::vector<DeviceEvent> pushed = {
        {"AlarmLocal"}, {"videomotion"},         {"AccessControl"},      {"Invite"},
        {"NoSuchCode"}, {"wirelessdevlowpower"}, {"WireLessDevLowPower"}};
    uint32_t sid = 0;
    std::vector<std::string> expected;
    for (const Case& test : cases) {
        ASSERT_EQ(ErrorOf(host.Subscribe(login, test.list)), VK_OK);
        device.Push(EventPush(++sid, pushed));
        expected.insert(expected.end(), test.delivered.begin(), test.delivered.end());
    }
    // One without a callback takes its events and hands them to nobody.
    EventSubscribeParam silent = host.Param("All");
    silent.callback = nullptr;
    ASSERT_NE(VK_Subscribe(login, &silent, nullptr, kWait), nullptr);
    device.Push(EventPush(++sid, pushed));
    // The pushes are handled in order, so nothing is late once this is here.
    device.Push(EventPush(1, {{"Hangup"}}));
    expected.push_back("Hangup");
    ASSERT_TRUE(host.WaitForEvents(expected.size()));
    EXPECT_THAT(Codes(), ElementsAreArray(expected));
}

TEST_F(SubscriptionTest, DeliversAPushRightBehindTheAttachReply) {
    Json::Value sid;
    sid["SID"] = 9;
    device.Once("eventManager.attach",
                Reply::Success(sid).FollowedBy(EventPush(9, {{"AlarmLocal"}, {"Hangup"}})));
    ASSERT_EQ(ErrorOf(host.Subscribe(login)), VK_OK);
    ASSERT_TRUE(host.WaitForEvents(2));
    EXPECT_THAT(Codes(), ElementsAre("AlarmLocal", "Hangup"));
    EXPECT_EQ(host.Events()[0].login, login);
}

TEST_F(SubscriptionTest, ABurstArrivesCompleteAndInOrder) {
    ASSERT_EQ(ErrorOf(host.Subscribe(login)), VK_OK);
    constexpr int kEvents = 5000;
    for (int i = 0; i < kEvents; i += 10) {
        std::vector<DeviceEvent> events;
        for (int j = i; j < i + 10; ++j) events.push_back({"AlarmLocal", "Pulse", j, R"({"EventID": 1})"});
        device.Push(EventPush(1, events));
    }
    ASSERT_TRUE(host.WaitForEvents(kEvents));
    const auto events = host.Events();
    ASSERT_EQ(events.size(), size_t{kEvents});
    for (int i = 0; i < kEvents; ++i) ASSERT_EQ(events[i].info.index, i);
}

TEST_F(SubscriptionTest, DropsWhatItCannotTakeWithAWarning) {
    std::mutex mutex;
    std::vector<std::string> warnings;
    VELKOR::OpenLog({.callback = [&](uint32_t, std::string_view line) {
        std::scoped_lock lock(mutex);
        if (line.find("Dropped") != std::string_view::npos) warnings.emplace_back(line);
    }});
    ASSERT_EQ(ErrorOf(host.Subscribe(login)), VK_OK);

    // JSON and tail together may fill the buffer, but no more.
    const auto padded = [](size_t size) {
        WireMessage push = EventPush(1, {{"Fingerprint"}});
        push.binary.assign(size - push.json.size(), 'x');
        return push;
    };
    device.Push(padded(10'241));
    device.Push(SidPush("client.notifyOther", 1, R"({"eventList": [{"Code": "AlarmLocal"}]})"));
    device.Push(SidPush("client.notifyEventStream", 1, R"({"eventList": {"Code": "AlarmLocal"}})"));
    device.Push(padded(10'240));
    ASSERT_TRUE(host.WaitForEvents(1));
    ASSERT_TRUE(WaitUntil([&] {
        std::scoped_lock lock(mutex);
        return warnings.size() >= 3;
    }));
    VELKOR::CloseLog();
    EXPECT_THAT(Codes(), ElementsAre("Fingerprint"));
}

TEST_F(SubscriptionTest, TheCallbackMayStopTheSubscriptionAndLogOut) {
    const VK_HANDLE subscription = host.Subscribe(login);
    ASSERT_EQ(ErrorOf(subscription), VK_OK);
    std::atomic<int> results = 0;
    host.onEvent = [&](const ReceivedEvent& event) {
        if (event.code == "AlarmLocal") results += VK_StopSubscribe(subscription) ? 1 : 100;
        if (event.code == "Hangup") results += VK_Logout(login) + 10;
    };
    device.Push(EventPush(1, {{"AlarmLocal"}, {"Hangup"}}));
    // Events that were in the queue when the subscription ended still arrive.
    ASSERT_TRUE(WaitUntil([&] { return results == 11; }));
    EXPECT_THAT(Codes(), ElementsAre("AlarmLocal", "Hangup"));
    EXPECT_EQ(device.Count("eventManager.detach"), 1U);
    EXPECT_TRUE(device.WaitFor("global.logout"));
    login = nullptr;
}

TEST_F(SubscriptionTest, ALogoutDropsTheDevicesQueuedEvents) {
    ASSERT_EQ(ErrorOf(host.Subscribe(login)), VK_OK);
    std::atomic<bool> release = false;
    host.onEvent = [&](const ReceivedEvent&) {
        while (!release) std::this_thread::yield();
    };
    device.Push(EventPush(1, {{"AlarmLocal"}, {"Hangup"}, {"Emergency"}}));
    ASSERT_TRUE(host.WaitForEvents(1));
    VK_Logout(login);
    login = nullptr;
    release = true;
    EXPECT_EQ(device.Count("eventManager.detach"), 1U);
    // The event thread is free again once a later device's event gets through.
    EventHost other;
    SimulatedDevice second;
    AcceptSubscriptions(second);
    const VK_HANDLE secondLogin = LoginTo(second)();
    ASSERT_EQ(ErrorOf(other.Subscribe(secondLogin)), VK_OK);
    second.Push(EventPush(1, {{"AlarmLocal"}}));
    ASSERT_TRUE(other.WaitForEvents(1));
    EXPECT_THAT(Codes(), ElementsAre("AlarmLocal"));
    VK_Logout(secondLogin);
}

TEST_F(SubscriptionTest, ARenewalThatGetsNoSidStartsOver) {
    LeavesOnDevice("eventManager", "the reset ends the first session before it can be told");
    ASSERT_EQ(ErrorOf(host.Subscribe(login)), VK_OK);
    device.Once("eventManager.attach", Reply::Success());
    device.ResetConnections();
    ASSERT_TRUE(device.WaitFor("eventManager.attach", 3));
    // A new object, and a new attach, which gets SID 2.
    EXPECT_EQ(device.Count("eventManager.factory.instance"), 3U);
    device.Push(EventPush(2, {{"AlarmLocal"}}));
    ASSERT_TRUE(host.WaitForEvents(1));
}

TEST_F(SubscriptionTest, ReadsTheEventManagersCapabilities) {
    device.Answer("eventManager.getCaps", R"({"caps": {"SupportAccessControl": true, "BeepEnable": false}})");
    LogInAgain();
    auto caps = Sized<EventManagerCaps>();
    caps.beepEnable = 5;
    auto info = Sized<SystemInfoParam>();
    info.type = VK_SYSTEM_INFO_EVENT_MANAGER;
    info.buffer = &caps;
    info.bufferSize = sizeof caps;
    info.waitMs = kWait;
    ASSERT_TRUE(VK_QuerySystemInfo(login, &info));
    EXPECT_EQ(caps.supportAccessControl, VK_TRUE);
    EXPECT_EQ(caps.beepEnable, VK_FALSE);
    EXPECT_EQ(info.returnedSize, static_cast<int32_t>(sizeof caps));
    EXPECT_EQ(device.Last("eventManager.getCaps").target.component, "eventManager");
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(SubscriptionTest, EverySubscriptionSurvivesAReset) {
    LeavesOnDevice("eventManager", "the reset ends the first session before it can be told");
    const VK_HANDLE first = host.Subscribe(login, "AlarmLocal");
    const VK_HANDLE second = host.Subscribe(login, "Hangup");
    ASSERT_EQ(ErrorOf(first), VK_OK);
    ASSERT_EQ(ErrorOf(second), VK_OK);

    device.ResetConnections();
    ASSERT_TRUE(device.WaitFor("eventManager.attach", 4));
    const auto attaches = device.Requests("eventManager.attach");
    for (size_t i = 2; i < 4; ++i) EXPECT_EQ(attaches[i].params, R"({"codes": ["All"]})"_json);
    // Both renewed SIDs route again, to their own subscription and its own list.
    device.Push(EventPush(4, {{"Hangup"}, {"AlarmLocal"}}));
    device.Push(EventPush(3, {{"AlarmLocal"}, {"Hangup"}}));
    ASSERT_TRUE(host.WaitForEvents(2));
    EXPECT_THAT(Codes(), ElementsAre("Hangup", "AlarmLocal"));

    ASSERT_TRUE(VK_StopSubscribe(first));
    ASSERT_TRUE(VK_StopSubscribe(second));
    const auto detaches = device.Requests("eventManager.detach");
    ASSERT_EQ(detaches.size(), 2U);
    EXPECT_EQ(detaches[0].params["SID"], 3);
    EXPECT_EQ(detaches[0].object, attaches[2].object);
    EXPECT_EQ(detaches[1].params["SID"], 4);
    EXPECT_THAT(device.LiveObjects(), testing::SizeIs(2));  // those of the session that the reset ended
}

// A stop or a logout while the renewal waits for an answer sends nothing for the session that is over, and
// ends what the answer makes once it arrives.
TEST_F(SubscriptionTest, AnEndDuringARenewalEndsWhatTheRenewalMakes) {
    LeavesOnDevice("eventManager", "the reset ends the first session before it can be told");
    constexpr uint32_t kObject = 500;
    constexpr uint32_t kSid = 9;
    constexpr std::chrono::milliseconds kLate{200};
    const struct {
        const char* name;
        const char* delayed;
        Reply reply;
    } steps[] = {
        {"instance", "eventManager.factory.instance", Reply::Result(kObject)},
        {"attach", "eventManager.attach",
         Reply::Success(JsonText(R"({"SID": )" + std::to_string(kSid) + "}"))},
    };
    const struct {
        const char* name;
        std::function<void(VK_HANDLE&, VK_HANDLE)> end;
    } ends[] = {
        {"stop", [](VK_HANDLE&, VK_HANDLE subscription) { EXPECT_TRUE(VK_StopSubscribe(subscription)); }},
        {"logout",
         [](VK_HANDLE& session, VK_HANDLE) {
             EXPECT_EQ(VK_Logout(session), VK_OK);
             session = nullptr;
         }},
    };
    for (const auto& step : steps) {
        for (const auto& end : ends) {
            SCOPED_TRACE(std::string(step.name) + ", " + end.name);
            LogInAgain();
            const VK_HANDLE subscription = host.Subscribe(login);
            ASSERT_EQ(ErrorOf(subscription), VK_OK);
            const uint32_t ended = device.Sessions().begin()->second;
            Reply late = step.reply;
            device.Once(step.delayed, late.After(kLate));
            device.ResetConnections();
            ASSERT_TRUE(device.WaitFor(step.delayed, 2));
            device.Forget();

            end.end(login, subscription);
            EXPECT_TRUE(WaitUntil([&] {
                return std::ranges::all_of(device.Ledger(),
                                           [&](const LedgerEntry& entry) { return entry.session <= ended; });
            })) << testing::PrintToString(device.Ledger());
            for (const ReceivedRequest& detach : device.Requests("eventManager.detach")) {
                EXPECT_EQ(detach.params["SID"].asUInt(), kSid);
                EXPECT_NE(detach.object, 0U);
            }
            for (const ReceivedRequest& destroy : device.Requests("eventManager.destroy"))
                EXPECT_NE(destroy.object, 0U);
        }
    }
}

}  // namespace
}  // namespace velkor_test
