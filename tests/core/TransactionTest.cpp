// Requests and their replies on the real road: a host's transmit, the link, the simulated device and back.
#include "core/Transaction.h"

#include <thread>

#include "core/Net/TcpSocket.h"
#include "core/Request.h"
#include "core/Transmit.h"
#include "exports/Export.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::Field;
using testing::SizeIs;

constexpr const char* kEcho = "demo.echo";

// Answers with the request's params and binary tail.
Reply Echo(const ReceivedRequest& request) {
    return Reply::Success(request.params).WithBinary(request.binary);
}

std::string Request(const Json::Value& params) {
    Json::Value request;
    request["method"] = kEcho;
    request["params"] = params;
    return ToJsonText(request);
}

class TransactionTest : public DeviceTest {};

TEST_F(TransactionTest, EightThreadsGetTheirOwnRepliesInManyChunks) {
    device.On(kEcho,
              [](const ReceivedRequest& request) { return Echo(request).InChunksOf(7).InWritesOf(61); });
    constexpr int kThreads = 8;
    constexpr int kCalls = 12;
    std::vector<std::string> failures[kThreads];
    {
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                for (int call = 0; call < kCalls; ++call) {
                    Json::Value params;
                    params["thread"] = thread;
                    params["call"] = call;
                    const std::string binary(static_cast<size_t>(call * 13), static_cast<char>('a' + thread));
                    Transmit transmit(Request(params), binary);
                    const int error = transmit(login);
                    const auto reply = TryParseJsonText(transmit.ReplyJson());
                    if (error != VK_OK || !reply || !SameJson((*reply)["params"], params) ||
                        transmit.ReplyBinary() != binary) {
                        failures[thread].push_back(ToJsonText(params) + " -> " + transmit.ReplyJson());
                    }
                }
            });
        }
    }
    for (const auto& failed : failures) EXPECT_THAT(failed, testing::IsEmpty());
}

TEST_F(TransactionTest, ReassemblesRepliesWhosePacketsInterleave) {
    device.On(kEcho, Reply::Silence());
    std::string replies[2];
    {
        std::jthread threads[2];
        for (int thread = 0; thread < 2; ++thread) {
            threads[thread] = std::jthread([&, thread] {
                Transmit transmit(Request(thread));
                if (transmit(login) == VK_OK) replies[thread] = transmit.ReplyJson() + transmit.ReplyBinary();
            });
        }
        ASSERT_TRUE(device.WaitFor(kEcho, 2));
        std::vector<WirePacket> packets[2];
        for (const ReceivedRequest& request : device.Requests(kEcho)) {
            const std::string text = "reply to " + ToJsonText(request.params);
            packets[request.params.asInt()] =
                CutIntoPackets({R"({"result": true})", text}, request.session, request.id, 5);
        }
        std::vector<WirePacket> interleaved;
        for (size_t index = 0; index < std::max(packets[0].size(), packets[1].size()); ++index) {
            for (const auto& reply : packets) {
                if (index < reply.size()) interleaved.push_back(reply[index]);
            }
        }
        device.SendRaw(ToBytes(interleaved));
    }
    EXPECT_EQ(replies[0], R"({"result": true}reply to 0)");
    EXPECT_EQ(replies[1], R"({"result": true}reply to 1)");
}

TEST_F(TransactionTest, CutsAMessageIntoChunksOfAtMost32KiB) {
    device.On(kEcho, Reply::Success());
    for (const size_t binarySize : {size_t{0}, size_t{32'700}, size_t{70'000}}) {
        SCOPED_TRACE(binarySize);
        Transmit transmit(Request(Json::nullValue), std::string(binarySize, 'b'));
        ASSERT_EQ(transmit(login), VK_OK);

        const ReceivedRequest request = device.Requests(kEcho).back();
        const size_t json = request.text.size();
        const size_t total = json + binarySize;
        ASSERT_EQ(request.binary.size(), binarySize);
        ASSERT_THAT(request.packets, SizeIs((total + 32767) / 32768));
        for (size_t index = 0; index < request.packets.size(); ++index) {
            const PacketHeader& header = request.packets[index];
            EXPECT_EQ(header.chunkIndex, index);
            EXPECT_EQ(header.chunkLength, std::min<size_t>(32768, total - index * 32768));
            EXPECT_EQ(header.jsonLength, json);
            EXPECT_EQ(header.binaryLength, binarySize);
        }
    }
}

