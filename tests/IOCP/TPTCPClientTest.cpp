/*
 * Drives the TCP client over loopback against peers that the test itself reads, writes, closes,
 * resets or leaves silent. In the fixture, clients share an engine with two workers, and most
 * report to one recording listener. Data arrives on a worker thread, so the tests wait for the
 * record to show an event instead of looking at it once. A connect comes before the matching
 * Accept, and a packet too large for the socket buffers keeps a send under way for as long as the
 * peer does not read. The last test has an engine with a single worker, to see how two sockets
 * share it.
 */
#include "IOCP/TPTCPClient.h"

#include <signal.h>

#include <chrono>
#include <future>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include "IOCP/RecordingListener.h"
#include "platform/Clock.h"
#include "platform/CompletionPort.h"
#include "support/LoopbackPeer.h"
#include "support/Names.h"

namespace velkor_test {
namespace {

using NET_TOOL::SendResult;
using NET_TOOL::TPNetworkManager;
using NET_TOOL::TPTCPClient;
using std::chrono::steady_clock;
using testing::ElementsAre;
using testing::IsEmpty;
using VELKOR::AsBytes;

// More than the socket buffers of both ends hold, so that its send stays outstanding while nobody reads.
const std::string kLargePacket(8 << 20, 'L');

// Keeps the engine, the listener and the clients made by a test. A test that needs a record of its
// own passes another listener to MakeClient.
class TcpClientTest : public testing::Test {
protected:
    void SetUp() override {
        // As the library does at its start, so that a connection does not take the tick of an earlier test.
        NET_TOOL::UpdateCachedTickCount();
        ASSERT_TRUE(engine_.Start(2));
    }
    void TearDown() override {
        // Closing is repeated here for clients that a test has closed already, so Close must bear
        // being called twice.
        for (const auto& client : clients_) client->Close();
    }

    // The polled steps go by the cached tick, which the library's clock refreshes; here the test does.
    static bool Step(TPTCPClient& client) {
        NET_TOOL::UpdateCachedTickCount();
        return client.Heartbeat();
    }
    static bool ConnectStep(TPTCPClient& client, std::string_view host, int port) {
        NET_TOOL::UpdateCachedTickCount();
        return client.ConnectStep(host, port);
    }

    // The client is also kept in clients_, so TearDown closes it even when a failed assertion
    // leaves the test early.
    std::shared_ptr<TPTCPClient> MakeClient(RecordingListener& listener) {
        return clients_.emplace_back(std::make_shared<TPTCPClient>(engine_, &listener));
    }

    // A connected client and its peer.
    std::pair<std::shared_ptr<TPTCPClient>, Peer> Connected(const Listener& listener) {
        auto client = MakeClient(recorder_);
        // A fatal assertion cannot stand in a function that returns a value, hence EXPECT. The
        // system completes a loopback connect into the listener's backlog, so connecting and
        // accepting can follow each other on one thread.
        EXPECT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
        return {client, listener.Accept()};
    }

