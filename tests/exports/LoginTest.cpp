// Logging in, blocking and as a task, and the structures that the host hands over for it.
#include <array>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "support/DeviceTest.h"
#include "support/Names.h"

namespace velkor_test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

constexpr int kWrongPasswordError = 1;  // what a device's "wrong password" refusal is called
constexpr int kUnknownUserError = 2;

void ExpectDeviceInfo(const LoginOutParam& info) {
    EXPECT_EQ(info.error, VK_LOGIN_ERROR_NONE);
    EXPECT_EQ(info.deviceClass, 18);
    EXPECT_STREQ(info.deviceType.type, SimulatedDevice::kType);
    EXPECT_EQ(info.alarmInputCount, SimulatedDevice::kAlarmInputs);
    EXPECT_EQ(info.alarmOutputCount, SimulatedDevice::kAlarmOutputs);
}

// What a login task told its host.
struct LoginResults {
    struct Result {
        VK_HANDLE login;
        std::string address;
        int port;
        VK_BOOL loggedIn;
        LoginOutParam info;
        bool listed;  // when the callback ran
    };

    static void Record(VK_HANDLE login, const char* address, int port, VK_BOOL loggedIn,
                       const LoginOutParam* info, void* user) {
        auto& self = *static_cast<LoginResults*>(user);
        const bool listed = IsListed(login);
        std::scoped_lock lock(self.mutex);
        self.results.push_back({login, address, port, loggedIn, *info, listed});
    }

    std::vector<Result> Taken() {
        std::scoped_lock lock(mutex);
        return results;
    }
    bool WaitFor(size_t count) {
        return WaitUntil([&] { return Taken().size() >= count; });
    }

    std::mutex mutex;
    std::vector<Result> results;
};

// A login task for `device`, with its own account.
struct StartLoginTo {
    StartLoginTo(const SimulatedDevice& device, LoginResults& results, int taskId = 0)
        : account(device.Account()) {
        in.address = device.Address();
        in.port = device.Port();
        in.userName = account.user.c_str();
        in.password = account.password.c_str();
        in.onResult = LoginResults::Record;
        in.resultUser = &results;
        in.taskId = taskId;
    }

    VK_HANDLE operator()() { return VK_StartLogin(&in, &out); }

    Credentials account;
    StartLoginParam in = Sized<StartLoginParam>();
    StartLoginResult out = Sized<StartLoginResult>();
};

// Replies to the first login only when the test says so.
void HoldFirstLogins(SimulatedDevice& device) {
    device.On("global.login", [&device](const ReceivedRequest& request) {
        Reply reply = device.DefaultReply(request);
        if (request.id == 1) reply.Held();
        return reply;
    });
}

class LoginTest : public LibraryTest {};

class AuthorityTypeTest : public LibraryTest, public testing::WithParamInterface<const char*> {
protected:
    AuthorityTypeTest() {
        Credentials account = device.Account();
        account.authority = GetParam();
        device.SetAccount(account);
    }
};

