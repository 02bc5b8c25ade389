#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <random>
#include <thread>

#include <velkor/control.h>
#include <velkor/talk.h>

#include "IOCP/RtpReorderQueue.h"
#include "RTP/QzFrame.h"
#include "RTP/RTPUdpDec.h"
#include "support/DeviceTest.h"
#include "support/EncodedMedia.h"
#include "support/Names.h"
#include "support/RecordingPlayLibrary.h"
#include "support/device/TalkPeer.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct Delivery {
    VK_HANDLE talk;
    int32_t type;
    Buffer data;
    std::thread::id thread;
};

std::string AsString(const Buffer& bytes) { return {bytes.begin(), bytes.end()}; }

class TalkTest : public DeviceTest {
protected:
    TalkTest() { device.Answer("VideoTalkPeer.factory.instance"); }

    void SetUp() override {
        DeviceTest::SetUp();
        SetAudioFormat(VK_TALK_AUDIO_PCM, 8000, 16);
    }

    void SetAudioFormat(int32_t encoding, int32_t rate, int32_t bits) {
        auto format = Sized<TalkAudioFormat>();
        format.encodeType = encoding;
        format.sampleRate = rate;
        format.bitsPerSample = bits;
        format.packetPeriod = 20;
        ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_AUDIO_FORMAT, &format));
    }

    VK_HANDLE StartTalk(int32_t channel = 0) {
        auto param = Sized<StartTalkParam>();
        param.channel = channel;
        param.rtpPortBase = UdpEndpoint::FreePortPair();
        param.callback = OnTalk;
        param.user = this;
        param.waitMs = kWait;
        return VK_StartTalk(login, &param, 1);
    }

    // A talk that the peer has answered.
    VK_HANDLE AnsweredTalk() {
        VK_HANDLE talk = StartTalk();
        EXPECT_NE(talk, nullptr) << VK_GetLastError();
        peer.PushState("Answer");
        EXPECT_TRUE(WaitUntil([&] { return Of(VK_TALK_STATE).size() == 1; }));
        return talk;
    }

    static void OnTalk(VK_HANDLE talk, int32_t type, const uint8_t* data, uint32_t length, int32_t,
                       void* user) {
        auto& test = *static_cast<TalkTest*>(user);
        std::scoped_lock lock(test.mutex_);
        test.deliveries_.push_back({talk, type, Buffer(data, data + length), std::this_thread::get_id()});
    }

    std::vector<Delivery> DeliveriesOf(int32_t type) {
        std::scoped_lock lock(mutex_);
        std::vector<Delivery> found;
        std::ranges::copy_if(deliveries_, std::back_inserter(found),
                             [&](const Delivery& delivery) { return delivery.type == type; });
        return found;
    }

    std::vector<Buffer> Of(int32_t type) {
        std::scoped_lock lock(mutex_);
        std::vector<Buffer> data;
        for (const Delivery& delivery : deliveries_) {
            if (delivery.type == type) data.push_back(delivery.data);
        }
        return data;
    }

    VK_BOOL Send(VK_HANDLE talk, const std::string& audio) {
        auto param = Sized<TalkDataParam>();
        param.data = reinterpret_cast<const uint8_t*>(audio.data());
        param.length = static_cast<uint32_t>(audio.size());
        return VK_SendTalkData(talk, &param);
    }

    RecordingPlayLibrary play;
    TalkPeer peer{device};
    std::mutex mutex_;  // guards deliveries_
    std::vector<Delivery> deliveries_;
};

