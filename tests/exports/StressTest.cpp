// Host threads that log in, subscribe, play, call and log out over and over while the device resets links at
// random. Under the thread sanitizer this finds races between the host's calls and the library's own threads;
// everywhere it finds hangs, as every call must return within the waits that it was given.
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <velkor/velkor.h>

#include "support/HostLogin.h"
#include "support/SimulatedDevice.h"
#include "support/device/EventPushes.h"
#include "support/device/RtspServer.h"

namespace velkor_test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kWaitMs = 1000;
constexpr int kConnectMs = 500;
constexpr int kQueryWaitMs = 300;
// What a sanitizer or a busy machine may add to a wait before a call counts as hung.
constexpr milliseconds kSlack{3000};
constexpr auto kRunFor = std::chrono::seconds(8);
constexpr int kHostThreads = 4;

constexpr const char* kRequest = R"({"method": "demo.echo", "params": {"channel": 1}})";

class StressTest : public testing::Test {
protected:
    StressTest() : device_({.record = false}) {
        device_.Answer("demo.echo", R"({"channel": 1})");
        AcceptSubscriptions(device_);
        std::vector<uint8_t> packet(200, 0x5A);
        packet[0] = 0x80;
        packet[1] = 96;
        rtsp_.SetMedia({packet, packet});
    }

    // Runs `call` and notes it when it took longer than `budget` and the slack.
    template <class Call>
    auto Timed(const char* name, milliseconds budget, Call call) {
        const auto start = Clock::now();
        auto result = call();
        if (Clock::now() - start > budget + kSlack) {
            std::scoped_lock lock(mutex_);
            overruns_.push_back(name);
        }
        return result;
    }

    // One host's turn: every step may fail, as the link can go at any moment, but none may hang.
    void HostTurn(std::mt19937& random) {
        const milliseconds loginBudget{kConnectMs + 2 * kWaitMs + 8 * kQueryWaitMs};
        const VK_HANDLE login =
            Timed("VK_Login", loginBudget, [&] { return LogInAsHost(device_, random() % 2 == 0); });
        if (!login) return;
        ++logins_;

        EventSubscribeParam subscribe{.dwSize = sizeof subscribe, .codes = {sizeof(EventCodeList), "All"}};
        const VK_HANDLE subscription = Timed("VK_Subscribe", milliseconds(kWaitMs), [&] {
            return VK_Subscribe(login, &subscribe, nullptr, kWaitMs);
        });

        RealPlayUrl url{.dwSize = sizeof url, .url = {}};
        std::snprintf(url.url, sizeof url.url, "%s", rtsp_.Url().c_str());
        const RealPlayParam play{.dwSize = sizeof play, .url = &url, .callback = OnData, .user = this};
        const VK_HANDLE player =
            Timed("VK_RealPlay", milliseconds(1500), [&] { return VK_RealPlay(login, &play, 0); });

        std::string request = kRequest;
        char buffer[1024];
        TransmitInParam in{
            .dwSize = sizeof in, .json = request.data(), .jsonLength = static_cast<int32_t>(request.size())};
        TransmitOutParam out{.dwSize = sizeof out, .buffer = buffer, .bufferSize = sizeof buffer};
        for (int call = 0; call < 5; ++call) {
            if (Timed("VK_TransmitInfo", milliseconds(kWaitMs),
                      [&] { return VK_TransmitInfo(login, &in, &out, kWaitMs); }))
                ++answered_;
        }

        if (player) Timed("VK_StopRealPlay", milliseconds(kWaitMs), [&] { return VK_StopRealPlay(player); });
        if (subscription)
            Timed("VK_StopSubscribe", milliseconds(kWaitMs), [&] { return VK_StopSubscribe(subscription); });
        Timed("VK_Logout", milliseconds(kWaitMs), [&] { return VK_Logout(login); });
    }

    static void OnData(VK_HANDLE, const uint8_t*, uint32_t, int32_t, void* user) {
        ++static_cast<StressTest*>(user)->media_;
    }

    SimulatedDevice device_;
    RtspServer rtsp_;
    std::atomic<int> logins_ = 0;
    std::atomic<int> answered_ = 0;
    std::atomic<int> media_ = 0;
    std::mutex mutex_;
    std::vector<std::string> overruns_;  // guarded by `mutex_`
};

TEST_F(StressTest, HostsCarryOnWhileTheDeviceResetsLinks) {
    ASSERT_TRUE(VK_Startup(4));
    const NetworkParam network{.dwSize = sizeof network,
                               .waitMs = kWaitMs,
                               .connectTimeoutMs = kConnectMs,
                               .connectTries = 1,
                               .loginQueryWaitMs = kQueryWaitMs};
    VK_SetNetworkParam(&network);

    const auto end = Clock::now() + kRunFor;
    std::vector<std::thread> hosts;
    for (int host = 0; host < kHostThreads; ++host) {
        hosts.emplace_back([this, host, end] {
            std::mt19937 random(static_cast<unsigned>(host) + 1);
            while (Clock::now() < end) HostTurn(random);
        });
    }
    // The device resets one link, all of them or the media's, every few tens of milliseconds.
    std::mt19937 random(99);
    while (Clock::now() < end) {
        std::this_thread::sleep_for(milliseconds(20 + random() % 80));
        const std::vector<ConnectionId> links = device_.Connections();
        switch (random() % 4) {
            case 0: device_.ResetConnections(); break;
            case 1: rtsp_.ResetConnections(); break;
            default:
                if (!links.empty()) device_.ResetConnections(links[random() % links.size()]);
        }
    }
    for (std::thread& host : hosts) host.join();
    EXPECT_EQ(VK_Cleanup(), VK_OK);

    EXPECT_TRUE(overruns_.empty()) << testing::PrintToString(overruns_);
    // Resets leave gaps, not a standstill: the hosts got through.
    EXPECT_GT(logins_.load(), kHostThreads);
    EXPECT_GT(answered_.load(), 0);
    EXPECT_GT(media_.load(), 0);
}

}  // namespace
}  // namespace velkor_test