    // Members are destroyed from the last to the first: the clients go before the engine they run
    // on, and the engine before the listener that its workers call.
    RecordingListener recorder_{true};
    TPNetworkManager engine_;
    std::vector<std::shared_ptr<TPTCPClient>> clients_;
};

// Its tests run once over IPv4 and once over IPv6, with the loopback address as the parameter.
class TcpClientFamilyTest : public TcpClientTest, public testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Loopback, TcpClientFamilyTest, testing::Values("127.0.0.1", "::1"));

TEST_P(TcpClientFamilyTest, CarriesBytesBothWaysAndNamesBothEnds) {
    const Listener listener(GetParam());
    auto [client, peer] = Connected(listener);
    ASSERT_TRUE(peer.IsOpen());

    EXPECT_EQ(client->Send(0, AsBytes("hello")), SendResult::kOk);
    EXPECT_EQ(peer.Read(5), "hello");
    peer.Write("world");
    EXPECT_TRUE(recorder_.AwaitData("world"));
    EXPECT_EQ(client->GetPeerIp(), GetParam());
    EXPECT_EQ(client->GetLocalIp(), GetParam());
}

TEST_P(TcpClientFamilyTest, ConnectsFromTheLocalPortItIsGiven) {
    const Listener listener(GetParam());
    auto client = MakeClient(recorder_);
    const int local = FreePort(GetParam());
    ASSERT_TRUE(client->ConnectFrom(GetParam(), local, listener.Host(), listener.Port()));
    // Both ends have to agree: the peer sees the given port as the remote one, and the client
    // reports it as its own.
    EXPECT_EQ(listener.Accept().RemotePort(), local);
    EXPECT_EQ(client->GetLocalAddress().port, local);
}

TEST_F(TcpClientTest, ARefusedConnectFailsWithoutWaitingAndTheNextOneStartsAfresh) {
    const ClosedPort closed;
    auto client = MakeClient(recorder_);
    const auto start = steady_clock::now();
    EXPECT_FALSE(client->Connect("127.0.0.1", closed.Port(), kPatienceMs));
    // A refusal comes back at once, so a connect that ran into its time-out instead would break
    // this bound.
    EXPECT_LT(steady_clock::now() - start, kPatience / 2);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->Send(0, AsBytes("x")), SendResult::kNotConnected);

    const Listener listener;
    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer peer = listener.Accept();
    EXPECT_EQ(client->Send(0, AsBytes("x")), SendResult::kOk);
    EXPECT_EQ(peer.Read(1), "x");
    // A connect that fails is told by its return value alone; the listener hears nothing of it.
    EXPECT_EQ(recorder_.Get().disconnects, 0);
}

TEST_F(TcpClientTest, AnUnansweredConnectEndsAtItsTimeOut) {
    Listener unanswering("127.0.0.1", 0);
    // Once the backlog is full, Linux leaves further connection requests unanswered, so the
    // connect meets neither an acceptance nor a refusal.
    unanswering.Fill();
    auto client = MakeClient(recorder_);
    constexpr auto kTimeout = std::chrono::milliseconds(300);

    const auto start = steady_clock::now();
    EXPECT_FALSE(client->Connect(unanswering.Host(), unanswering.Port(), static_cast<int>(kTimeout.count())));
    const auto waited = steady_clock::now() - start;
    EXPECT_GE(waited, kTimeout);
    EXPECT_LT(waited, kPatience / 2);

    const Listener listener;
    EXPECT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
}

TEST_F(TcpClientTest, CloseEndsAConnectUnderWayAndTheClientCanConnectAgain) {
    Listener unanswering("127.0.0.1", 0);
    unanswering.Fill();
    auto client = MakeClient(recorder_);
    // Connect blocks its caller, so it runs on a thread of its own while this one closes the
    // client.
    auto connecting = std::async(std::launch::async, [&] {
        return client->Connect(unanswering.Host(), unanswering.Port(), kPatienceMs);
    });
    // Without this wait Close could run before the connect has begun, and there would be nothing
    // for it to end.
    ASSERT_TRUE(WaitUntil([&] { return HasUnansweredConnect(unanswering.Port()); }));

    client->Close();
    // Half the patience, so that a connect which Close did not wake, and which merely ran on to
    // its time-out, would not be ready yet.
    ASSERT_EQ(connecting.wait_for(kPatience / 2), std::future_status::ready);
    EXPECT_FALSE(connecting.get());

    const Listener listener;
    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer peer = listener.Accept();
    EXPECT_EQ(client->Send(0, AsBytes("again")), SendResult::kOk);
    EXPECT_EQ(peer.Read(5), "again");
}