TEST_P(AuthorityTypeTest, BothLoginsProveThePasswordAndRefuseAWrongOne) {
    LoginTo blocking(device);
    const VK_HANDLE login = blocking();
    ASSERT_EQ(ErrorOf(login), VK_OK);
    ExpectDeviceInfo(blocking.out);
    EXPECT_TRUE(blocking.out.hasVideoInputCount);
    EXPECT_EQ(blocking.out.videoInputCount, SimulatedDevice::kVideoInputs);
    EXPECT_STREQ(blocking.out.localAddress, "127.0.0.1");
    const auto logins = device.Requests("global.login");
    ASSERT_THAT(logins, SizeIs(2));
    // The first names the user alone, outside any session; the second proves the password inside it.
    EXPECT_THAT(logins[0].params.getMemberNames(),
                ElementsAre("clientType", "ipAddr", "password", "stochasticId", "userName"));
    EXPECT_EQ(logins[0].params["password"], "");
    EXPECT_FALSE(logins[0].body.isMember("session"));
    EXPECT_EQ(logins[0].id, 1U);
    EXPECT_EQ(logins[0].packets.at(0).requestId, 1U);
    EXPECT_EQ(logins[0].packets.at(0).session, 0U);
    EXPECT_EQ(logins[1].params["authorityType"].asString(), GetParam());
    EXPECT_EQ(logins[1].id, 2U);
    EXPECT_EQ(logins[1].packets.at(0).requestId, 2U);
    EXPECT_EQ(logins[1].packets.at(0).session, logins[1].session);
    EXPECT_NE(logins[1].session, 0U);
    EXPECT_EQ(device.Last("alarm.getOutSlots").target.component, "alarm");
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    EXPECT_EQ(AskDeviceType(login), VK_OK);

    LoginResults results;
    StartLoginTo task(device, results);
    const VK_HANDLE background = task();
    ASSERT_NE(background, nullptr);
    ASSERT_TRUE(results.WaitFor(1));
    ASSERT_TRUE(results.Taken()[0].loggedIn);
    ExpectDeviceInfo(results.Taken()[0].info);
    EXPECT_EQ(AskDeviceType(background), VK_OK);

    LoginTo wrong(device);
    wrong.in.password = "open sesame!";
    VK_Logout(nullptr);
    EXPECT_EQ(wrong(), nullptr);
    EXPECT_EQ(VK_GetLastError(), kWrongPasswordError);
    EXPECT_EQ(wrong.out.error, kWrongPasswordError);

    StartLoginTo wrongTask(device, results);
    wrongTask.in.password = "open sesame!";
    const VK_HANDLE refused = wrongTask();
    ASSERT_NE(refused, nullptr);
    ASSERT_TRUE(results.WaitFor(2));
    EXPECT_FALSE(results.Taken()[1].loggedIn);
    EXPECT_FALSE(results.Taken()[1].listed);
    EXPECT_EQ(results.Taken()[1].info.error, kWrongPasswordError);
    EXPECT_EQ(AskDeviceType(refused), VK_ERROR_INVALID_HANDLE);

    VK_Logout(login);
    VK_Logout(background);
    EXPECT_TRUE(WaitUntil([&] { return device.Sessions().empty(); }));
}

INSTANTIATE_TEST_SUITE_P(Each, AuthorityTypeTest, testing::Values("Default", "OldDigest", "Basic"));

TEST_F(LoginTest, FailuresSayWhyInBothCodes) {
    struct Case {
        const char* name;
        std::function<void(SimulatedDevice&, LoginTo&)> arrange;
        int lastError;
        int loginError;
    };
    SimulatedDevice closed;
    const uint16_t closedPort = closed.Port();
    closed.RefuseConnections();
    const std::vector<Case> cases = {
        {"no connection", [&](SimulatedDevice&, LoginTo& login) { login.in.port = closedPort; },
         VK_ERROR_CONNECT, VK_LOGIN_ERROR_CONNECT},
        {"silence", [](SimulatedDevice& target, LoginTo&) { target.Once("global.login", Reply::Silence()); },
         VK_ERROR_LOGIN_TIMEOUT, VK_LOGIN_ERROR_TIMEOUT},
        {"no user name", [](SimulatedDevice&, LoginTo& login) { login.in.userName = nullptr; },
         VK_ERROR_LOGIN_TIMEOUT, VK_LOGIN_ERROR_TIMEOUT},
        {"garbage",
         [](SimulatedDevice& target, LoginTo&) { target.Once("global.login", Reply::Text("{oops")); },
         VK_ERROR_BAD_REPLY, VK_LOGIN_ERROR_BAD_REPLY},
        {"probe without port",
         [](SimulatedDevice& target, LoginTo& login) {
             login.in.skipProbe = VK_FALSE;
             target.AnswerProbeWith(ProbeAnswer(std::nullopt));
         },
         VK_ERROR_NO_LOGIN_PORT, VK_LOGIN_ERROR_NO_PORT},
        {"silent probe",
         [](SimulatedDevice& target, LoginTo& login) {
             login.in.skipProbe = VK_FALSE;
             target.AnswerProbeWith("");
         },
         VK_ERROR_LOGIN_TIMEOUT, VK_LOGIN_ERROR_TIMEOUT},
        // Refused before the password was asked for: the last error stays as it was.
        {"unknown user",
         [](SimulatedDevice& target, LoginTo&) {
             target.Once("global.login", Reply::Refusal(kDeviceUnknownUser));
         },
         VK_ERROR_INVALID_HANDLE, kUnknownUserError},
    };
    const NetworkParam shortWait{.dwSize = offsetof(NetworkParam, connectTimeoutMs), .waitMs = 300};
    VK_SetNetworkParam(&shortWait);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDevice target;
        LoginTo login(target);
        c.arrange(target, login);
        VK_Logout(nullptr);  // VK_ERROR_INVALID_HANDLE
        EXPECT_EQ(login(), nullptr);
        EXPECT_EQ(VK_GetLastError(), c.lastError);
        EXPECT_EQ(login.out.error, c.loginError);
        EXPECT_THAT(target.Sessions(), IsEmpty());
        EXPECT_TRUE(WaitUntil([&] { return target.Connections().empty(); }));  // nothing left open
        EXPECT_THAT(target.Violations(), IsEmpty());
    }
}

