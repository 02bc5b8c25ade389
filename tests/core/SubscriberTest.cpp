// Pushes from the device reach the subscriber that their SID or callback id names, and nothing else does.
#include "core/Subscriber.h"

#include "core/Device.h"
#include "core/Transmit.h"
#include "exports/Export.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using VELKOR::Subscriber;

// What a subscriber was given, as "method binary".
class Received {
public:
    VELKOR::PushHandler Handler() {
        return [this](const VELKOR::Push& push) {
            std::scoped_lock lock(mutex_);
            pushes_.push_back(push.root["method"].AsString() + " " + std::string(VELKOR::AsText(push.tail)));
        };
    }
    std::vector<std::string> Pushes() {
        std::scoped_lock lock(mutex_);
        return pushes_;
    }
    bool WaitFor(size_t count) {
        return WaitUntil([&] { return Pushes().size() >= count; });
    }

private:
    std::mutex mutex_;
    std::vector<std::string> pushes_;
};

class SubscriberTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        hold.emplace(VELKOR::HoldDevice(login));
        ASSERT_TRUE(*hold);
        held = &**hold;
    }
    void TearDown() override {
        bySid = {};
        byCallback = {};
        mark = {};
        hold.reset();
        DeviceTest::TearDown();
    }

    // A push that is sent last marks the end: all before it have been dealt with once it arrives.
    void PushAndWait(const WireMessage& message) {
        device.Push(message);
        device.Push(SidPush("end.mark", 7));
        ASSERT_TRUE(WaitUntil([&] { return !marks.Pushes().empty(); }));
    }

    std::optional<VELKOR::DeviceHold> hold;
    VELKOR::CDevice* held = nullptr;
    Received sidPushes, callbackPushes, marks;
    Subscriber bySid, byCallback, mark;
};

TEST_F(SubscriberTest, RoutesBySidOrByCallbackId) {
    bySid = Subscriber::ForSid(*held, 5, sidPushes.Handler());
    byCallback = Subscriber::ForCallback(*held, 9, callbackPushes.Handler());
    mark = Subscriber::ForSid(*held, 7, marks.Handler());

    device.Push(SidPush("a.sid", 5, {}, "tail"));
    device.Push(CallbackPush("a.callback", 9));
    // Both keys: the SID wins.
    device.Push({R"({"method": "a.both", "callback": 9, "params": {"SID": 5}})"});
    // With "result" a message is a reply, whatever it names.
    device.Push({R"({"method": "a.reply", "result": true, "params": {"SID": 5}})"});
    device.Push(SidPush("a.stranger", 6));
    PushAndWait(CallbackPush("a.unknown", 10));

    EXPECT_THAT(sidPushes.Pushes(), ElementsAre("a.sid tail", "a.both "));
    EXPECT_THAT(callbackPushes.Pushes(), ElementsAre("a.callback "));
}

TEST_F(SubscriberTest, DropsAPushThatDoesNotFitOnePacket) {
    bySid = Subscriber::ForSid(*held, 5, sidPushes.Handler());
    mark = Subscriber::ForSid(*held, 7, marks.Handler());
    PushAndWait(SidPush("a.big", 5, {}, std::string(40'000, 'x')));
    device.Push(SidPush("a.small", 5));
    ASSERT_TRUE(sidPushes.WaitFor(1));
    EXPECT_THAT(sidPushes.Pushes(), ElementsAre("a.small "));
}

TEST_F(SubscriberTest, APushRightBehindAReplyArrivesAfterIt) {
    LeavesOnDevice("demo", "the attach is sent by hand, and no feature owns it to detach it");
    mark = Subscriber::ForSid(*held, 7, marks.Handler());
    device.On("demo.attach", Reply::Success(R"({"SID": 5})").FollowedBy(SidPush("a.first", 5)));
    VELKOR::JsonReqRes attach("demo.attach");
    ASSERT_EQ(VELKOR::SendAttach(*held, attach, kWait, sidPushes.Handler(), bySid), VK_OK);
    ASSERT_TRUE(bySid);
    EXPECT_EQ(bySid.Key(), 5U);
    ASSERT_TRUE(sidPushes.WaitFor(1));
    EXPECT_THAT(sidPushes.Pushes(), ElementsAre("a.first "));
}

TEST_F(SubscriberTest, StopsRoutingWhenClosedOrWhenTheLinkComesBack) {
    bySid = Subscriber::ForSid(*held, 5, sidPushes.Handler());
    byCallback = Subscriber::ForCallback(*held, 9, callbackPushes.Handler());
    EXPECT_FALSE(Subscriber::ForSid(*held, 5, sidPushes.Handler()));
    EXPECT_FALSE(Subscriber::ForCallback(*held, 0, callbackPushes.Handler()));

    byCallback.Close();
    // Refused as unknown once the session is back on both sides.
    device.ResetConnections();
    ASSERT_TRUE(WaitUntil(
        [&] { return Transmit(R"({"method": "demo.ask"})")(login, kShortWait) == VK_ERROR_BAD_REPLY; }));
    mark = Subscriber::ForSid(*held, 7, marks.Handler());
    device.Push(SidPush("a.sid", 5));
    PushAndWait(CallbackPush("a.callback", 9));
    EXPECT_THAT(sidPushes.Pushes(), IsEmpty());
    EXPECT_THAT(callbackPushes.Pushes(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