// Every way of connecting, for a name whose other address refuses, in either order. The name is looked up
// afresh for each connection, and a device that comes back may have its addresses in another order.
TEST_F(TcpClientTest, ANameConnectsAtWhicheverOfItsAddressesAnswers) {
    const Listener listener;
    // One port number serves all addresses of a name, so the same number is held on the IPv6 side,
    // where a connect to it is refused.
    const ClosedPort refusing("::1", static_cast<uint16_t>(listener.Port()));
    ASSERT_TRUE(refusing.IsHeld());
    const std::vector<std::string> refusingFirst = {"::1", "127.0.0.1"}, refusingLast = {"127.0.0.1", "::1"};
    NameAnswers names({});
    // Takes the next connection and shows that it works. The peer is handed back because dropping
    // it would end the connection, and the polled client's peer is needed for the reset further
    // down.
    const auto expectConnected = [&](TPTCPClient& client) {
        Peer peer = listener.Accept();
        EXPECT_EQ(client.GetPeerIp(), "127.0.0.1");
        EXPECT_EQ(client.Send(0, AsBytes("x")), SendResult::kOk);
        EXPECT_EQ(peer.Read(1), "x");
        return peer;
    };

    for (const auto& order : {refusingFirst, refusingLast}) {
        SCOPED_TRACE(order.front() + " first");
        names.Answer({{"devicename", order}});
        auto blocking = MakeClient(recorder_);
        ASSERT_TRUE(blocking->Connect("devicename", listener.Port(), kPatienceMs));
        expectConnected(*blocking);

        auto polled = MakeClient(recorder_);
        // A step does not wait for the connection to be made, so it is called again until it
        // reports success.
        ASSERT_TRUE(WaitUntil([&] { return ConnectStep(*polled, "devicename", listener.Port()); }));
        Peer peer = expectConnected(*polled);

        names.Answer({{"devicename", order == refusingFirst ? refusingLast : refusingFirst}});
        polled->SetAutoReconnect(true);
        // The recorder serves both rounds, so the count is compared with its value before the
        // reset: from 0 to 1 in the first round and from 1 to 2 in the second.
        const int reconnects = recorder_.Get().reconnects;
        peer.Reset();
        ASSERT_TRUE(WaitUntil([&] {
            EXPECT_TRUE(Step(*polled));
            return recorder_.Get().reconnects == reconnects + 1;
        }));
        expectConnected(*polled);
    }
}

// One time-out for the whole connect: each address that does not answer has its share of what is left, so
// that a silent one leaves time for the next.
TEST_F(TcpClientTest, TheAddressesOfANameShareTheTimeOut) {
    Listener silent("::1", 0);
    silent.Fill();
    const auto port = static_cast<uint16_t>(silent.Port());
    // All three listeners need the same port number, because a connect takes one port for every
    // address of the name.
    Listener silentToo("127.0.0.2", 0, port);
    silentToo.Fill();
    const Listener listener("127.0.0.1", 16, port);
    ASSERT_TRUE(silentToo.IsListening() && listener.IsListening());
    const NameAnswers names({{"answering", {"::1", "127.0.0.1"}}, {"silent", {"::1", "127.0.0.2"}}});
    constexpr auto kTimeout = std::chrono::milliseconds(2000);
    const auto connect = [&](const char* name) {
        // The pointer returned by MakeClient may go at once: clients_ keeps the client, and with
        // it the connection that is accepted afterwards.
        return MakeClient(recorder_)->Connect(name, port, static_cast<int>(kTimeout.count()));
    };

    auto start = steady_clock::now();
    EXPECT_TRUE(connect("answering"));
    EXPECT_LT(steady_clock::now() - start, kTimeout);
    EXPECT_TRUE(listener.Accept().IsOpen());

    start = steady_clock::now();
    EXPECT_FALSE(connect("silent"));
    const auto waited = steady_clock::now() - start;
    // Both addresses are silent here. The lower bound shows that the whole time was used, and the
    // upper one that it was shared: 2000 ms for each address would come to 4000.
    EXPECT_GE(waited, kTimeout);
    EXPECT_LT(waited, 2 * kTimeout);

    // The polled connect shares the time of one attempt in the same way.
    auto polled = MakeClient(recorder_);
    start = steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return ConnectStep(*polled, "answering", port); }));
    // Were the silent ::1 given the whole attempt, the success could only come with a later one,
    // after the retry interval.
    EXPECT_LT(steady_clock::now() - start, std::chrono::milliseconds(TPTCPClient::kConnectStepRetryMs));
}