// The device took the login, so it must hear of the session's end, even from a clean-up that comes before the
// login is done.
TEST_F(LoginTest, ALoginThatACleanupOvertakesStillLogsOut) {
    LoginTo first(device);
    ASSERT_EQ(ErrorOf(first()), VK_OK);
    device.Once("magicBox.getDeviceType", Reply::Success(R"({"type": "SIM-1000"})").Held());
    LoginTo second(device);
    std::thread login([&] { EXPECT_EQ(second(), nullptr); });
    ASSERT_TRUE(device.WaitFor("magicBox.getDeviceType", 2));
    std::thread cleanup([] { EXPECT_EQ(VK_Cleanup(), VK_OK); });
    ASSERT_TRUE(device.WaitFor("global.logout"));
    device.ReleaseHeld();
    login.join();
    cleanup.join();

    EXPECT_TRUE(device.WaitFor("global.logout", 2));
    EXPECT_TRUE(WaitUntil([&] { return device.Sessions().empty(); }));
    EXPECT_TRUE(VK_Startup(4));
}

TEST_F(LoginTest, FollowsTheProbeToThePortThatItNames) {
    SimulatedDevice elsewhere;
    device.AnswerProbeWith(ProbeAnswer(elsewhere.Port()));
    LoginTo login(device);
    login.in.skipProbe = VK_FALSE;
    const VK_HANDLE handle = login();
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    EXPECT_EQ(device.ProbeCount(), 1);
    EXPECT_THAT(device.Sessions(), IsEmpty());
    EXPECT_THAT(elsewhere.Sessions(), SizeIs(1));
    EXPECT_EQ(AskDeviceType(handle), VK_OK);
    VK_Logout(handle);
    EXPECT_THAT(elsewhere.Violations(), IsEmpty());
}

TEST_F(LoginTest, AcceptedFirstLoginNeedsNoSecond) {
    device.Once("global.login", Reply::Body(R"({"result": true, "session": 4242})"));
    LoginTo login(device);
    const VK_HANDLE handle = login();
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    EXPECT_EQ(device.Count("global.login"), 1U);
    EXPECT_EQ(device.Last("magicBox.getDeviceClass").session, 4242U);
    VK_Logout(handle);
}

// Each address names the device in full, and nothing once it is cut at a length that a login once took.
TEST_F(LoginTest, ReadsTheWholeAddress) {
    const auto longLoopback = [](size_t length) { return "127.0." + std::string(length - 8, '0') + ".1"; };
    const std::string blockingAddress = longLoopback(65);
    LoginTo blocking(device);
    blocking.in.address = blockingAddress.c_str();
    const VK_HANDLE login = blocking();
    ASSERT_EQ(ErrorOf(login), VK_OK);

    const std::string taskAddress = longLoopback(128);
    LoginResults results;
    StartLoginTo task(device, results);
    task.in.address = taskAddress.c_str();
    ASSERT_NE(task(), nullptr);
    ASSERT_TRUE(results.WaitFor(1));
    EXPECT_TRUE(results.Taken()[0].loggedIn);
    EXPECT_EQ(results.Taken()[0].address, taskAddress);

    EXPECT_THAT(device.Sessions(), SizeIs(2));
    VK_Logout(login);
    VK_Logout(results.Taken()[0].login);
}

