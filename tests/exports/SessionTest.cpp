// A session's life after the login: handles, the last error, losing the link and getting it back, logging
// out, and starting and cleaning up the library around it all.
#include <array>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "exports/Library.h"
#include "platform/Clock.h"
#include "support/DeviceTest.h"
#include "support/Names.h"
#include "support/Shortage.h"
#include "support/device/Wire.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

constexpr const char* kQuestion = "magicBox.getDeviceType";  // what AskDeviceType sends

// What the disconnect callback told its host.
struct LinkReports {
    struct Report {
        VK_HANDLE login;
        int kind;
        std::string address;
        int port;

        bool operator==(const Report&) const = default;
    };

    static void Record(VK_HANDLE login, int kind, const char* address, int port, void* user) {
        auto& self = *static_cast<LinkReports*>(user);
        std::scoped_lock lock(self.mutex);
        self.reports.push_back({login, kind, address, port});
    }

    std::vector<int> Kinds() {
        std::scoped_lock lock(mutex);
        std::vector<int> kinds;
        for (const auto& report : reports) kinds.push_back(report.kind);
        return kinds;
    }
    bool WaitFor(size_t count) {
        return WaitUntil([&] { return Kinds().size() >= count; });
    }

    std::mutex mutex;
    std::vector<Report> reports;
};

class SessionTest : public LibraryTest {
protected:
    VK_HANDLE LogIn(SimulatedDevice& target, LinkReports& into) {
        LoginTo login(target);
        login.in.onDisconnect = LinkReports::Record;
        login.in.user = &into;
        const VK_HANDLE handle = login();
        EXPECT_EQ(ErrorOf(handle), VK_OK);
        target.Forget();  // the login's own questions
        return handle;
    }

    // The device has seen the session log in again, and the host has heard of it.
    static bool WaitForRelogin(LinkReports& of, size_t reportCount) {
        return of.WaitFor(reportCount) && of.Kinds().back() == VK_LINK_RESTORED;
    }

    LinkReports reports;
};

TEST_F(SessionTest, LostLinkComesBackUnderTheSameHandle) {
    SimulatedDevice other;
    LinkReports otherReports;
    const VK_HANDLE login = LogIn(device, reports);
    const VK_HANDLE otherLogin = LogIn(other, otherReports);
    const auto firstSession = device.Sessions();

    device.ResetConnections();
    ASSERT_TRUE(WaitForRelogin(reports, 2));
    EXPECT_THAT(reports.Kinds(), ElementsAre(VK_LINK_LOST, VK_LINK_RESTORED));
    const LinkReports::Report lost{login, VK_LINK_LOST, device.Address(), device.Port()};
    EXPECT_EQ(reports.reports[0], lost);
    EXPECT_EQ(device.AcceptedCount(), 2);
    EXPECT_THAT(device.Sessions(), SizeIs(1));
    EXPECT_NE(device.Sessions(), firstSession);
    EXPECT_EQ(AskDeviceType(login), VK_OK);
    EXPECT_EQ(device.Last(kQuestion).session, device.Sessions().begin()->second);

    // Each device is told to its own host.
    EXPECT_THAT(otherReports.Kinds(), IsEmpty());
    other.ResetConnections();
    ASSERT_TRUE(WaitForRelogin(otherReports, 2));
    EXPECT_EQ(otherReports.reports[0].login, otherLogin);
    EXPECT_THAT(reports.Kinds(), SizeIs(2));

    VK_Logout(login);
    VK_Logout(otherLogin);
}