TEST_F(TalkTest, InvitesWithItsPortsAndFormatsAndOpensMediaWhenAnswered) {
    auto video = Sized<TalkVideoFormat>();
    video.compression = 5;
    video.frequency = 90000;
    ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_VIDEO_FORMAT, &video));

    const VK_HANDLE talk = StartTalk(3);
    ASSERT_NE(talk, nullptr) << VK_GetLastError();
    EXPECT_THAT(device.Methods(), ElementsAre("VideoTalkPeer.factory.instance", "VideoTalkPeer.attachState",
                                              "VideoTalkPeer.invite"));
    const ReceivedRequest factory = device.Last("VideoTalkPeer.factory.instance");
    EXPECT_EQ(JsonText(factory.params), JsonText(R"({"Channel": "3"})"));
    const ReceivedRequest attach = device.Last("VideoTalkPeer.attachState");
    EXPECT_NE(attach.object, 0u);
    EXPECT_EQ(attach.params["object"].asUInt(), attach.object);
    EXPECT_NE(attach.params["proc"].asUInt(), 0u);
    EXPECT_EQ(attach.params["proc"].asUInt(), attach.id);

    const ReceivedRequest invite = peer.Invitation();
    EXPECT_EQ(invite.object, attach.object);
    const int port = peer.LibraryAudioPort();
    EXPECT_EQ(JsonText(invite.params), JsonText(R"({"Number": "3", "Talkback": {
        "Pack": "RTP", "Protocol": "UDP", "Type": "Talk", "MediaAddr": "127.0.0.1",
        "Audio": {"AudioPort": )" + std::to_string(port) +
                                                R"(, "Format": [
            {"Compression": "PCM", "Frequency": 8000, "Depth": 16, "PacketPeriod": 20}]},
        "Video": {"VideoPort": )" + std::to_string(port + 1) +
                                                R"(, "Format": [
            {"Compression": "H.264", "Frequency": 90000}]}}})"));

    EXPECT_EQ(ErrorOf(Send(talk, "early")), VK_ERROR_TALK_NOT_OPEN);
    peer.PushState("Ringing");
    ASSERT_TRUE(WaitUntil([&] { return Of(VK_TALK_STATE).size() == 1; }));
    EXPECT_EQ(ErrorOf(Send(talk, "early")), VK_ERROR_TALK_NOT_OPEN);

    peer.PushState("Answer");
    ASSERT_TRUE(WaitUntil([&] { return Of(VK_TALK_STATE).size() == 2; }));
    EXPECT_THAT(Of(VK_TALK_STATE), ElementsAre(Buffer{1, 0, 0, 0}, Buffer{1, 0, 0, 0}));
    EXPECT_TRUE(Send(talk, "hello"));
    EXPECT_TRUE(Send(talk, "again"));
    ASSERT_TRUE(peer.audio.WaitFor(2));

    const auto datagrams = peer.audio.Received();
    EXPECT_EQ(datagrams[0].fromPort, port);
    const auto header = [](const std::string& bytes) { return Buffer(bytes.begin(), bytes.begin() + 12); };
    const Buffer first = header(datagrams[0].bytes), second = header(datagrams[1].bytes);
    EXPECT_EQ(first[0], 0x80);
    EXPECT_EQ(first[1], 0xE1);  // marked, payload type 97
    EXPECT_EQ(static_cast<uint16_t>((second[2] << 8 | second[3]) - (first[2] << 8 | first[3])), 1);
    EXPECT_TRUE(std::equal(first.begin() + 8, first.end(), second.begin() + 8));  // one source
    EXPECT_EQ(datagrams[0].bytes.substr(12), "hello");
    EXPECT_EQ(datagrams[1].bytes.substr(12), "again");

    EXPECT_EQ(ErrorOf(Send(talk, "")), VK_ERROR_SEND);
    EXPECT_EQ(ErrorOf(Send(talk, std::string(65500, 'x'))), VK_ERROR_SEND);
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
}

TEST_F(TalkTest, AStatePushedBeforeTheAttachReplyArrives) {
    device.On("VideoTalkPeer.attachState", [this](const ReceivedRequest& attach) {
        const uint32_t proc = attach.params["proc"].asUInt();
        device.Push(CallbackPush("client.notifyTalkState", proc, R"({"state": {"State": "Ringing"}})"));
        return Reply::Success();
    });
    ASSERT_NE(StartTalk(), nullptr) << VK_GetLastError();
    EXPECT_TRUE(WaitUntil([&] { return Of(VK_TALK_STATE).size() == 1; }));
}

// A host whose talk callback acts on the talk at its first state, which the device pushes before it answers
// the attach, so that it comes while the start waits.
class ActingHost {
public:
    explicit ActingHost(SimulatedDevice& device) {
        device.On("VideoTalkPeer.attachState", [&device](const ReceivedRequest& attach) {
            const uint32_t proc = attach.params["proc"].asUInt();
            device.Push(CallbackPush("client.notifyTalkState", proc, R"({"state": {"State": "Ringing"}})"));
            return Reply::Success();
        });
    }

