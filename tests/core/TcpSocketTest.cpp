// The link keeps itself alive, notices a silent device, and comes back when the device does.
#include "core/Net/TcpSocket.h"

#include <mutex>

#include "core/Device.h"
#include "core/Net/Dispatch.h"
#include "core/Transmit.h"
#include "exports/Export.h"
#include "exports/Library.h"
#include "platform/Clock.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;

class LinkReports {
public:
    static void OnLink(VK_HANDLE, int kind, const char*, int, void* user) {
        auto& reports = *static_cast<LinkReports*>(user);
        std::scoped_lock lock(reports.mutex_);
        reports.kinds_.push_back(kind);
    }
    std::vector<int> Kinds() {
        std::scoped_lock lock(mutex_);
        return kinds_;
    }

private:
    std::mutex mutex_;
    std::vector<int> kinds_;
};

class TcpSocketTest : public LibraryTest {
protected:
    void TearDown() override {
        VK_Logout(login);
        LibraryTest::TearDown();
    }

    LinkReports reports;
    VK_HANDLE login = nullptr;
};

TEST_F(TcpSocketTest, KeepsAliveEveryTenSecondsAndGivesUpAfterAMinuteOfSilence) {
    LoginTo logIn(device);
    logIn.in.onDisconnect = LinkReports::OnLink;
    logIn.in.user = &reports;
    login = logIn();
    ASSERT_EQ(ErrorOf(login), VK_OK);

    device.Mute();
    device.Forget();
    for (size_t keepAlives = 1; keepAlives <= 3; ++keepAlives) {
        platform::AdvanceTickCount(10'500);
        ASSERT_TRUE(device.WaitFor("global.keepAlive", keepAlives));
    }
    EXPECT_THAT(reports.Kinds(), testing::IsEmpty());

    // The keep-alives of one session all carry the same request id.
    const auto sent = device.Requests("global.keepAlive");
    EXPECT_EQ(sent.front().id, sent.back().id);
    EXPECT_EQ(sent.front().params, R"({"timeout": 10})"_json);

    device.RefuseConnections();
    platform::AdvanceTickCount(30'000);
    ASSERT_TRUE(WaitUntil([&] { return !reports.Kinds().empty(); }));
    EXPECT_EQ(Transmit(R"({"method": "demo.ask"})")(login, kShortWait), VK_ERROR_SEND);

    device.Mute(false);
    device.RefuseConnections(false);
    ASSERT_TRUE(WaitUntil([&] { return reports.Kinds().size() == 2; }));
    EXPECT_THAT(reports.Kinds(), ElementsAre(VK_LINK_LOST, VK_LINK_RESTORED));
}

class TcpSocketCaptureTest : public DeviceTest {
protected:
    // Their answers would take the place of those looked for.
    TcpSocketCaptureTest() { device.On("global.keepAlive", Reply::Silence()); }
};

// The login reads its answers from the capture, which keeps the latest small frame whatever it answers.
TEST_F(TcpSocketCaptureTest, CapturesSmallFramesAndStillDispatchesThem) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    VELKOR::CTcpSocket& link = held->Link();
    const auto answerOf = [](size_t size) {
        std::string text = R"({"result": true, "pad": ")";
        text += std::string(size - text.size() - 2, 'x') + "\"}";
        return text;
    };
    for (const size_t size : {size_t{511}, size_t{512}}) {
        SCOPED_TRACE(size);
        device.Once("demo.ask", Reply::Text(answerOf(size)));
        link.ClearCapture();
        Transmit transmit(R"({"method": "demo.ask"})");
        ASSERT_EQ(transmit(login), VK_OK);
        EXPECT_EQ(transmit.ReplyJson(), answerOf(size));
        EXPECT_EQ(link.TakeCapture(0), size < 512 ? std::optional(answerOf(size)) : std::nullopt);
    }

    device.SendRaw(ProbeAnswer(4321));
    const auto probe = link.TakeCapture(kWait);
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(*probe, ProbeAnswer(4321));
}

class SubConnectionTest : public DeviceTest {
protected:
    // Their answers would count as traffic.
    SubConnectionTest() { device.On("global.keepAlive", Reply::Silence()); }

    VELKOR::ConnectParam Param() {
        return {.address = device.Address(),
                .port = device.Port(),
                .streamBufferSize = 1000,
                .connectTimeoutMs = kWait,
                .connectAttempts = 1,
                .networkManager = &VELKOR::TheLibrary().manager.Network()};
    }
};

// A further link counts its traffic as the device's, and tells of its loss.
TEST_F(SubConnectionTest, CountsTrafficAndReportsItsLoss) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    std::atomic<int> losses = 0;
    const auto link = VELKOR::ConnectTcpSocket(Param(), *held, [&] { ++losses; });
    ASSERT_TRUE(link);

    held->StartFluxStat();
    ASSERT_TRUE(WaitUntil([&] { return device.Connections().size() == 2; }));
    const ConnectionId sub = device.Connections().back();
    device.SendRaw(ProbeAnswer(1), sub);
    ASSERT_TRUE(WaitUntil([&] { return link->TakeCapture(0).has_value(); }));
    EXPECT_EQ(held->ReadFluxStat(), 32);

    device.ResetConnections(sub);
    EXPECT_TRUE(WaitUntil([&] { return losses == 1; }));
    link->Close();
}

// A login step's answer has the step's request id, which the next request, sent as soon as the answer is
// captured, may have as well: the answer must be routed before the capture wakes that request's sender.
TEST_F(SubConnectionTest, RoutesAFrameBeforeTheCaptureWakesItsReader) {
    const auto link = VELKOR::CreateTcpSocket(Param());
    ASSERT_TRUE(link);
    std::atomic<int> routed = 0;
    std::atomic<int> routedAfterCapture = 0;
    link->SetCallbacks({.dispatch = [&routed, &routedAfterCapture, raw = link.get()](VELKOR::Bytes) {
        if (raw->TakeCapture(0)) ++routedAfterCapture;
        ++routed;
    }});
    ASSERT_TRUE(WaitUntil([&] { return device.Connections().size() == 2; }));

    device.SendRaw(ProbeAnswer(1), device.Connections().back());
    ASSERT_TRUE(WaitUntil([&] { return routed == 1; }));
    ASSERT_EQ(routedAfterCapture, 0);
    EXPECT_TRUE(link->TakeCapture(kWait).has_value());
    link->Close();
}

TEST_F(SubConnectionTest, SaysWhyItCannotBeMade) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    auto param = Param();
    param.unsupportedFeature = true;
    EXPECT_FALSE(VELKOR::ConnectTcpSocket(param, *held, {}));
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_UNSUPPORTED);

    device.RefuseConnections();
    EXPECT_FALSE(VELKOR::ConnectTcpSocket(Param(), *held, {}));
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_CONNECT);
    param = Param();
    param.connectAttempts = 0;
    device.RefuseConnections(false);
    EXPECT_FALSE(VELKOR::ConnectTcpSocket(param, *held, {}));
}

}  // namespace
}  // namespace velkor_test