TEST_F(SessionTest, SilenceCountsAsALoss) {
    const VK_HANDLE login = LogIn(device, reports);
    device.Mute();
    platform::AdvanceTickCount(61'000);
    ASSERT_TRUE(reports.WaitFor(1));
    EXPECT_THAT(reports.Kinds(), ElementsAre(VK_LINK_LOST));
    EXPECT_EQ(AskDeviceType(login), VK_ERROR_SEND);

    device.Mute(false);
    ASSERT_TRUE(WaitForRelogin(reports, 2));
    EXPECT_EQ(AskDeviceType(login), VK_OK);
    VK_Logout(login);
}

TEST_F(SessionTest, RefusedReloginIsTriedAgain) {
    const VK_HANDLE login = LogIn(device, reports);
    device.RefuseLogins(kDeviceWrongPassword);
    device.Forget();
    device.ResetConnections();
    const auto secondSteps = [&] {
        size_t count = 0;
        for (const auto& request : device.Requests("global.login"))
            count += request.params.isMember("authorityType");
        return count;
    };
    ASSERT_TRUE(WaitUntil([&] { return secondSteps() >= 2; }));
    EXPECT_THAT(reports.Kinds(), ElementsAre(VK_LINK_LOST));
    EXPECT_EQ(AskDeviceType(login), VK_ERROR_SEND);

    device.RefuseLogins(0);
    ASSERT_TRUE(WaitForRelogin(reports, 2));
    EXPECT_EQ(AskDeviceType(login), VK_OK);
    VK_Logout(login);
}

TEST_F(SessionTest, SilentReloginDropsTheLinkAndTriesAfresh) {
    const NetworkParam shortWait{.dwSize = offsetof(NetworkParam, connectTimeoutMs), .waitMs = 500};
    VK_SetNetworkParam(&shortWait);
    const VK_HANDLE login = LogIn(device, reports);
    device.Once("global.login", Reply::Silence());
    device.ResetConnections();
    ASSERT_TRUE(WaitForRelogin(reports, 2));
    EXPECT_EQ(device.AcceptedCount(), 3);  // the login's, the silent relogin's, and the one that worked
    EXPECT_EQ(AskDeviceType(login), VK_OK);
    VK_Logout(login);
}

TEST_F(SessionTest, HostMayLogOutFromItsCallbacks) {
    struct LoggingOut {
        static void OnLink(VK_HANDLE login, int, const char*, int, void* user) {
            VK_Logout(login);
            static_cast<LoggingOut*>(user)->done = true;
        }
        std::atomic<bool> done = false;
    } host;
    LoginTo login(device);
    login.in.onDisconnect = LoggingOut::OnLink;
    login.in.user = &host;
    const VK_HANDLE handle = login();
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    device.ResetConnections();
    ASSERT_TRUE(WaitUntil([&] { return host.done.load(); }));
    EXPECT_EQ(AskDeviceType(handle), VK_ERROR_INVALID_HANDLE);
}

// Either would wait for the thread that runs the callback, or for the clean-up that waits for it.
TEST_F(SessionTest, NoCallbackStartsOrCleansUpTheLibrary) {
    struct Attempt {
        void Make() {
            if (made) return;
            started = VK_Startup(1);
            startError = VK_GetLastError();
            cleanedUp = VK_Cleanup();
            made = true;
        }
        static void OnLink(VK_HANDLE, int, const char*, int, void* user) {
            static_cast<Attempt*>(user)->Make();
        }
        static void OnResult(VK_HANDLE, const char*, int, VK_BOOL, const LoginOutParam*, void* user) {
            static_cast<Attempt*>(user)->Make();
        }

        VK_BOOL started = VK_TRUE;
        int startError = VK_OK;
        int cleanedUp = VK_OK;
        std::atomic<bool> made = false;
    } fromEventThread, fromLoginThread;

    LoginTo login(device);
    login.in.onDisconnect = Attempt::OnLink;
    login.in.user = &fromEventThread;
    const VK_HANDLE handle = login();
    EXPECT_EQ(ErrorOf(handle), VK_OK);
    device.ResetConnections();

    const Credentials account = device.Account();
    auto task = Sized<StartLoginParam>();
    task.address = device.Address();
    task.port = device.Port();
    task.userName = account.user.c_str();
    task.password = account.password.c_str();
    task.onResult = Attempt::OnResult;
    task.resultUser = &fromLoginThread;
    auto started = Sized<StartLoginResult>();
    EXPECT_NE(VK_StartLogin(&task, &started), nullptr);

    EXPECT_TRUE(WaitUntil([&] { return fromEventThread.made && fromLoginThread.made; }));
    for (const Attempt* attempt : {&fromEventThread, &fromLoginThread}) {
        EXPECT_FALSE(attempt->started);
        EXPECT_EQ(attempt->startError, VK_ERROR_STARTUP);
        EXPECT_EQ(attempt->cleanedUp, VK_ERROR_CLEANUP);
    }
    // Still started once: the link comes back, and one clean-up ends it all.
    EXPECT_TRUE(WaitUntil([&] { return AskDeviceType(handle) == VK_OK; }));
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    EXPECT_EQ(AskDeviceType(handle), VK_ERROR_INVALID_HANDLE);
}

TEST_F(SessionTest, ReportsCarryTheWholeAddress) {
    SimulatedDevice ipv6({.ipv6 = true});
    const NameAnswers names(NameAnswers::Table{{"devicename", {device.Address()}}});
    for (const char* address : {"devicename", "::1"}) {
        SimulatedDevice& target = address == std::string("::1") ? ipv6 : device;
        LinkReports of;
        LoginTo login(target);
        login.in.address = address;
        login.in.onDisconnect = LinkReports::Record;
        login.in.user = &of;
        const VK_HANDLE handle = login();
        ASSERT_EQ(ErrorOf(handle), VK_OK) << address;
        target.ResetConnections();
        ASSERT_TRUE(WaitForRelogin(of, 2)) << address;
        EXPECT_EQ(of.reports[0].address, address);
        EXPECT_EQ(AskDeviceType(handle), VK_OK) << address;
        VK_Logout(handle);
    }
    EXPECT_THAT(ipv6.Violations(), IsEmpty());
}

TEST_F(SessionTest, LogoutWaitsForACallInProgress) {
    const VK_HANDLE login = LogIn(device, reports);
    device.On(kQuestion, [&](const ReceivedRequest& request) { return device.DefaultReply(request).Held(); });
    auto call = std::async(std::launch::async, [&] { return AskDeviceType(login); });
    ASSERT_TRUE(device.WaitFor(kQuestion));

    auto logout = std::async(std::launch::async, [&] {
        VK_Logout(login);
        return device.Count("global.logout");
    });
    EXPECT_EQ(logout.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_EQ(device.Count("global.logout"), 0U);

    device.ReleaseHeld();
    EXPECT_EQ(call.get(), VK_OK);
    EXPECT_EQ(logout.get(), 1U);
    EXPECT_TRUE(WaitUntil([&] { return device.Sessions().empty(); }));
    EXPECT_TRUE(WaitUntil([&] { return device.Connections().empty(); }));
    EXPECT_THAT(reports.Kinds(), IsEmpty());  // a logout is no loss
}

TEST_F(SessionTest, OnlyListedHandlesAreServed) {
    const VK_HANDLE login = LogIn(device, reports);
    VK_Logout(login);
    const auto selfTestIn = Sized<SelfTestInParam>();
    auto selfTestOut = Sized<SelfTestOutParam>();
    int local = 0;
    for (VK_HANDLE handle : {static_cast<VK_HANDLE>(nullptr), login, static_cast<VK_HANDLE>(&local)}) {
        EXPECT_EQ(AskDeviceType(handle), VK_ERROR_INVALID_HANDLE);
        EXPECT_EQ(ErrorOf(VK_GetDevSelfTest(handle, &selfTestIn, &selfTestOut, kWait)),
                  VK_ERROR_INVALID_HANDLE);
        VK_Logout(nullptr);
        EXPECT_EQ(VK_Logout(handle), 0);
        EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);
        EXPECT_FALSE(IsListed(handle));
    }
    EXPECT_EQ(local, 0);
}

// Two devices log in again at once. One refuses each second step, so its session sends again and again; the
// other never answers. The silent one's wait runs out by its own sends alone.
TEST_F(SessionTest, EachSessionTimesItsOwnReloginWait) {
    constexpr int kReplyWaitMs = 20'000;
    const NetworkParam network{.dwSize = offsetof(NetworkParam, connectTimeoutMs), .waitMs = kReplyWaitMs};
    VK_SetNetworkParam(&network);
    SimulatedDevice silent;
    LinkReports silentReports;
    const VK_HANDLE busyLogin = LogIn(device, reports);
    const VK_HANDLE silentLogin = LogIn(silent, silentReports);
    device.RefuseLogins(kDeviceWrongPassword);
    silent.On("global.login", Reply::Silence());
    device.ResetConnections();
    silent.ResetConnections();

    // Each send of the busy session moves the clock on by half the wait: were the time of the last send one
    // for all sessions, the silent one's wait would start over each time.
    size_t busySends = 0;
    EXPECT_TRUE(WaitUntil([&] {
        if (const size_t sends = device.Count("global.login"); sends != busySends) {
            busySends = sends;
            platform::AdvanceTickCount(kReplyWaitMs / 2);
        }
        return silent.AcceptedCount() >= 3;  // the login, the reconnection, and the one after giving up
    }));
    VK_Logout(busyLogin);
    VK_Logout(silentLogin);
}

TEST_F(SessionTest, LastErrorBelongsToTheThreadAndOutlivesSuccess) {
    const VK_HANDLE login = LogIn(device, reports);
    const auto failWith = [](auto call) {
        return std::async(std::launch::async,
                          [call] {
                              const int before = VK_GetLastError();
                              call();
                              return std::pair(before, VK_GetLastError());
                          })
            .get();
    };
    // This thread's error is one of its own, whatever an earlier test of the process left.
    VK_Logout(nullptr);
    EXPECT_EQ(failWith([] { VK_Logout(nullptr); }), std::pair(int{VK_OK}, int{VK_ERROR_INVALID_HANDLE}));
    EXPECT_EQ(failWith([] { VK_Login(nullptr, nullptr); }),
              std::pair(int{VK_OK}, int{VK_ERROR_INVALID_PARAM}));
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);

    EXPECT_EQ(AskDeviceType(login), VK_OK);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);
    VK_Logout(login);
}