    // Without a reply of the device, it waits longer than patience.
    VK_HANDLE Start(VK_HANDLE login) {
        auto param = Sized<StartTalkParam>();
        param.rtpPortBase = UdpEndpoint::FreePortPair();
        param.callback = [](VK_HANDLE talk, int32_t type, const uint8_t*, uint32_t, int32_t, void* user) {
            auto& self = *static_cast<ActingHost*>(user);
            if (type == VK_TALK_STATE && !self.acted_.exchange(true)) self.act(talk);
        };
        param.user = this;
        param.waitMs = static_cast<int32_t>(std::chrono::milliseconds(2 * kPatience).count());
        return VK_StartTalk(login, &param, 1);
    }

    std::function<void(VK_HANDLE talk)> act;

private:
    std::atomic<bool> acted_ = false;
};

TEST_F(TalkTest, ATalkServesItsCallbacksWhileItStarts) {
    ActingHost host(device);
    std::atomic<int> sent = 1, stopped = 1;
    host.act = [&](VK_HANDLE talk) {
        sent = ErrorOf(Send(talk, "early"));
        stopped = VK_StopTalk(talk);
    };
    const VK_HANDLE talk = host.Start(login);
    ASSERT_NE(talk, nullptr) << VK_GetLastError();
    EXPECT_EQ(sent, VK_ERROR_TALK_NOT_OPEN);
    EXPECT_EQ(stopped, VK_OK);

    // The start has ended the talk that its callback stopped, once it had been invited.
    EXPECT_EQ(device.Count("VideoTalkPeer.hangup"), 1u);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    EXPECT_EQ(VK_StopTalk(talk), VK_ERROR_INVALID_HANDLE);
    EXPECT_NE(StartTalk(), nullptr) << VK_GetLastError();  // the local renderer was closed
}

TEST_F(TalkTest, ACallbackMayLogOutWhileItsTalkStarts) {
    ActingHost host(device);
    std::atomic<bool> loggedOut = false;
    host.act = [&](VK_HANDLE) {
        VK_Logout(login);
        loggedOut = true;
    };
    auto starting = std::async(std::launch::async, [&] { return ErrorOf(host.Start(login)); });
    ASSERT_TRUE(WaitUntil([&] { return loggedOut.load(); }));
    // Its attach could not be answered before the logout.
    EXPECT_EQ(starting.get(), VK_ERROR_TIMEOUT);
    // The destroy goes out without waiting for its answer, so it may still be on its way.
    EXPECT_TRUE(device.WaitFor("VideoTalkPeer.destroy"));
    EXPECT_EQ(device.Count("VideoTalkPeer.destroy"), 1u);
    EXPECT_TRUE(WaitUntil([&] { return device.Sessions().empty(); }));
    login = nullptr;
}

// The host feeds the talk's renderer from the first callback on, while the start opens the renderer, until
// the stop gives it back for the next talk.
TEST_F(TalkTest, TheTalkRendererIsFedFromTheFirstCallbackUntilTheStop) {
    ActingHost host(device);
    std::atomic<VK_HANDLE> fedTalk = nullptr;
    host.act = [&](VK_HANDLE talk) { fedTalk = talk; };
    std::atomic<bool> feeding = true;
    std::atomic<int> refused = 0;
    std::thread feeder([&] {
        uint8_t samples[] = {1, 2, 3};
        while (feeding) {
            if (fedTalk && !VK_AudioDecEx(fedTalk, samples, sizeof samples)) ++refused;
        }
    });
    const auto inputs = [&] {
        const auto calls = play.Calls();
        return std::ranges::count_if(calls,
                                     [](const std::string& call) { return call.starts_with("InputData"); });
    };

    const VK_HANDLE talk = host.Start(login);
    ASSERT_NE(talk, nullptr) << VK_GetLastError();
    EXPECT_TRUE(WaitUntil([&] { return inputs() > 10; }));
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
    const auto fed = inputs();
    EXPECT_NE(StartTalk(), nullptr) << VK_GetLastError();  // may be given the same renderer
    EXPECT_TRUE(WaitUntil([&] { return refused > 0; }));
    feeding = false;
    feeder.join();
    EXPECT_EQ(inputs(), fed);
}