TEST_F(LoginTest, ANameLogsInAtWhicheverOfItsAddressesAnswers) {
    const auto [target, closed] = BesideAClosedPort([] { return std::make_unique<SimulatedDevice>(); });
    for (const std::vector<std::string>& order :
         {std::vector<std::string>{"::1", "127.0.0.1"}, std::vector<std::string>{"127.0.0.1", "::1"}}) {
        SCOPED_TRACE(order.front() + " first");
        const NameAnswers names({{"devicename", order}});
        LoginTo blocking(*target);
        blocking.in.address = "devicename";
        blocking.in.skipProbe = VK_FALSE;  // a second connect, to the port that the probe names
        const VK_HANDLE login = blocking();
        ASSERT_EQ(ErrorOf(login), VK_OK);
        EXPECT_EQ(target->ProbeCount(), 1);
        EXPECT_STREQ(blocking.out.localAddress, "127.0.0.1");

        LoginResults results;
        StartLoginTo task(*target, results);
        task.in.address = "devicename";
        ASSERT_NE(task(), nullptr);
        ASSERT_TRUE(results.WaitFor(1));
        const auto result = results.Taken()[0];
        EXPECT_TRUE(result.loggedIn);
        EXPECT_EQ(result.address, "devicename");
        EXPECT_EQ(AskDeviceType(result.login), VK_OK);

        VK_Logout(login);
        VK_Logout(result.login);
        target->Forget();
    }
    EXPECT_THAT(target->Violations(), IsEmpty());
}

TEST_F(LoginTest, DeviceNeedNotTellWhatItIs) {
    device.Hide("alarm.getInSlots");
    device.Hide("alarm.getOutSlots");
    device.Hide("devVideoInput.factory.getCollect");
    device.Refuse("magicBox.getDeviceClass");
    device.Refuse("magicBox.getDeviceType");
    LoginTo login(device);
    const VK_HANDLE handle = login();
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    EXPECT_EQ(login.out.deviceClass, 0);
    EXPECT_STREQ(login.out.deviceType.type, "");
    EXPECT_FALSE(login.out.hasVideoInputCount);
    EXPECT_EQ(login.out.alarmInputCount, 0);
    EXPECT_EQ(login.out.alarmOutputCount, 0);
    EXPECT_EQ(device.Count("alarm.getInSlots"), 0U);
    EXPECT_EQ(AskDeviceType(handle), VK_ERROR_BAD_REPLY);  // refused, but the session works
    VK_Logout(handle);
}

TEST_F(LoginTest, TakesOnlyWhatTheHostsStructuresCover) {
    // Up to the password: with the probe, without auto-reconnect and callback.
    LoginTo shortIn(device);
    shortIn.in.dwSize = offsetof(LoginInParam, autoReconnect);
    shortIn.in.skipProbe = VK_TRUE;  // beyond dwSize, so not looked at
    // Up to the device type.
    std::array<std::byte, sizeof(LoginOutParam)> out;
    out.fill(std::byte{0xAB});
    const uint32_t outSize = offsetof(LoginOutParam, hasVideoInputCount);
    std::memcpy(out.data(), &outSize, sizeof outSize);

    const VK_HANDLE handle = VK_Login(&shortIn.in, reinterpret_cast<LoginOutParam*>(out.data()));
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    EXPECT_EQ(device.ProbeCount(), 1);
    LoginOutParam written{};
    std::memcpy(&written, out.data(), outSize);
    EXPECT_EQ(written.error, VK_LOGIN_ERROR_NONE);
    EXPECT_EQ(written.deviceClass, 18);
    EXPECT_STREQ(written.deviceType.type, SimulatedDevice::kType);
    EXPECT_THAT(std::vector(out.begin() + outSize, out.end()), testing::Each(std::byte{0xAB}));

    // Without auto-reconnect a lost link stays lost.
    device.ResetConnections();
    EXPECT_TRUE(WaitUntil([&] { return AskDeviceType(handle) == VK_ERROR_SEND; }));
    EXPECT_EQ(device.AcceptedCount(), 2);  // the probe's and the login's
    VK_Logout(handle);
}