TEST_F(TcpClientTest, AConnectOnAnOpenClientFailsAndLeavesItsConnection) {
    const Listener listener;
    auto [client, peer] = Connected(listener);
    // With a second listener as the target, a connection that was replaced by mistake shows: the
    // words sent next would not reach the first peer.
    const Listener other;
    EXPECT_FALSE(client->Connect(other.Host(), other.Port(), kPatienceMs));
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(client->Send(0, AsBytes("still")), SendResult::kOk);
    EXPECT_EQ(peer.Read(5), "still");
}

TEST_F(TcpClientTest, APeerThatClosesOrResetsIsReportedOnceAfterItsLastData) {
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "closed");
        // Hides nothing of the fixture but takes its place as the listener, so that the count of
        // disconnects starts from zero in each round.
        RecordingListener recorder;
        const Listener listener;
        auto client = MakeClient(recorder);
        ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
        Peer peer = listener.Accept();

        peer.Write("last words");
        // A reset drops what the other end has yet to read, so those words must have been read first.
        if (reset) {
            ASSERT_TRUE(recorder.AwaitData("last words"));
        }
        reset ? peer.Reset() : peer.Close();

        ASSERT_TRUE(recorder.AwaitDisconnects(1));
        EXPECT_EQ(recorder.Get().dataAtDisconnect, "last words");
        EXPECT_FALSE(client->IsConnected());
        EXPECT_EQ(client->Send(0, AsBytes("x")), SendResult::kNotConnected);
        // Auto-reconnect was not switched on, so the heartbeat has nothing to do for a lost
        // connection; it returns true and must not report the loss a second time.
        EXPECT_TRUE(client->Heartbeat());
        EXPECT_EQ(recorder.Get().disconnects, 1);
        // The client lives on in clients_ while its recorder ends with this round, so it has to be
        // closed while the recorder still exists.
        client->Close();
    }
}

TEST_F(TcpClientTest, PriorityPacketsJumpTheWaitingOnesButNeverTheOneUnderWay) {
    const Listener listener;
    auto [client, peer] = Connected(listener);
    // Nobody reads yet, so this send stays under way and the four packets after it have to wait.
    ASSERT_EQ(client->Send(7, AsBytes(kLargePacket)), SendResult::kOk);
    for (const auto& [cookie, packet] :
         std::vector<std::pair<int, std::string>>{{8, "P1"},
                                                  {TPTCPClient::kPriorityCookie, "H1"},
                                                  {9, "P2"},
                                                  {TPTCPClient::kPriorityCookie, "H2"}}) {
        EXPECT_EQ(client->Send(cookie, AsBytes(packet)), SendResult::kOk);
    }

    EXPECT_EQ(peer.Read(kLargePacket.size()), kLargePacket);
    // A priority packet goes in front of everything that waits, earlier priority packets included.
    // The queue grows as P1, then H1 P1, then H1 P1 P2, then H2 H1 P1 P2.
    EXPECT_EQ(peer.Read(8), "H2H1P1P2");
    // Once each, when whole, and never for priority packets.
    ASSERT_TRUE(recorder_.Await([](const auto& record) { return record.sent.size() == 3; }));
    EXPECT_THAT(recorder_.Get().sent, ElementsAre(7, 8, 9));
}

