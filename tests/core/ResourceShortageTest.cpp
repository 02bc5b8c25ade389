// A login, a transaction and a subscription that run out of descriptors or memory fail with an error, and
// the next call works.
#include <gtest/gtest.h>
#include <velkor/velkor.h>

#include "alarm_access/events/EventHost.h"
#include "support/DeviceTest.h"
#include "support/HostLogin.h"
#include "support/Shortage.h"

namespace velkor_test {
namespace {

// The undefined-behaviour checks, built beside the address checks, open descriptors of their own to check a
// virtual call and report a fault where they cannot.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUndefinedBehaviourChecked = true;
#else
constexpr bool kUndefinedBehaviourChecked = false;
#endif

class ResourceShortageTest : public DeviceTest {
protected:
    ResourceShortageTest() { AcceptSubscriptions(device); }

    // The subscription works: an event that the device pushes reaches the host.
    void ExpectEventsArrive(VK_HANDLE subscription, uint32_t sid) {
        ASSERT_NE(subscription, nullptr) << std::hex << VK_GetLastError();
        const size_t before = host.Events().size();
        device.Push(EventPush(sid, {{"AlarmLocal"}}));
        EXPECT_TRUE(host.WaitForEvents(before + 1));
    }

    // VK_TransmitInfo of "magicBox.getDeviceType" that allocates nothing of its own. VK_OK, or the last
    // error.
    static int AskWithoutAllocating(VK_HANDLE on, int waitMs = kWait) {
        static constexpr char kJson[] = R"({"method": "magicBox.getDeviceType"})";
        const TransmitInParam in{.dwSize = sizeof in,
                                 .json = kJson,
                                 .jsonLength = sizeof kJson - 1,
                                 .binary = nullptr,
                                 .binaryLength = 0,
                                 .envelope = 0};
        char buffer[512];
        TransmitOutParam out{.dwSize = sizeof out,
                             .buffer = buffer,
                             .bufferSize = sizeof buffer,
                             .jsonLength = 0,
                             .binaryLength = 0};
        return ErrorOf(VK_TransmitInfo(on, &in, &out, waitMs));
    }

    EventHost host;
};

TEST_F(ResourceShortageTest, WithoutDescriptorsALoginFailsAndTheLoggedInDeviceGoesOn) {
    if (kUndefinedBehaviourChecked)
        GTEST_SKIP() << "the undefined-behaviour checks need descriptors of their own";
    const EventSubscribeParam param = host.Param("All");
    VK_HANDLE starved = nullptr;
    int loginError = VK_OK;
    int transaction = VK_OK;
    VK_HANDLE subscription = nullptr;
    {
        const DescriptorShortage shortage;
        starved = LogInAsHost(device, false);
        loginError = VK_GetLastError();
        // A link that is open needs no new descriptor for its requests and events.
        transaction = AskDeviceType(login);
        subscription = VK_Subscribe(login, &param, nullptr, kWait);
    }
    EXPECT_EQ(starved, nullptr);
    EXPECT_NE(loginError, VK_OK);
    EXPECT_EQ(transaction, VK_OK);
    ExpectEventsArrive(subscription, 1);

    const VK_HANDLE next = LogInAsHost(device, false);
    EXPECT_NE(next, nullptr) << std::hex << VK_GetLastError();
    EXPECT_EQ(AskDeviceType(next), VK_OK);
    VK_Logout(next);
}

TEST_F(ResourceShortageTest, WithoutMemoryEachCallFailsWithASystemErrorAndTheNextWorks) {
    const EventSubscribeParam param = host.Param("All");
    LoginTo starvedLogin(device);
    VK_HANDLE starved = nullptr;
    int loginError = VK_OK;
    int transaction = VK_OK;
    VK_HANDLE refused = nullptr;
    int subscribeError = VK_OK;
    {
        const MemoryShortage shortage;
        starved = starvedLogin();
        loginError = VK_GetLastError();
        transaction = AskWithoutAllocating(login);
        refused = VK_Subscribe(login, &param, nullptr, kWait);
        subscribeError = VK_GetLastError();
    }
    EXPECT_EQ(starved, nullptr);
    // A link that cannot be made, for want of memory, reads as a connection that failed.
    EXPECT_TRUE(loginError == VK_ERROR_SYSTEM || loginError == VK_ERROR_CONNECT) << std::hex << loginError;
    EXPECT_EQ(transaction, VK_ERROR_SYSTEM);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(subscribeError, VK_ERROR_SYSTEM);

    EXPECT_EQ(AskDeviceType(login), VK_OK);
    ExpectEventsArrive(VK_Subscribe(login, &param, nullptr, kWait), 1);
    const VK_HANDLE next = LogInAsHost(device, false);
    EXPECT_NE(next, nullptr) << std::hex << VK_GetLastError();
    VK_Logout(next);
}

TEST_F(ResourceShortageTest, AnEventThatArrivesWithoutMemoryLeavesTheLinkWorkingForTheNext) {
    const VK_HANDLE subscription = host.Subscribe(login);
    ASSERT_NE(subscription, nullptr);
    const WireMessage starvedPush = EventPush(1, {{"AlarmLocal"}});
    const WireMessage nextPush = EventPush(1, {{"VideoMotion"}});
    int transaction = VK_OK;
    {
        const MemoryShortage shortage(MemoryShortage::kOnLibraryThreads);
        device.Push(starvedPush);
        // Its reply comes behind the push on the same link, so the push has been dealt with once it returns.
        transaction = AskWithoutAllocating(login, 2'000);
    }
    EXPECT_NE(transaction, VK_OK);

    device.Push(nextPush);
    ASSERT_TRUE(WaitUntil([&] {
        const auto events = host.Events();
        return !events.empty() && events.back().code == "VideoMotion";
    }));
    EXPECT_EQ(AskDeviceType(login), VK_OK);
}

}  // namespace
}  // namespace velkor_test