TEST_F(LoginTest, RefusesMissingAndEmptyStructures) {
    auto in = LoginTo(device).in;
    auto out = Sized<LoginOutParam>();
    LoginResults results;
    StartLoginTo task(device, results);
    StartLoginResult noSize{};
    StartLoginParam noTaskSize = task.in;
    noTaskSize.dwSize = 0;
    const SecureKeyLengthParam unknownLength{.dwSize = sizeof unknownLength, .keyLength = 4};
    auto keyOut = Sized<SecureKeyLengthResult>();

    const std::vector<std::pair<const char*, std::function<int()>>> calls = {
        {"VK_Login without in", [&] { return ErrorOf(VK_Login(nullptr, &out)); }},
        {"VK_Login without out", [&] { return ErrorOf(VK_Login(&in, nullptr)); }},
        {"VK_StartLogin without in", [&] { return ErrorOf(VK_StartLogin(nullptr, &task.out)); }},
        {"VK_StartLogin with dwSize 0", [&] { return ErrorOf(VK_StartLogin(&noTaskSize, &task.out)); }},
        {"VK_StartLogin with out of dwSize 0", [&] { return ErrorOf(VK_StartLogin(&task.in, &noSize)); }},
        {"VK_StartLogin without out", [&] { return ErrorOf(VK_StartLogin(&task.in, nullptr)); }},
        {"VK_SetSecureTransmitKeyLength without in",
         [&] { return ErrorOf(VK_SetSecureTransmitKeyLength(nullptr, &keyOut)); }},
        {"VK_SetSecureTransmitKeyLength without out",
         [&] { return ErrorOf(VK_SetSecureTransmitKeyLength(&unknownLength, nullptr)); }},
        {"VK_SetSecureTransmitKeyLength of length 4",
         [&] { return ErrorOf(VK_SetSecureTransmitKeyLength(&unknownLength, &keyOut)); }},
        {"VK_TransmitInfo without structures",
         [&] {
             const VK_HANDLE login = LoginTo(device)();
             const int error = ErrorOf(VK_TransmitInfo(login, nullptr, nullptr, kWait));
             VK_Logout(login);
             return error;
         }},
    };
    for (const auto& [name, call] : calls) EXPECT_EQ(call(), VK_ERROR_INVALID_PARAM) << name;
    EXPECT_EQ(device.AcceptedCount(), 1);
    EXPECT_THAT(results.Taken(), IsEmpty());
}

TEST_F(LoginTest, TaskHandleWorksOnlyOnceTheHostHasBeenTold) {
    HoldFirstLogins(device);
    LoginResults results;
    StartLoginTo task(device, results);
    const VK_HANDLE login = task();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(device.WaitFor("global.login"));
    EXPECT_EQ(AskDeviceType(login), VK_ERROR_INVALID_HANDLE);
    EXPECT_FALSE(IsListed(login));

    device.ReleaseHeld();
    ASSERT_TRUE(results.WaitFor(1));
    const auto result = results.Taken()[0];
    EXPECT_EQ(result.login, login);
    EXPECT_EQ(result.address, device.Address());
    EXPECT_EQ(result.port, device.Port());
    EXPECT_EQ(result.info.deviceType.dwSize, sizeof(DeviceTypeInfo));
    EXPECT_TRUE(result.listed);
    EXPECT_EQ(AskDeviceType(login), VK_OK);

    // It has ended, so there is no task to stop any more.
    EXPECT_EQ(ErrorOf(VK_StopLogin(login)), VK_ERROR_INVALID_HANDLE);
    VK_Logout(login);
    EXPECT_THAT(results.Taken(), SizeIs(1));
}