// A message that the link takes only in part is not sent, whatever it took: its reply would never come.
TEST_F(TransactionTest, AMessageOfWhichOnePacketIsRefusedFailsToSend) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    auto& link = held->Link();
    // With the device not reading, the link's queue fills up behind what the sockets hold.
    device.StopReading();
    ASSERT_TRUE(link.SetSendQueueLimit(1));
    const std::string tail(16 << 20, 'b');  // more than the sockets of both ends hold
    EXPECT_EQ(Transmit(Request(Json::nullValue), tail)(login, kShortWait), VK_ERROR_SEND);

    ASSERT_TRUE(link.SetSendQueueLimit(NET_TOOL::TPObject::kDefaultSendQueueLimit));
    device.StopReading(false);
    device.On(kEcho, Echo);
    Transmit next(Request(R"({"n": 1})"_json));
    ASSERT_EQ(next(login), VK_OK);
    EXPECT_EQ(TryParseJsonText(next.ReplyJson()).value()["params"], R"({"n": 1})"_json);
}

TEST_F(TransactionTest, TimesOutAndDropsTheLateReply) {
    device.Once(kEcho, Reply::Success(R"({"n": 1})").Held());
    Transmit late(Request(Json::nullValue));
    EXPECT_EQ(late(login, kShortWait), VK_ERROR_TIMEOUT);
    device.ReleaseHeld();

    device.Once(kEcho, Reply::Success(R"({"n": 2})"));
    Transmit next(Request(Json::nullValue));
    ASSERT_EQ(next(login), VK_OK);
    EXPECT_EQ(TryParseJsonText(next.ReplyJson()).value()["params"], R"({"n": 2})"_json);
}