TEST_F(SessionTest, TrafficIsCountedFromOneReadingToTheNext) {
    device.On("global.keepAlive", Reply::Silence());  // its answers would come at any time
    const VK_HANDLE login = LogIn(device, reports);
    ASSERT_EQ(AskDeviceType(login), VK_OK);
    EXPECT_EQ(VK_GetStatiscFlux(login, nullptr), 0);  // counting starts here

    const std::string answer = R"({"result": true, "params": {"type": "counted"}})";
    device.Once(kQuestion, Reply::Text(answer));
    ASSERT_EQ(AskDeviceType(login), VK_OK);
    EXPECT_EQ(VK_GetStatiscFlux(login, nullptr), ToBytes(CutIntoPackets({answer, ""}, 0, 0)).size());
    EXPECT_EQ(VK_GetStatiscFlux(login, nullptr), 0);

    VK_Logout(login);
    EXPECT_EQ(VK_GetStatiscFlux(login, nullptr), -1);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);
}

TEST_F(SessionTest, NetworkSettingsTakeOnlyWhatIsCoveredAndPositive) {
    const NetworkParam partial{.dwSize = offsetof(NetworkParam, connectTries),
                               .waitMs = 1234,
                               .connectTimeoutMs = -1,
                               .connectTries = 9,
                               .loginQueryWaitMs = 9,
                               .socketBufferSize = 9};
    VK_SetNetworkParam(&partial);
    VK_SetNetworkParam(nullptr);
    const NetworkParam now = VELKOR::TheLibrary().device.GetNetworkParam();
    EXPECT_EQ(now.waitMs, 1234);
    EXPECT_EQ(now.connectTimeoutMs, kWait);
    EXPECT_EQ(now.connectTries, 1);
    EXPECT_EQ(now.socketBufferSize, 256000);
}