TEST_F(LoginTest, StoppedTasksNeverReport) {
    HoldFirstLogins(device);
    LoginResults results;
    StartLoginTo first(device, results, 7);
    StartLoginTo second(device, results, 7);
    StartLoginTo third(device, results, 8);
    const VK_HANDLE firstLogin = first();
    const VK_HANDLE secondLogin = second();
    const VK_HANDLE thirdLogin = third();
    ASSERT_TRUE(device.WaitFor("global.login", 3));

    EXPECT_EQ(ErrorOf(VK_CancelLoginTask(7)), VK_OK);  // the older of the two
    EXPECT_EQ(ErrorOf(VK_StopLogin(thirdLogin)), VK_OK);
    EXPECT_EQ(ErrorOf(VK_CancelLoginTask(9)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_StopLogin(thirdLogin)), VK_ERROR_INVALID_HANDLE);

    device.Restore("global.login");
    device.ReleaseHeld();
    ASSERT_TRUE(results.WaitFor(1));
    EXPECT_EQ(results.Taken()[0].login, secondLogin);
    EXPECT_TRUE(results.Taken()[0].loggedIn);
    EXPECT_EQ(AskDeviceType(firstLogin), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(AskDeviceType(secondLogin), VK_OK);
    EXPECT_THAT(device.Sessions(), SizeIs(1));
    VK_Logout(secondLogin);
    EXPECT_THAT(results.Taken(), SizeIs(1));
}

// Each step of a task has five seconds; the tick count moves on only when the test says so.
TEST_F(LoginTest, TaskFailuresSayWhyInTheReport) {
    struct Case {
        const char* name;
        std::function<void(SimulatedDevice&, StartLoginTo&)> arrange;
        int loginError;
    };
    SimulatedDevice closed;
    const uint16_t closedPort = closed.Port();
    closed.RefuseConnections();
    const auto silenceLogin = [](uint32_t step) {
        return [step](SimulatedDevice& target, StartLoginTo&) {
            target.On("global.login", [&target, step](const ReceivedRequest& request) {
                return request.id == step ? Reply::Silence() : target.DefaultReply(request);
            });
        };
    };
    const std::vector<Case> cases = {
        {"no connection", [&](SimulatedDevice&, StartLoginTo& task) { task.in.port = closedPort; },
         VK_LOGIN_ERROR_CONNECT_TIMEOUT},
        {"silent first login", silenceLogin(1), VK_LOGIN_ERROR_TIMEOUT},
        {"silent second login", silenceLogin(2), VK_LOGIN_ERROR_TIMEOUT},
        {"silent question",
         [](SimulatedDevice& target, StartLoginTo&) {
             target.On("magicBox.getDeviceClass", Reply::Silence());
         },
         VK_LOGIN_ERROR_TIMEOUT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedDevice target;
        LoginResults results;
        StartLoginTo task(target, results);
        c.arrange(target, task);
        const VK_HANDLE login = task();
        ASSERT_NE(login, nullptr);
        ASSERT_TRUE(WaitUntil([&] {
            platform::AdvanceTickCount(500);
            return !results.Taken().empty();
        }));
        const auto result = results.Taken()[0];
        EXPECT_EQ(result.login, login);
        EXPECT_FALSE(result.loggedIn);
        EXPECT_EQ(result.info.error, c.loginError);
        EXPECT_EQ(AskDeviceType(login), VK_ERROR_INVALID_HANDLE);
        EXPECT_TRUE(WaitUntil([&] { return target.Connections().empty(); }));
        EXPECT_THAT(target.Violations(), IsEmpty());
    }
}

TEST_F(LoginTest, TaskWithoutResultCallbackStillLogsIn) {
    LoginResults unused;
    StartLoginTo task(device, unused);
    task.in.dwSize = offsetof(StartLoginParam, onResult);
    const VK_HANDLE login = task();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return AskDeviceType(login) == VK_OK; }));
    VK_Logout(login);
}

}  // namespace
}  // namespace velkor_test