TEST_F(TalkTest, AudioFromTheDeviceArrivesAsQzavFramesFromItsAddressAndSourceOnly) {
    const VK_HANDLE talk = AnsweredTalk();
    UdpEndpoint stranger(0, "127.0.0.2");
    const auto packet = [](uint16_t sequence, uint32_t ssrc, const std::string& samples) {
        return AsString(MakeRtpPacket({.sequence = sequence, .timestamp = sequence, .ssrc = ssrc},
                                      Buffer(samples.begin(), samples.end())));
    };
    stranger.SendTo(peer.LibraryAudioPort(), packet(1, 7, "forged"));
    peer.SendAudio(packet(1, 7, "first"));
    peer.SendAudio(packet(2, 8, "other source"));
    peer.SendAudio("\x90" + packet(2, 7, "extension bit").substr(1));
    peer.SendAudio(packet(2, 7, std::string(51'200 - 12, 'x')));  // longer than talk media may be
    peer.SendAudio(packet(2, 7, "second"));
    ASSERT_TRUE(WaitUntil([&] { return Of(VK_TALK_AUDIO_FRAME).size() == 2; }));

    const auto frames = Of(VK_TALK_AUDIO_FRAME);
    EXPECT_EQ(AsString(QzPayloadOf(frames[0])), "first");
    EXPECT_EQ(AsString(QzPayloadOf(frames[1])), "second");
    const auto header = VELKOR::ReadQzFrameHeader(frames[0]).value();
    EXPECT_EQ(header.type, VELKOR::QzFrameType::kAudio);
    EXPECT_EQ(header.encodeType, VELKOR::kQzAudioPcm16);
    EXPECT_EQ(header.sampleRateCode, VELKOR::kQzRate8000Hz);
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
}

TEST_F(TalkTest, AudioResumesSoonAfterTheDeviceJumpsAheadInItsNumbers) {
    const VK_HANDLE talk = AnsweredTalk();
    std::vector<std::string> sent;
    const auto send = [&](uint16_t sequence) {
        sent.push_back("sample " + std::to_string(sequence));
        peer.SendAudio(AsString(MakeRtpPacket({.sequence = sequence, .timestamp = sequence},
                                              Buffer(sent.back().begin(), sent.back().end()))));
    };
    for (uint16_t sequence = 1; sequence <= 3; ++sequence) send(sequence);
    // Far beyond the window of numbers, as after a long outage: only a run of such packets moves the queue.
    const size_t jump = NET_TOOL::RtpReorderQueue::kResyncRun + 2;
    for (uint16_t sequence = 30'000; sequence < 30'000 + jump; ++sequence) send(sequence);

    ASSERT_TRUE(WaitUntil([&] {
        const auto frames = Of(VK_TALK_AUDIO_FRAME);
        return !frames.empty() && AsString(QzPayloadOf(frames.back())) == sent.back();
    }));
    std::vector<std::string> heard;
    for (const Buffer& frame : Of(VK_TALK_AUDIO_FRAME)) heard.push_back(AsString(QzPayloadOf(frame)));
    EXPECT_THAT(heard, ElementsAre(sent[0], sent[1], sent[2], sent[sent.size() - 3], sent[sent.size() - 2],
                                   sent.back()));
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
}

// The push arrives on a network thread, which serves other devices too and so never waits for a name
// server. The device may send from any address of the name, of either family and in either order, and the
// talk's audio follows the one it sends from.
TEST_F(TalkTest, AMediaHostNameIsLookedUpAsideAndEachOfItsAddressesMaySend) {
    const auto packet = [](uint16_t sequence, const std::string& samples) {
        return AsString(MakeRtpPacket({.sequence = sequence, .timestamp = sequence, .ssrc = 7},
                                      Buffer(samples.begin(), samples.end())));
    };
    const struct {
        const char* sender;  // not the login's address, which may always send
        std::vector<std::string> order;
    } cases[] = {{"127.0.0.2", {"::1", "127.0.0.2"}},
                 {"127.0.0.2", {"127.0.0.2", "::1"}},
                 {"::1", {"127.0.0.2", "::1"}},
                 {"::1", {"::1", "127.0.0.2"}}};
    for (const auto& [sender, order] : cases) {
        SCOPED_TRACE(std::string("from ") + sender + ", " + order.front() + " first");
        TalkPeer elsewhere(device, sender);
        elsewhere.mediaAddress = "mediahost";
        NameAnswers names({{"mediahost", order}});
        const VK_HANDLE talk = StartTalk();
        ASSERT_NE(talk, nullptr) << VK_GetLastError();
        const size_t states = Of(VK_TALK_STATE).size(), frames = Of(VK_TALK_AUDIO_FRAME).size();
        elsewhere.PushState("Answer");
        ASSERT_TRUE(WaitUntil([&] { return Of(VK_TALK_STATE).size() == states + 1; }));
        ASSERT_TRUE(WaitUntil([&] { return Send(talk, "early"); }));
        ASSERT_EQ(names.Questions().size(), 1U);
        EXPECT_EQ(names.Questions()[0].name, "mediahost");
        EXPECT_NE(names.Questions()[0].thread, DeliveriesOf(VK_TALK_STATE).back().thread);

        elsewhere.SendAudio(packet(1, "first"));
        elsewhere.SendAudio(packet(2, "second"));
        ASSERT_TRUE(WaitUntil([&] { return Of(VK_TALK_AUDIO_FRAME).size() == frames + 2; }));
        EXPECT_EQ(AsString(QzPayloadOf(Of(VK_TALK_AUDIO_FRAME).back())), "second");
        EXPECT_TRUE(Send(talk, "hello"));
        EXPECT_TRUE(WaitUntil([&] {
            const auto received = elsewhere.audio.Received();
            return !received.empty() && received.back().bytes.substr(12) == "hello";
        }));
        EXPECT_EQ(VK_StopTalk(talk), VK_OK);
    }
}

TEST_F(TalkTest, VideoSurvivesReorderingDuplicatesLossAndASequenceWrap) {
    const Buffer stream = EncodeH264("640x480", 60, "-g 20");
    const std::vector<Buffer> packets = PacketizeH264(stream, 65476);

    // What the packets make in order, with each frame's kind.
    std::vector<std::pair<bool, Buffer>> reference;
    VELKOR::CRTPUdpDec decoder;
    for (const Buffer& packet : packets) {
        decoder.PutPacket(packet, [&](VELKOR::Bytes frame) {
            reference.emplace_back(VELKOR::ReadQzFrameHeader(frame)->type == VELKOR::QzFrameType::kKey,
                                   QzPayloadOf(frame));
        });
    }
    ASSERT_EQ(reference.size(), 60u);

    // Lose the first packet of frame 3, swap neighbours and repeat every seventh packet.
    size_t lost = 0;
    for (size_t frames = 0; frames < 3; ++lost) frames += (packets[lost][1] & 0x80) ? 1 : 0;
    std::vector<Buffer> sent;
    for (size_t i = 0; i < packets.size(); ++i) {
        if (i == lost) continue;
        sent.push_back(packets[i]);
        if (i % 7 == 0) sent.push_back(packets[i]);
    }
    const auto isZero = [](const Buffer& packet) { return packet[2] == 0 && packet[3] == 0; };
    for (size_t i = 1; i + 1 < sent.size(); i += 5) {
        if (!isZero(sent[i]) && !isZero(sent[i + 1])) std::swap(sent[i], sent[i + 1]);
    }
    // The number that follows 65535 arrives after its successor, and must still take its place.
    const auto zero = std::find_if(sent.begin(), sent.end(), isZero);
    ASSERT_NE(zero, sent.end());
    std::iter_swap(zero, std::find_if_not(zero, sent.end(), isZero));
    ASSERT_GT(packets.size(), 70u);  // the gap is given up, then the numbers wrap

    const VK_HANDLE talk = AnsweredTalk();
    for (const Buffer& packet : sent) peer.SendVideo(AsString(packet));
    const auto firstKeyAfterLoss =
        std::find_if(reference.begin() + 4, reference.end(), [](const auto& frame) { return frame.first; });
    const auto tail = static_cast<size_t>(reference.end() - firstKeyAfterLoss);
    ASSERT_TRUE(WaitUntil([&] {
        const auto frames = Of(VK_TALK_VIDEO_FRAME);
        return frames.size() >= 3 + tail && QzPayloadOf(frames.back()) == reference.back().second;
    }));

    const auto frames = Of(VK_TALK_VIDEO_FRAME);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(QzPayloadOf(frames[i]), reference[i].second) << i;
    for (size_t i = 0; i < tail; ++i) {
        EXPECT_EQ(QzPayloadOf(frames[frames.size() - tail + i]), (firstKeyAfterLoss + i)->second) << i;
    }
    Buffer decodable;
    for (auto frame = frames.end() - static_cast<ptrdiff_t>(tail); frame != frames.end(); ++frame) {
        const Buffer payload = QzPayloadOf(*frame);
        decodable.insert(decodable.end(), payload.begin(), payload.end());
    }
    const auto pictures = DecodeH264(stream);
    EXPECT_THAT(DecodeH264(decodable),
                testing::ElementsAreArray(pictures.end() - static_cast<ptrdiff_t>(tail), pictures.end()));
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
}

TEST_F(TalkTest, EveryTalkNumbersItsPacketsFromOneCounter) {
    ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_TALK_WITHOUT_AUDIO, nullptr));
    const VK_HANDLE first = AnsweredTalk();
    const VK_HANDLE second = StartTalk();
    ASSERT_NE(second, nullptr);
    peer.PushState("Answer");
    ASSERT_TRUE(WaitUntil([&] { return Of(VK_TALK_STATE).size() == 2; }));

    EXPECT_TRUE(Send(first, "1"));
    EXPECT_FALSE(Send(second, std::string(65496, 'x')));  // takes no number
    EXPECT_TRUE(Send(second, "2"));
    EXPECT_TRUE(Send(first, "3"));
    ASSERT_TRUE(peer.audio.WaitFor(3));
    std::vector<int> numbers;
    for (const auto& datagram : peer.audio.Received()) {
        numbers.push_back(static_cast<uint8_t>(datagram.bytes[2]) << 8 |
                          static_cast<uint8_t>(datagram.bytes[3]));
    }
    std::sort(numbers.begin(), numbers.end());  // two sockets need not keep their order on the way
    EXPECT_THAT(numbers, ElementsAre(numbers[0], numbers[0] + 1, numbers[0] + 2));
}

TEST_F(TalkTest, StoppingHangsUpAndLeavesNothingOnTheDevice) {
    const VK_HANDLE talk = AnsweredTalk();
    const uint32_t proc = peer.Proc();
    device.Forget();
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
    EXPECT_THAT(device.Methods(),
                ElementsAre("VideoTalkPeer.hangup", "VideoTalkPeer.detachState", "VideoTalkPeer.destroy"));
    EXPECT_EQ(device.Last("VideoTalkPeer.detachState").params["proc"].asUInt(), proc);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    EXPECT_EQ(VK_StopTalk(talk), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(Send(talk, "late")), VK_ERROR_INVALID_HANDLE);

    // The local audio renderer is free again for the next talk.
    EXPECT_NE(StartTalk(), nullptr) << VK_GetLastError();
}

TEST_F(TalkTest, LocalAudioServesOneTalkButTalksWithoutItAreMany) {
    const VK_HANDLE first = StartTalk();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ErrorOf(StartTalk()), VK_ERROR_OPEN_SOUND);
    ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_TALK_WITHOUT_AUDIO, nullptr));
    ASSERT_NE(StartTalk(), nullptr);
    ASSERT_NE(StartTalk(), nullptr);
    device.Forget();

    // The logout ends all three.
    EXPECT_EQ(VK_Logout(login), 0);
    EXPECT_EQ(device.Count("VideoTalkPeer.hangup"), 3u);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    EXPECT_EQ(VK_StopTalk(first), VK_ERROR_INVALID_HANDLE);
    login = nullptr;
}

