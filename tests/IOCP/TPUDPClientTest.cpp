/*
 * Exercises the UDP client over loopback: an empty datagram, a port that is already taken, and
 * sends that have to be refused. The fixture opens its clients towards the port of one shared
 * endpoint and closes them before the engine they run on is destroyed.
 */
#include "IOCP/TPUDPClient.h"

#include <gmock/gmock.h>

#include "IOCP/RecordingListener.h"
#include "support/device/UdpEndpoint.h"

namespace velkor_test {
namespace {

using NET_TOOL::TPUDPClient;
using VELKOR::AsBytes;

class UdpClientTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine_.Start(2)); }
    void TearDown() override {
        for (const auto& client : clients_) client->Close();
    }

    // Port 0 lets the system choose, so a test that needs the number asks the client for its local
    // address.
    std::shared_ptr<TPUDPClient> Open(int localPort = 0) {
        auto client = clients_.emplace_back(std::make_shared<TPUDPClient>(engine_, &recorder_));
        EXPECT_TRUE(client->OpenFrom("127.0.0.1", localPort, "127.0.0.1", peer_.Port()));
        return client;
    }

    RecordingListener recorder_;
    UdpEndpoint peer_;
    NET_TOOL::TPNetworkManager engine_;
    std::vector<std::shared_ptr<TPUDPClient>> clients_;
};

TEST_F(UdpClientTest, AnEmptyDatagramFromAnyoneEndsNothing) {
    const auto client = Open();
    const uint16_t port = static_cast<uint16_t>(client->GetLocalAddress().port);
    peer_.SendTo(port, "");
    // In UDP an empty datagram is a message like any other, not the end of a stream as a read of
    // zero bytes is in TCP. This second one shows that the client still receives.
    peer_.SendTo(port, "after");
    EXPECT_TRUE(recorder_.AwaitData("after"));
    EXPECT_EQ(recorder_.Get().disconnects, 0);

    ASSERT_TRUE(client->SendToRemote(0, AsBytes("reply")));
    ASSERT_TRUE(peer_.WaitFor(1));
    EXPECT_EQ(peer_.Received()[0].bytes, "reply");
}

TEST_F(UdpClientTest, APortThatIsTakenIsSeenAsTaken) {
    const auto first = Open();
    const int port = first->GetLocalAddress().port;
    // Made by hand, since Open expects success and would report the refusal as a failure.
    auto second = std::make_shared<TPUDPClient>(engine_, &recorder_);
    EXPECT_FALSE(second->OpenFrom("127.0.0.1", port, "127.0.0.1", peer_.Port()));
    // Nor may the port be shared on the any-address.
    EXPECT_FALSE(second->OpenFrom("", port, "127.0.0.1", peer_.Port()));
}

TEST_F(UdpClientTest, RefusesWhatCannotBeSent) {
    const auto client = Open();
    EXPECT_FALSE(client->SendTo(0, AsBytes("x"), "127.0.0.1", 0));
    EXPECT_FALSE(client->SendTo(0, AsBytes("x"), "not an address", peer_.Port()));
    EXPECT_FALSE(client->SendToRemote(0, {}));
    // An IPv4 datagram carries at most 65507 bytes: 65535 less 20 for the IP header and 8 for the
    // UDP header. This is one byte more.
    EXPECT_FALSE(client->SendToRemote(0, std::vector<uint8_t>(65508)));
    client->Close();
    EXPECT_FALSE(client->SendToRemote(0, AsBytes("x")));
}

}  // namespace
}  // namespace velkor_test