// Without the fixture, which starts the library.
TEST(LifecycleTest, StartsAgainAfterCleanup) {
    SimulatedDevice device;
    EXPECT_EQ(VK_Cleanup(), VK_OK);  // not started: nothing to do
    ASSERT_TRUE(VK_Startup(2));
    ASSERT_TRUE(VK_Startup(0));
    const VK_HANDLE first = LoginTo(device)();
    ASSERT_EQ(ErrorOf(first), VK_OK);

    EXPECT_EQ(VK_Cleanup(), VK_OK);  // still started once
    EXPECT_EQ(AskDeviceType(first), VK_OK);
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    EXPECT_TRUE(device.WaitFor("global.logout"));
    EXPECT_EQ(AskDeviceType(first), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(LoginTo(device)()), VK_ERROR_CONNECT);

    const Credentials account = device.Account();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(VK_Startup(1));
        const VK_HANDLE again = LoginTo(device)();
        EXPECT_EQ(AskDeviceType(again), VK_OK);

        auto task = Sized<StartLoginParam>();
        task.address = device.Address();
        task.port = device.Port();
        task.userName = account.user.c_str();
        task.password = account.password.c_str();
        auto started = Sized<StartLoginResult>();
        const VK_HANDLE background = VK_StartLogin(&task, &started);
        EXPECT_TRUE(WaitUntil([&] { return AskDeviceType(background) == VK_OK; }));
        EXPECT_EQ(VK_Cleanup(), VK_OK);
    }
    EXPECT_TRUE(device.WaitFor("global.logout", 5));
    EXPECT_EQ(device.Count("global.logout"), 5U);
    EXPECT_TRUE(WaitUntil([&] { return device.Sessions().empty(); }));
    EXPECT_THAT(device.Violations(), IsEmpty());
}