TEST_F(TalkTest, RefusedTalksLeaveNothingBehind) {
    auto param = Sized<StartTalkParam>();
    EXPECT_EQ(ErrorOf(VK_StartTalk(login, &param, 0)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_StartTalk(login, nullptr, 1)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_StartTalk(nullptr, &param, 1)), VK_ERROR_INVALID_HANDLE);
    // A version too short to name the channel would call channel 0.
    param.dwSize = offsetof(StartTalkParam, channel);
    EXPECT_EQ(ErrorOf(VK_StartTalk(login, &param, 1)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count("VideoTalkPeer.factory.instance"), 0u);

    EXPECT_EQ(ErrorOf(VK_SetDeviceMode(login, VK_DEVICE_MODE_AUDIO_FORMAT, nullptr)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_SetDeviceMode(nullptr, VK_DEVICE_MODE_TALK_WITH_AUDIO, nullptr)),
              VK_ERROR_INVALID_HANDLE);
    SetAudioFormat(VK_TALK_AUDIO_G711A, 8000, 8);
    EXPECT_EQ(ErrorOf(StartTalk()), VK_ERROR_INVALID_TYPE);
    SetAudioFormat(VK_TALK_AUDIO_PCM, 8000, 16);

    device.Refuse("VideoTalkPeer.attachState");
    EXPECT_EQ(ErrorOf(StartTalk()), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(device.Count("VideoTalkPeer.detachState"), 0u);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
    device.Answer("VideoTalkPeer.attachState");

    device.Refuse("VideoTalkPeer.invite");
    EXPECT_EQ(ErrorOf(StartTalk()), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("VideoTalkPeer.detachState"), 1u);
    EXPECT_EQ(device.Count("VideoTalkPeer.hangup"), 0u);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    // The renderer was given back.
    device.Answer("VideoTalkPeer.invite");
    EXPECT_NE(StartTalk(), nullptr) << VK_GetLastError();
}

TEST_F(TalkTest, ADeviceWithoutVideoTalkIsRefused) {
    device.Restore("VideoTalkPeer.invite");
    LogInAgain();
    EXPECT_EQ(ErrorOf(StartTalk()), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(ErrorOf(VK_AudioBroadcastAddDev(login)), VK_ERROR_UNSUPPORTED);
}

// What the callback of a stopped talk must no longer see.
std::atomic<int> framesDelivered = 0;
std::atomic<bool> talkStopped = false;
std::atomic<bool> frameAfterStop = false;

TEST_F(TalkTest, StoppingDuringDeliveryEndsTheCallbacks) {
    framesDelivered = 0;
    talkStopped = false;
    frameAfterStop = false;
    auto param = Sized<StartTalkParam>();
    param.rtpPortBase = UdpEndpoint::FreePortPair();
    param.waitMs = kWait;
    param.callback = [](VK_HANDLE, int32_t type, const uint8_t*, uint32_t, int32_t, void*) {
        if (type == VK_TALK_STATE) return;
        ++framesDelivered;
        if (talkStopped) frameAfterStop = true;
    };
    ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_TALK_WITHOUT_AUDIO, nullptr));
    const VK_HANDLE talk = VK_StartTalk(login, &param, 1);
    ASSERT_NE(talk, nullptr);
    peer.PushState("Answer");

    std::atomic<bool> flooding = true;
    std::atomic<int> sent = 0;
    std::thread flood([&] {
        for (uint16_t sequence = 1; flooding;
             sequence = static_cast<uint16_t>(sequence % 65535 + 1), ++sent) {
            const Buffer samples(160, 0x55);
            peer.SendAudio(AsString(MakeRtpPacket({.sequence = sequence, .timestamp = sequence}, samples)));
            const Buffer slice{0x65, 0x88, 0x84, static_cast<uint8_t>(sequence)};
            peer.SendVideo(AsString(
                MakeRtpPacket({.payloadType = 96, .sequence = sequence, .timestamp = sequence}, slice)));
        }
    });
    EXPECT_TRUE(WaitUntil([] { return framesDelivered > 100; }));
    EXPECT_EQ(VK_StopTalk(talk), VK_OK);
    talkStopped = true;
    const int sentBefore = sent;
    EXPECT_TRUE(WaitUntil([&] { return sent > sentBefore + 200; }));  // at a closed socket
    flooding = false;
    flood.join();
    EXPECT_FALSE(frameAfterStop);
}

TEST_F(TalkTest, AFrameCallbackMayStopItsOwnTalk) {
    static std::atomic<int> stopResult = 1;
    stopResult = 1;
    auto param = Sized<StartTalkParam>();
    param.rtpPortBase = UdpEndpoint::FreePortPair();
    param.waitMs = kWait;
    param.callback = [](VK_HANDLE talk, int32_t type, const uint8_t*, uint32_t, int32_t, void*) {
        if (type == VK_TALK_AUDIO_FRAME) stopResult = VK_StopTalk(talk);
    };
    ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_TALK_WITHOUT_AUDIO, nullptr));
    const VK_HANDLE talk = VK_StartTalk(login, &param, 1);
    ASSERT_NE(talk, nullptr);
    peer.PushState("Answer");

    // Sent until the media is open; each packet is a whole frame.
    ASSERT_TRUE(WaitUntil([&] {
        peer.SendAudio(AsString(MakeRtpPacket({.sequence = 1, .timestamp = 1}, Buffer(8, 1))));
        return stopResult != 1;
    }));
    EXPECT_EQ(stopResult, VK_OK);
    EXPECT_TRUE(device.WaitFor("VideoTalkPeer.destroy"));
    EXPECT_EQ(VK_StopTalk(talk), VK_ERROR_INVALID_HANDLE);
}