TEST_F(TcpClientTest, AFullQueueRefusesOrdinaryPacketsButTakesPriorityOnes) {
    const Listener listener;
    auto [client, peer] = Connected(listener);
    ASSERT_TRUE(client->SetSendQueueLimit(2));
    ASSERT_EQ(client->Send(0, AsBytes(kLargePacket)), SendResult::kOk);

    // The limit counts waiting packets, and one more is taken while no more than the limit wait.
    const std::vector<std::pair<int, SendResult>> cases = {
        {0, SendResult::kOk},
        {0, SendResult::kOk},
        {0, SendResult::kOk},
        {0, SendResult::kQueueFull},
        {TPTCPClient::kPriorityCookie, SendResult::kOk},
    };
    // With a limit of 2, the first three ordinary packets find 0, 1 and 2 waiting and are taken;
    // the fourth finds 3 and is refused. The priority packet is taken although 3 wait.
    for (const auto& [cookie, expected] : cases) EXPECT_EQ(client->Send(cookie, AsBytes("p")), expected);
    // The queue is still full here, yet an empty packet is answered as a failure of its own, not
    // as a full queue.
    EXPECT_EQ(client->Send(0, {}), SendResult::kFailed);

    // Three ordinary packets and the priority one arrive behind the large one; the refused one
    // does not. They are all alike, so this says nothing about their order.
    EXPECT_EQ(peer.Read(kLargePacket.size() + 4), kLargePacket + "pppp");
}

TEST_F(TcpClientTest, AFailedSendEndsTheConnectionAndIsNeverReportedAsSent) {
    // A send into a reset connection must not raise the signal that would end the host.
    const auto previous = signal(SIGPIPE, SIG_DFL);
    const Listener listener;
    auto [client, peer] = Connected(listener);
    // With reception off after the next delivery, only the failing send can tell that the peer is gone.
    ASSERT_TRUE(client->EnableReceive(false));
    peer.Write("r");
    // Switching reception off still lets one delivery through. This one uses it up, and from then
    // on no read is waiting that could notice the reset.
    ASSERT_TRUE(recorder_.AwaitData("r"));

    ASSERT_EQ(client->Send(7, AsBytes(kLargePacket)), SendResult::kOk);
    ASSERT_EQ(client->Send(8, AsBytes("behind")), SendResult::kOk);
    peer.Reset();

    ASSERT_TRUE(recorder_.AwaitDisconnects(1));
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->Send(9, AsBytes("later")), SendResult::kNotConnected);
    // Neither the packet that was cut off halfway nor the one queued behind it may be reported as
    // sent.
    EXPECT_THAT(recorder_.Get().sent, IsEmpty());
    // The handling of a signal belongs to the whole process, so the earlier one is put back for
    // the tests that follow.
    signal(SIGPIPE, previous);
}

TEST_F(TcpClientTest, ReceptionSwitchedOffDeliversOneMoreAndResumesWhenSwitchedOn) {
    const Listener listener;
    auto [client, peer] = Connected(listener);
    ASSERT_TRUE(client->EnableReceive(false));
    peer.Write("a");
    ASSERT_TRUE(recorder_.AwaitData("a"));

    // Only a wait can show that nothing comes; a fault makes it fail, never the other way round.
    peer.Write("b");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The second byte has reached the socket by now but stays in the system's receive buffer,
    // unread.
    EXPECT_EQ(recorder_.Get().data, "a");

    ASSERT_TRUE(client->EnableReceive(true));
    ASSERT_TRUE(client->EnableReceive(true)) << "switching on twice is no fault";
    // Nothing was lost while reception was off: the waiting byte is delivered first, without the
    // peer having to send again.
    ASSERT_TRUE(recorder_.AwaitData("ab"));
    peer.Write("c");
    EXPECT_TRUE(recorder_.AwaitData("abc"));
    EXPECT_EQ(recorder_.Get().disconnects, 0);
}