TEST(LifecycleTest, AFailedStartupCountsForNothing) {
    // The sanitizers need descriptors of their own to check a type for the first time.
    ASSERT_TRUE(VK_Startup(1));
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    {
        const DescriptorShortage shortage;  // the network engine cannot be made
        EXPECT_FALSE(VK_Startup(1));
        EXPECT_EQ(VK_GetLastError(), VK_ERROR_STARTUP);
    }
    SimulatedDevice device;
    ASSERT_TRUE(VK_Startup(1));
    const VK_HANDLE login = LoginTo(device)();
    ASSERT_EQ(ErrorOf(login), VK_OK);
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    EXPECT_EQ(AskDeviceType(login), VK_ERROR_INVALID_HANDLE);
    EXPECT_TRUE(device.WaitFor("global.logout"));
}

TEST(LifecycleTest, CleanupLogsEveryDeviceOut) {
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (int i = 0; i < 4; ++i) devices.push_back(std::make_unique<SimulatedDevice>());
    ASSERT_TRUE(VK_Startup(2));
    for (auto& device : devices) ASSERT_NE(LoginTo(*device)(), nullptr);
    EXPECT_EQ(VK_Cleanup(), VK_OK);
    for (auto& device : devices) {
        EXPECT_TRUE(device->WaitFor("global.logout"));
        EXPECT_TRUE(WaitUntil([&] { return device->Sessions().empty(); }));
    }
}

TEST(LifecycleTest, StartupAndCleanupRaceSafely) {
    SimulatedDevice device;
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round) {
                if (!VK_Startup(1)) continue;
                if (const VK_HANDLE login = LoginTo(device)()) VK_Logout(login);
                VK_Cleanup();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(ErrorOf(LoginTo(device)()), VK_ERROR_CONNECT);
    EXPECT_TRUE(WaitUntil([&] { return device.Sessions().empty(); }));
    EXPECT_THAT(device.Violations(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