TEST_F(TalkTest, BroadcastSendsTheMicrophoneToItsAddressWhileItHasMembers) {
    UdpEndpoint listener;
    auto settings = Sized<BroadcastParam>();
    std::strcpy(settings.address, "127.0.0.1");
    settings.port = listener.Port();
    ASSERT_TRUE(VK_SetDeviceMode(login, VK_DEVICE_MODE_BROADCAST, &settings));
    SetAudioFormat(VK_TALK_AUDIO_G711A, 8000, 8);  // any format will do here

    ASSERT_TRUE(VK_AudioBroadcastAddDev(login)) << VK_GetLastError();
    EXPECT_EQ(ErrorOf(VK_AudioBroadcastAddDev(login)), VK_ERROR_ALREADY_BROADCAST);
    const Json::Value talkback = peer.Invitation().params["Talkback"];
    EXPECT_EQ(talkback["Type"].asString(), "Broadcast");
    EXPECT_EQ(talkback["MediaAddr"].asString(), "127.0.0.1");
    EXPECT_EQ(talkback["Audio"]["AudioPort"].asInt(), listener.Port());
    EXPECT_EQ(talkback["Audio"]["Format"][0]["Compression"].asString(), "G.711A");

    ASSERT_TRUE(VK_StartRecord());
    EXPECT_TRUE(VK_StartRecord());
    ASSERT_TRUE(play.Capture("samples"));
    ASSERT_TRUE(listener.WaitFor(1));
    EXPECT_EQ(listener.Received()[0].bytes.substr(12), "samples");

    device.Forget();
    ASSERT_TRUE(VK_AudioBroadcastDelDev(login));
    EXPECT_THAT(device.Methods(),
                ElementsAre("VideoTalkPeer.detachState", "VideoTalkPeer.hangup", "VideoTalkPeer.destroy"));
    EXPECT_EQ(ErrorOf(VK_AudioBroadcastDelDev(login)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(VK_StopRecord(), 0);
}

TEST_F(TalkTest, AFailedBroadcastAddLeavesNoMember) {
    device.Refuse("VideoTalkPeer.invite");
    EXPECT_EQ(ErrorOf(VK_AudioBroadcastAddDev(login)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_AudioBroadcastDelDev(login)), VK_ERROR_INVALID_HANDLE);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(TalkTest, AudioDecTurnsEightBitSamplesInPlace) {
    SetAudioFormat(VK_TALK_AUDIO_PCM, 8000, 8);
    ASSERT_NE(StartTalk(), nullptr);  // reads the format, and opens the local renderer
    uint8_t samples[] = {0x00, 0xFF, 0x80};
    EXPECT_TRUE(VK_AudioDec(samples, sizeof samples));
    EXPECT_THAT(samples, ElementsAre(0x80, 0x7F, 0x00));
    EXPECT_EQ(ErrorOf(VK_AudioDec(samples, 0)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_AudioDecEx(reinterpret_cast<VK_HANDLE>(1), samples, 3)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(TalkTest, ControlRefusesCallsAndControlsTheRemoteTalk) {
    auto refusal = Sized<TalkRefuseParam>();
    refusal.channel = 2;
    ControlDeviceParam command{sizeof command, VK_CONTROL_REFUSE_CALL, &refusal};
    ASSERT_TRUE(VK_ControlDevice(login, &command, nullptr, kWait)) << VK_GetLastError();
    EXPECT_EQ(JsonText(device.Last("VideoTalkPeer.factory.instance").params),
              JsonText(R"({"Channel": "2"})"));
    EXPECT_TRUE(device.Last("VideoTalkPeer.refuse").body["params"].isNull());
    EXPECT_TRUE(device.Last("VideoTalkPeer.refuse").body.isMember("params"));

    auto control = Sized<TalkControlParam>();
    control.action = 1;
    command = {sizeof command, VK_CONTROL_REMOTE_TALK, &control};
    ASSERT_TRUE(VK_ControlDevice(login, &command, nullptr, kWait)) << VK_GetLastError();
    EXPECT_EQ(JsonText(device.Last("VideoTalkPeer.remoteTalkControl").params),
              JsonText(R"({"action": "Invite"})"));
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    device.Once("VideoTalkPeer.factory.instance", Reply::Result(0));
    EXPECT_EQ(ErrorOf(VK_ControlDevice(login, &command, nullptr, kWait)), VK_ERROR_FAILED);
}

}  // namespace
}  // namespace velkor_test