// The header is the device's word; what it cannot back up fails the request or is dropped, and the
// link goes on.
TEST_F(TransactionTest, RefusesRepliesWhoseHeaderLies) {
    using Tamper = std::function<void(std::vector<WirePacket>&)>;
    const auto first = [](auto change) -> Tamper {
        return [change](std::vector<WirePacket>& packets) { change(packets.front().header); };
    };
    const struct {
        const char* what;
        Tamper tamper;
        int error;
    } cases[] = {
        {"header length beyond the frame", first([](PacketHeader& h) { h.headerLength = 1000; }),
         VK_ERROR_TIMEOUT},
        {"header length below its own size", first([](PacketHeader& h) { h.headerLength = 8; }),
         VK_ERROR_TIMEOUT},
        {"totals that wrap in 32 bits", first([](PacketHeader& h) {
             h.binaryLength = h.chunkLength + 0x10;
             h.jsonLength = 0xFFFFFFF0;
         }),
         VK_ERROR_BAD_REPLY},
        {"a chunk longer than the totals", first([](PacketHeader& h) { h.jsonLength = h.chunkLength - 1; }),
         VK_ERROR_BAD_REPLY},
        {"a gigabyte announced, a few bytes sent",
         [](std::vector<WirePacket>& packets) {
             for (auto& packet : packets) packet.header.binaryLength = 1 << 30;
         },
         VK_ERROR_TIMEOUT},
        {"totals that change between chunks", first([](PacketHeader& h) { h.binaryLength = 1 << 30; }),
         VK_ERROR_BAD_REPLY},
        {"a frame too large to be one", first([](PacketHeader& h) { h.chunkLength = 60'000; }),
         VK_ERROR_TIMEOUT},
        {"a chunk left out", [](std::vector<WirePacket>& packets) { packets.erase(packets.begin() + 1); },
         VK_ERROR_BAD_REPLY},
        {"chunks swapped", [](std::vector<WirePacket>& packets) { std::swap(packets[0], packets[1]); },
         VK_ERROR_BAD_REPLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.Once(kEcho,
                    Reply::Success(R"({"text": "three chunks of this"})").InChunksOf(20).Tampered(c.tamper));
        Transmit lying(Request(Json::nullValue));
        EXPECT_EQ(lying(login, c.error == VK_ERROR_TIMEOUT ? 200 : kWait), c.error);

        device.Once(kEcho, Reply::Success(R"({"n": 2})"));
        Transmit honest(Request(Json::nullValue));
        ASSERT_EQ(honest(login), VK_OK);
        EXPECT_EQ(TryParseJsonText(honest.ReplyJson()).value()["params"], R"({"n": 2})"_json);
    }
}

TEST_F(TransactionTest, SkipsFramesWithoutTheMagicAndLegacyAnswers) {
    device.On(kEcho, [](const ReceivedRequest& request) {
        return Reply::Success(R"({"n": 3})").Tampered([id = request.id](std::vector<WirePacket>& packets) {
            WirePacket stray = packets.front();
            stray.header.magic = 0x50495A52;
            packets.insert(packets.begin(), stray);
            // A legacy answer is a bare 32-byte packet, known by its first byte.
            packets.insert(packets.begin(),
                           WirePacket{{.headerLength = 0xB0, .magic = 0, .requestId = id}, ""});
        });
    });
    Transmit transmit(Request(Json::nullValue));
    ASSERT_EQ(transmit(login), VK_OK);
    EXPECT_EQ(TryParseJsonText(transmit.ReplyJson()).value()["params"], R"({"n": 3})"_json);
}

TEST_F(TransactionTest, CopiesTheWholeReplyOrItsTail) {
    device.On(kEcho, Reply::Success(R"({"n": 1})").WithBinary("tail").InChunksOf(10));
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);

    VELKOR::JsonReqRes whole(kEcho);
    std::vector<uint8_t> reply;
    ASSERT_EQ(VELKOR::SendRequestSyncCopyReply(*held, whole, reply, kWait), VK_OK);
    const std::string text(reply.begin(), reply.end());
    EXPECT_TRUE(text.ends_with("}tail")) << text;

    VELKOR::JsonReqRes tailOnly(kEcho);
    ASSERT_EQ(VELKOR::SendRequestSyncCopyBinary(*held, tailOnly, reply, kWait), VK_OK);
    EXPECT_EQ(std::string(reply.begin(), reply.end()), "tail");
    EXPECT_EQ(tailOnly.GetResult().Value(), R"({"n": 1})"_json);
}

// Polls all through the reconnection, so that a request would slip in before the new login if it could.
TEST_F(TransactionTest, NoRequestGoesOutOnAReturningLinkBeforeItsLogin) {
    device.ResetConnections();
    ASSERT_TRUE(WaitUntil(
        [&] { return Transmit(Request(Json::nullValue))(login, kShortWait) == VK_ERROR_BAD_REPLY; }));
    const auto sessions = device.Sessions();
    ASSERT_EQ(sessions.size(), 1U);
    for (const ReceivedRequest& request : device.Requests(kEcho)) {
        EXPECT_EQ(request.connection, sessions.begin()->first);
        EXPECT_EQ(request.session, sessions.begin()->second);
    }
}

TEST_F(TransactionTest, FailsToSendOnALostLink) {
    device.RefuseConnections();
    device.ResetConnections();
    EXPECT_TRUE(
        WaitUntil([&] { return Transmit(Request(Json::nullValue))(login, kShortWait) == VK_ERROR_SEND; }));
}

}  // namespace
}  // namespace velkor_test
