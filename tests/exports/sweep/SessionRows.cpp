// The structures of the library's settings, its log, logins and the host's own requests.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>

#include <velkor/library.h>
#include <velkor/session.h>

#include "exports/sweep/Rows.h"
#include "support/Wait.h"

namespace velkor_test::sweep {
namespace {

// A text that lives as long as the case.
const char* Kept(Case& c, const std::string& text) {
    // One byte more than the text, for its terminator. The copy below leaves that byte alone, so
    // the block must already be zeroed when Bytes hands it over.
    char* kept = c.Bytes<char>(text.size() + 1);
    std::memcpy(kept, text.c_str(), text.size());
    return kept;
}

// LoginInParam and StartLoginParam are separate types that share these four member names, hence
// the template. The account is a local that ends with this function, so the parameter gets
// pointers to the case's kept texts instead.
template <class Param>
void Credentials(Case& c, Param& p) {
    const auto account = c.device.Account();
    p.address = Kept(c, c.device.Address());
    p.port = c.device.Port();
    p.userName = Kept(c, account.user);
    p.password = Kept(c, account.password);
}

Call Login() {
    return [](Case& c) {
        auto* in = c.Struct<LoginInParam>([&](LoginInParam& p) {
            Credentials(c, p);
            p.skipProbe = VK_TRUE;
        });
        return Opened(VK_Login(in, c.Struct<LoginOutParam>()), [](VK_HANDLE login) { VK_Logout(login); });
    };
}

// Grows with each result and is never set back, so a waiter compares it with a count taken before
// its own start. It is atomic because the callback may run on another thread while the test reads
// it.
std::atomic<int> loginResults{0};

// Counts a result without looking at it, so a login that failed ends the wait too.
void OnLoginResult(VK_HANDLE, const char*, int, VK_BOOL, const LoginOutParam*, void*) { ++loginResults; }

// A login task, waited for through its callback where the host's version has one.
Call StartLogin() {
    return [](Case& c) {
        auto* in = c.Struct<StartLoginParam>([&](StartLoginParam& p) {
            Credentials(c, p);
            p.onResult = OnLoginResult;
            p.taskId = 7;
        });
        // Read before the task starts: the callback may arrive before VK_StartLogin returns, and a
        // count taken afterwards would already include it and leave the wait with nothing to see.
        const int before = loginResults;
        // The size is tested first, so onResult is not read from a structure that ends before it.
        // If the member began at byte 40 and took 8, EndOf would give 48: a dwSize of 40 means no
        // callback, 48 means one if the pointer is set.
        const bool called = in->dwSize >= EndOf(&StartLoginParam::onResult) && in->onResult;
        const VK_HANDLE login = VK_StartLogin(in, c.Struct<StartLoginResult>());
        if (login && called) {
            EXPECT_TRUE(WaitUntil([&] { return loginResults > before; }));
            VK_Logout(login);
        } else if (login) {
            VK_StopLogin(login);
        }
        // Whichever branch ran has already given up the handle, so the closer is empty; a logout
        // here would release it a second time.
        return Opened(login, [](VK_HANDLE) {});
    };
}

Call Transmit() {
    return [](Case& c) {
        // Static, because the parameter keeps a pointer into it after the lambda that fills it
        // returns. The length passed is 36, without the terminator.
        static const std::string json = R"({"method": "magicBox.getDeviceType"})";
        auto* in = c.Struct<TransmitInParam>([](TransmitInParam& p) {
            p.json = json.c_str();
            p.jsonLength = static_cast<int32_t>(json.size());
        });
        char* buffer = c.Buffer(512);
        auto* out = c.Struct<TransmitOutParam>([&](TransmitOutParam& p) {
            p.buffer = buffer;
            p.bufferSize = 512;
        });
        return Bool(VK_TransmitInfo(c.login, in, out, kWait));
    };
}

Call SelfTest() {
    return [](Case& c) {
        auto* in = c.Struct<SelfTestInParam>([](SelfTestInParam& p) { p.item = 3; });
        return Bool(VK_GetDevSelfTest(c.login, in, c.Struct<SelfTestOutParam>(), kWait));
    };
}

// The settings that every test sets, so that the sweep leaves them as it found them.
Call NetworkSettings() {
    return [](Case& c) {
        auto* in = c.Struct<NetworkParam>([](NetworkParam& p) {
            p.waitMs = 5000;
            p.connectTimeoutMs = kWait;
            p.connectTries = 1;
            p.loginQueryWaitMs = kWait;
            p.socketBufferSize = 256000;
        });
        VK_SetNetworkParam(in);
        return Outcome{.ok = true};
    };
}

Call KeyLength() {
    return [](Case& c) {
        auto* in = c.Struct<SecureKeyLengthParam>(
            [](SecureKeyLengthParam& p) { p.keyLength = VK_KEY_LENGTH_DEFAULT; });
        // One call takes both the parameter and the result, so this Call serves the rows of both
        // structures.
        return Bool(VK_SetSecureTransmitKeyLength(in, c.Struct<SecureKeyLengthResult>()));
    };
}

Call OpenLog() {
    return [](Case& c) {
        // Built on the first case and reused by later ones. The process id keeps two runs at the
        // same time from sharing a file.
        static const std::string path =
            (std::filesystem::temp_directory_path() / ("sweep-log-" + std::to_string(::getpid()) + ".log"))
                .string();
        auto* in = c.Struct<LogInfoParam>([](LogInfoParam& p) {
            p.setPath = VK_TRUE;
            Text(p.path, path.c_str());
            p.setFileSize = VK_TRUE;
            p.fileSizeKB = 64;
            p.setFileCount = VK_TRUE;
            p.fileCount = 1;
        });
        const Outcome outcome = Bool(VK_LogOpen(in));
        // The log is closed before its file is removed, so the library is done with the file by
        // then. The outcome was taken above, ahead of this second library call.
        VK_LogClose();
        std::remove(path.c_str());
        return outcome;
    };
}

// The answer 2 differs from the item 3 that SelfTest asks for, so a result that merely echoed the
// item would fail the row's check.
void TeachSession(SimulatedDevice& device) {
    device.Answer("AccessAppHelper.devSelfTest", R"({"selfTestResult": 2})");
}

}  // namespace

// A call that takes an input and an output structure appears in a row for each, and the check sits
// with the output. The StartLogin rows turn off the comparison of requests: that Call ends in a
// logout or a stop depending on the size of the host's structure, so what the device is asked can
// differ.
std::vector<Row> SessionRows() {
    return {
        SWEPT(NetworkParam, {{.name = "VK_SetNetworkParam", .call = NetworkSettings()}}),
        SWEPT(SecureKeyLengthParam, {{.name = "VK_SetSecureTransmitKeyLength", .call = KeyLength()}}),
        SWEPT(SecureKeyLengthResult, {{.name = "VK_SetSecureTransmitKeyLength", .call = KeyLength()}}),
        SWEPT(LogInfoParam, {{.name = "VK_LogOpen", .call = OpenLog()}}),
        SWEPT(LoginInParam, {{.name = "VK_Login", .call = Login()}}),
        WITHIN(DeviceTypeInfo, LoginOutParam, "the device's type in a login's result, which travels whole"),
        SWEPT(LoginOutParam, {{.name = "VK_Login",
                               .call = Login(),
                               .rules = {.wholeMembers = {OffsetOf(&LoginOutParam::deviceType)}},
                               .expect =
                                   [](Case& c) {
                                       EXPECT_STREQ(c.Subject<LoginOutParam>().deviceType.type,
                                                    SimulatedDevice::kType);
                                   }}}),
        SWEPT(StartLoginParam, {{.name = "VK_StartLogin", .call = StartLogin(), .requestsCompared = false}}),
        SWEPT(StartLoginResult, {{.name = "VK_StartLogin", .call = StartLogin(), .requestsCompared = false}}),
        SWEPT(TransmitInParam, {{.name = "VK_TransmitInfo", .call = Transmit()}}),
        SWEPT(TransmitOutParam,
              {{.name = "VK_TransmitInfo",
                .call = Transmit(),
                .expect = [](Case& c) { EXPECT_GT(c.Subject<TransmitOutParam>().jsonLength, 0); }}}),
        SWEPT(SelfTestInParam, {{.name = "VK_GetDevSelfTest", .teach = TeachSession, .call = SelfTest()}}),
        SWEPT(SelfTestOutParam,
              {{.name = "VK_GetDevSelfTest",
                .teach = TeachSession,
                .call = SelfTest(),
                .refusedMethod = "AccessAppHelper.devSelfTest",
                .refusalError = VK_ERROR_BAD_REPLY,
                .expect = [](Case& c) { EXPECT_EQ(c.Subject<SelfTestOutParam>().result, 2); }}}),
    };
}

}  // namespace velkor_test::sweep