TEST_F(TcpClientTest, AClosedClientConnectsAndSendsAgain) {
    const Listener listener;
    auto [client, first] = Connected(listener);
    ASSERT_EQ(client->Send(0, AsBytes("one")), SendResult::kOk);
    EXPECT_EQ(first.Read(3), "one");

    // What waits is dropped, unreported.
    ASSERT_EQ(client->Send(7, AsBytes(kLargePacket)), SendResult::kOk);
    ASSERT_EQ(client->Send(8, AsBytes("queued")), SendResult::kOk);
    client->Close();
    // A reset instead of an orderly end tells the peer that the stream was cut short, since the
    // large packet had not left in full.
    EXPECT_EQ(first.ReadEnd(), ECONNRESET);
    EXPECT_EQ(client->Send(0, AsBytes("lost")), SendResult::kNotConnected);

    ASSERT_TRUE(client->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer second = listener.Accept();
    EXPECT_EQ(client->Send(0, AsBytes("two")), SendResult::kOk);
    EXPECT_EQ(second.Read(3), "two");
    second.Write("back");
    EXPECT_TRUE(recorder_.AwaitData("back"));
    // The owner ended the first connection itself, so that end is not reported as a disconnect.
    EXPECT_EQ(recorder_.Get().disconnects, 0);
    // Cookie 0 belongs to the packets that were delivered; a 7 or an 8 would mean that a dropped
    // packet was reported as sent.
    EXPECT_THAT(recorder_.Get().sent, testing::Each(0));
}

TEST_F(TcpClientTest, TheHeartbeatBringsALostConnectionBackAndReportsTheNextLossAgain) {
    const Listener listener;
    auto [client, first] = Connected(listener);
    client->SetAutoReconnect(true);
    first.Reset();
    ASSERT_TRUE(recorder_.AwaitDisconnects(1));

    // The heartbeat returns true while the connection is still down as well, so its result does
    // not tell when the link is back; the listener's count does.
    ASSERT_TRUE(WaitUntil([&] {
        EXPECT_TRUE(Step(*client));
        return recorder_.Get().reconnects == 1;
    }));
    ASSERT_TRUE(client->IsConnected());
    Peer second = listener.Accept();
    EXPECT_EQ(client->Send(0, AsBytes("back")), SendResult::kOk);
    EXPECT_EQ(second.Read(4), "back");

    // Losses are reported once for each connection, not once for each client, so the count has to
    // go on to 2.
    second.Reset();
    EXPECT_TRUE(recorder_.AwaitDisconnects(2));
}

TEST_F(TcpClientTest, TheHeartbeatKeepsTheLinkAliveAndEndsItAfterASilence) {
    const Listener listener;
    auto [client, peer] = Connected(listener);
    // A packet is due every 10 seconds, and the link ends after 60 seconds without a word from the
    // peer. The ticks moved forward below are in milliseconds.
    ASSERT_TRUE(client->SetHeartbeatPacket(AsBytes("ka"), 10, 60));

    EXPECT_TRUE(Step(*client));        // sends at once
    EXPECT_TRUE(client->Heartbeat());  // too soon
    // For the steps, time passes only when the cached tick is refreshed.
    platform::AdvanceTickCount(10'001);
    // The cached tick still has its old value, so this beat is too soon as well and its packet is
    // dropped. After the refresh 10001 ms have passed, and the packet given with the call goes out
    // in place of the stored one.
    EXPECT_TRUE(client->Heartbeat(AsBytes("no")));
    NET_TOOL::UpdateCachedTickCount();
    EXPECT_TRUE(client->Heartbeat(AsBytes("KA")));
    // Four bytes account for exactly the two beats that were due; a packet sent too soon would
    // stand between them.
    EXPECT_EQ(peer.Read(4), "kaKA");

    platform::AdvanceTickCount(50'000);  // a minute since the peer was last heard
    // The clock is now 60001 ms on and the peer has never written, but the cached tick does not
    // know it yet, so this beat leaves the link alone. The step after it refreshes the tick and
    // ends the connection.
    EXPECT_TRUE(client->Heartbeat());
    EXPECT_EQ(recorder_.Get().disconnects, 0);
    EXPECT_TRUE(Step(*client));
    ASSERT_TRUE(recorder_.AwaitDisconnects(1));
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(peer.ReadEnd(), ECONNRESET);
}

TEST_F(TcpClientTest, CloseAfterSendingEndsInOrderOnceAllHasLeftAndResetsWhenItCannot) {
    const Listener listener;
    {
        auto [client, peer] = Connected(listener);
        ASSERT_EQ(client->Send(0, AsBytes(kLargePacket)), SendResult::kOk);
        // The call blocks until everything has left, which needs this thread to read at the same
        // time, so it runs on another one.
        auto closing = std::async(std::launch::async, [&] { return client->CloseAfterSending(kPatienceMs); });
        EXPECT_EQ(peer.Read(kLargePacket.size()), kLargePacket);
        // Zero stands for an orderly end of the stream, where a reset would give ECONNRESET.
        EXPECT_EQ(peer.ReadEnd(), 0);
        EXPECT_TRUE(closing.get());
    }
    auto [client, peer] = Connected(listener);
    ASSERT_EQ(client->Send(0, AsBytes(kLargePacket)), SendResult::kOk);
    // Nobody reads, so 8 MB cannot leave within 50 ms. The call gives up and returns false, and
    // the connection is closed all the same.
    EXPECT_FALSE(client->CloseAfterSending(50));
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(recorder_.Get().disconnects, 0);
}

// A client whose every read brings one byte.
class OneByteClient : public TPTCPClient {
public:
    using TPTCPClient::TPTCPClient;

protected:
    // At one byte a read, a backlog of 4096 bytes takes 4096 deliveries, far more than one stay on
    // the worker allows.
    size_t GetReceiveBufferSize() const override { return 1; }
};

TEST(TcpClientWorkers, ABusySocketLetsTheOthersHaveTheirTurn) {
    RecordingListener busy, quiet;
    std::latch entered(1), released(1);
    // Only the first delivery stops here: it tells the test that the worker is inside, then holds
    // the worker until it is released. The exchange clears the flag, so later deliveries return at
    // once.
    busy.onData = [&, first = true](VELKOR::Bytes) mutable {
        if (!std::exchange(first, false)) return;
        entered.count_down();
        released.wait();
    };
    // Stays at -1 if the quiet socket never gets a delivery, which the lower bound at the end then
    // catches.
    int busyDeliveriesBeforeQuiet = -1;
    quiet.onData = [&](VELKOR::Bytes) { busyDeliveriesBeforeQuiet = busy.Get().deliveries; };

    TPNetworkManager engine;
    // With a single worker, the two sockets have to compete for the same thread.
    ASSERT_TRUE(engine.Start(1));
    const Listener listener;
    const auto busyClient = std::make_shared<OneByteClient>(engine, &busy);
    ASSERT_TRUE(busyClient->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer busyPeer = listener.Accept();
    const auto quietClient = std::make_shared<TPTCPClient>(engine, &quiet);
    ASSERT_TRUE(quietClient->Connect(listener.Host(), listener.Port(), kPatienceMs));
    const Peer quietPeer = listener.Accept();

    // The only worker is held inside the busy socket's first delivery while both sockets fill.
    busyPeer.Write("b");
    // Were the backlog written earlier, the worker could read it before the quiet socket has
    // anything to offer, and there would be no contest to watch.
    entered.wait();
    const std::string backlog(4096, 'b');
    busyPeer.Write(backlog);
    ASSERT_TRUE(busyPeer.AwaitAcknowledged());
    quietPeer.Write("q");
    // Acknowledged bytes have reached the receiving socket, so both sockets have data waiting when
    // the worker is let go.
    ASSERT_TRUE(quietPeer.AwaitAcknowledged());
    released.count_down();

    ASSERT_TRUE(quiet.AwaitData("q"));
    EXPECT_TRUE(busy.AwaitData("b" + backlog));
    // The quiet socket's turn comes after the busy one's first stay on the worker, or at worst its second.
    EXPECT_GE(busyDeliveriesBeforeQuiet, 1);
    // Without a limit on the reads of one wake-up, the busy socket could go through all of its
    // 4097 bytes before the quiet one is served.
    EXPECT_LE(busyDeliveriesBeforeQuiet, 2 * platform::CompletionPort::kMaxReadsPerWakeUp);
    busyClient->Close();
    quietClient->Close();
}

}  // namespace
}  // namespace velkor_test
