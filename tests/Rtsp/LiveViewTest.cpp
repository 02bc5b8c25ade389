#include <atomic>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <velkor/live.h>

#include "Rtsp/RealPlayFunMdl.h"
#include "exports/Export.h"
#include "foundation/Log.h"
#include "foundation/Names.h"
#include "support/DeviceTest.h"
#include "support/EncodedMedia.h"
#include "support/Names.h"
#include "support/RecordingPlayLibrary.h"
#include "support/device/RtspServer.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::Not;
using testing::StartsWith;

// Packets of many lengths, each telling its place by its sequence number.
std::vector<Buffer> NumberedPackets(int count, size_t longest = 1400) {
    std::vector<Buffer> packets;
    for (int i = 0; i < count; ++i) {
        const Buffer payload((static_cast<size_t>(i) * 389) % (longest - 12), static_cast<uint8_t>(i));
        packets.push_back(MakeRtpPacket(
            {.payloadType = 96, .sequence = static_cast<uint16_t>(i + 1), .timestamp = 0}, payload));
    }
    return packets;
}

std::string TempPath(const std::string& name) {
    return testing::TempDir() + name + "-" + std::to_string(::getpid());
}

Buffer ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What the host's data callback has seen of one play.
struct Received {
    static void OnData(VK_HANDLE play, const uint8_t* data, uint32_t length, int32_t type, void* user) {
        auto& self = *static_cast<Received*>(user);
        std::scoped_lock lock(self.mutex);
        if (self.afterStop) ++self.late;
        if (type != 0 || (self.play && play != self.play)) ++self.strangers;
        self.packets.emplace_back(data, data + length);
    }

    size_t Count() {
        std::scoped_lock lock(mutex);
        return packets.size();
    }
    std::vector<Buffer> Packets() {
        std::scoped_lock lock(mutex);
        return packets;
    }
    [[nodiscard]] bool WaitFor(size_t count) {
        return WaitUntil([&] { return Count() >= count; });
    }

    std::mutex mutex;
    std::vector<Buffer> packets;
    VK_HANDLE play = nullptr;
    bool afterStop = false;
    int late = 0;
    int strangers = 0;
};

class LiveViewTest : public DeviceTest {
protected:
    // The window of a play that renders; the headless play library does not look at it.
    static inline void* const kWindow = reinterpret_cast<void*>(0x5151);

    VK_HANDLE Play(const std::string& url, Received& into, void* window = nullptr) {
        auto holder = std::make_unique<RealPlayUrl>();
        holder->dwSize = sizeof(RealPlayUrl);
        std::snprintf(holder->url, sizeof holder->url, "%s", url.c_str());
        RealPlayParam param{.dwSize = sizeof param,
                            .url = holder.get(),
                            .callback = Received::OnData,
                            .user = &into,
                            .window = window,
                            .reserved1 = 0,
                            .reserved2 = 0};
        urls_.push_back(std::move(holder));
        VK_HANDLE play = VK_RealPlay(login, &param, 0);
        std::scoped_lock lock(into.mutex);
        into.play = play;
        return play;
    }

    void TearDown() override {
        DeviceTest::TearDown();
        if (rtsp) {
            EXPECT_THAT(rtsp->Violations(), testing::IsEmpty());
        }
    }

    std::optional<RtspServer> rtsp{std::in_place};
    Received received;

private:
    std::vector<std::unique_ptr<RealPlayUrl>> urls_;
};

TEST_F(LiveViewTest, EveryPacketArrivesOnceAndInOrderHoweverTheStreamIsSplit) {
    for (const size_t writeSize : {size_t{0}, size_t{1}, size_t{5}, size_t{997}}) {
        rtsp.emplace(RtspServerOptions{.writeSize = writeSize});
        const std::vector<Buffer> packets =
            NumberedPackets(writeSize == 1 ? 12 : 80, writeSize == 1 ? 200 : 1400);
        rtsp->SetMedia(packets, 0);
        Received into;
        const VK_HANDLE play = Play(rtsp->Url(), into);
        ASSERT_EQ(ErrorOf(play), VK_OK);
        ASSERT_TRUE(into.WaitFor(packets.size())) << writeSize;
        EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
        EXPECT_THAT(into.Packets(), ElementsAreArray(packets)) << writeSize;
        EXPECT_EQ(into.strangers, 0);

        EXPECT_THAT(rtsp->Methods(), ElementsAre("OPTIONS", "DESCRIBE", "SETUP", "PLAY", "TEARDOWN"));
        EXPECT_EQ(rtsp->Last("SETUP").url, rtsp->Url() + "/trackID=0");
        EXPECT_EQ(rtsp->Last("SETUP").Header("transport"), "RTP/AVP/TCP;unicast;interleaved=0-1");
        EXPECT_EQ(rtsp->Last("PLAY").Header("range"), "npt=0.000000-");
        EXPECT_EQ(rtsp->Last("TEARDOWN").Header("session"), RtspServer::kSessionId);
        EXPECT_THAT(rtsp->Violations(), testing::IsEmpty());
    }
}

TEST_F(LiveViewTest, SetsUpEachMediaOnItsOwnChannelsAndPassesRtcpToo) {
    rtsp.emplace(
        RtspServerOptions{.sdp = "v=0\r\ns=Two\r\nt=0 0\r\nm=video 0 RTP/AVP 96\r\na=control:trackID=0\r\n"
                                 "m=audio 0 RTP/AVP 8\r\na=control:trackID=1\r\n"
                                 "m=text 0 RTP/AVP 98\r\na=control:trackID=2\r\n"});
    rtsp->SetMedia(NumberedPackets(2), 3);
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(received.WaitFor(2));
    EXPECT_THAT(rtsp->Methods(), ElementsAre("OPTIONS", "DESCRIBE", "SETUP", "SETUP", "PLAY"));
    EXPECT_EQ(rtsp->Last("SETUP").Header("transport"), "RTP/AVP/TCP;unicast;interleaved=2-3");
    EXPECT_EQ(rtsp->Last("SETUP").url, rtsp->Url() + "/trackID=1");
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
}

TEST_F(LiveViewTest, TextThatIsNeitherAReplyNorMediaNeverReachesTheHost) {
    const std::vector<Buffer> packets = NumberedPackets(2);
    rtsp->SetMedia({packets[0]});
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(received.WaitFor(1));
    // A request of the server's own, and a reply whose protocol name is not written in capitals.
    rtsp->SendRaw("GET_PARAMETER " + rtsp->Url() + " RTSP/1.0\r\nCSeq: 1\r\n\r\n");
    rtsp->SendRaw("rtsp/1.0 200 OK\r\nCSeq: 1\r\n\r\n");
    rtsp->SendMedia({packets[1]});
    ASSERT_TRUE(received.WaitFor(2));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_THAT(received.Packets(), ElementsAreArray(packets));
}

TEST_F(LiveViewTest, AStrayByteCostsNothingButItself) {
    const std::vector<Buffer> packets = NumberedPackets(3);
    rtsp->SetMedia({packets[0]});
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(received.WaitFor(1));
    rtsp->SendRaw("x");
    rtsp->SendMedia({packets[1], packets[2]});
    ASSERT_TRUE(received.WaitFor(3));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_THAT(received.Packets(), ElementsAreArray(packets));
}

TEST_F(LiveViewTest, AnswersABasicChallengeWithTheLoginsAccount) {
    const Credentials account = device.Account();
    rtsp.emplace(RtspServerOptions{.basicAccount = std::pair(account.user, account.password)});
    rtsp->SetMedia(NumberedPackets(3));
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(received.WaitFor(3));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_THAT(rtsp->Methods(), ElementsAre("OPTIONS", "OPTIONS", "DESCRIBE", "SETUP", "PLAY", "TEARDOWN"));
    EXPECT_THAT(rtsp->Requests()[1].Header("authorization"), StartsWith("Basic "));
}

TEST_F(LiveViewTest, AnswersNoMoreThanTwoChallenges) {
    rtsp.emplace(RtspServerOptions{.basicAccount = std::pair("someone", "else")});
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(rtsp->WaitFor("OPTIONS", 3));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_THAT(rtsp->Methods(), ElementsAre("OPTIONS", "OPTIONS", "OPTIONS", "TEARDOWN"));
}

TEST_F(LiveViewTest, KeepsTheSessionAliveWhilePlaying) {
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(rtsp->WaitFor("PLAY"));
    ASSERT_TRUE(WaitUntil([&] { return !rtsp->Last("OPTIONS").Header("session").empty(); }));
    const RtspRequest keepAlive = rtsp->Last("OPTIONS");
    EXPECT_EQ(keepAlive.url, rtsp->Url() + "/");  // the base that DESCRIBE gave
    EXPECT_EQ(keepAlive.Header("session"), RtspServer::kSessionId);
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
}

TEST_F(LiveViewTest, ADeniedDescriptionLeavesAPlayThatDeliversNothing) {
    rtsp->AnswerWith("DESCRIBE", 404);
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_EQ(ErrorOf(play), VK_OK);
    ASSERT_TRUE(rtsp->WaitFor("DESCRIBE"));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_THAT(rtsp->Methods(), ElementsAre("OPTIONS", "DESCRIBE", "TEARDOWN"));
}

TEST_F(LiveViewTest, MediaResumesAfterAResetAndAfterTheServerRestarts) {
    rtsp->SetMedia(NumberedPackets(4));
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(received.WaitFor(4));

    // The server is not ready at once: the first connections that come back are reset unanswered.
    rtsp->DropNextConnections(2);
    rtsp->ResetConnections();
    ASSERT_TRUE(rtsp->WaitFor("PLAY", 2));
    ASSERT_TRUE(received.WaitFor(8));
    EXPECT_EQ(rtsp->AcceptedCount(), 4);
    // The server refuses a session line that the new connection was not given.
    EXPECT_THAT(rtsp->Violations(), testing::IsEmpty());

    const uint16_t port = rtsp->Port();
    rtsp.reset();
    rtsp.emplace(RtspServerOptions{.port = port});
    rtsp->SetMedia(NumberedPackets(4));
    ASSERT_TRUE(rtsp->WaitFor("PLAY"));
    ASSERT_TRUE(received.WaitFor(12));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_EQ(received.strangers, 0);
}

TEST_F(LiveViewTest, ANamePlaysAndComesBackAtWhicheverOfItsAddressesAnswers) {
    const std::vector<std::string> refusingFirst = {"::1", "127.0.0.1"}, refusingLast = {"127.0.0.1", "::1"};
    const auto [server, closed] = BesideAClosedPort([] { return std::make_unique<RtspServer>(); });
    const std::string url = "rtsp://devicename:" + std::to_string(server->Port()) + "/live/main";
    server->SetMedia(NumberedPackets(4));
    for (const auto& order : {refusingFirst, refusingLast}) {
        SCOPED_TRACE(order.front() + " first");
        NameAnswers names({{"devicename", order}});
        Received into;
        const VK_HANDLE play = Play(url, into);
        ASSERT_EQ(ErrorOf(play), VK_OK);
        ASSERT_TRUE(into.WaitFor(4));

        // The name is looked up again for the new connection.
        names.Answer({{"devicename", order == refusingFirst ? refusingLast : refusingFirst}});
        const auto plays = static_cast<size_t>(std::ranges::count_if(
            server->Requests(), [](const RtspRequest& request) { return request.method == "PLAY"; }));
        server->ResetConnections();
        ASSERT_TRUE(server->WaitFor("PLAY", plays + 1));
        ASSERT_TRUE(into.WaitFor(8));
        EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    }
    EXPECT_THAT(server->Violations(), testing::IsEmpty());
}

TEST_F(LiveViewTest, NoCallbackRunsOnceStopHasReturned) {
    rtsp->SetMedia(NumberedPackets(400, 200));
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(received.WaitFor(1));
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    {
        std::scoped_lock lock(received.mutex);
        received.afterStop = true;
    }
    rtsp->SendMedia(NumberedPackets(50));
    ASSERT_TRUE(rtsp->WaitFor("TEARDOWN"));
    std::scoped_lock lock(received.mutex);
    EXPECT_EQ(received.late, 0);
    EXPECT_EQ(VK_StopRealPlay(play), VK_ERROR_INVALID_HANDLE);
}

TEST_F(LiveViewTest, ACallbackMayStopItsOwnPlay) {
    struct SelfStopping {
        static void OnData(VK_HANDLE play, const uint8_t*, uint32_t, int32_t, void* user) {
            auto& self = *static_cast<SelfStopping*>(user);
            if (self.calls++ == 0) self.result = VK_StopRealPlay(play);
        }
        std::atomic<int> calls = 0;
        std::atomic<int> result = 1;
    } stopping;
    rtsp->SetMedia(NumberedPackets(20));
    RealPlayUrl url{.dwSize = sizeof url, .url = {}};
    std::snprintf(url.url, sizeof url.url, "%s", rtsp->Url().c_str());
    const RealPlayParam param{
        .dwSize = sizeof param, .url = &url, .callback = SelfStopping::OnData, .user = &stopping};
    ASSERT_EQ(ErrorOf(VK_RealPlay(login, &param, 0)), VK_OK);
    ASSERT_TRUE(rtsp->WaitFor("TEARDOWN"));
    EXPECT_TRUE(WaitUntil([&] { return stopping.result == VK_OK; }));
    EXPECT_EQ(stopping.calls, 1);
}

TEST_F(LiveViewTest, SavesThePacketsBackToBack) {
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(rtsp->WaitFor("PLAY"));
    const std::string path = TempPath("saved");
    const SaveRealDataParam save{.dwSize = sizeof save, .path = path.c_str()};
    ASSERT_EQ(ErrorOf(VK_SaveRealData(play, &save)), VK_OK);
    EXPECT_EQ(ErrorOf(VK_SaveRealData(play, &save)), VK_ERROR_ALREADY_SAVING);

    const std::vector<Buffer> packets = NumberedPackets(45);
    rtsp->SendMedia(packets);
    ASSERT_TRUE(received.WaitFor(packets.size()));
    ASSERT_EQ(ErrorOf(VK_StopSaveRealData(play)), VK_OK);
    Buffer expected;
    for (const Buffer& packet : packets) expected.insert(expected.end(), packet.begin(), packet.end());
    EXPECT_EQ(ReadFile(path), expected);
    std::remove(path.c_str());

    const std::pair<SaveRealDataParam, int> refusals[] = {
        {{.dwSize = 4, .path = path.c_str()}, VK_ERROR_BAD_FILE},
        // Short of the pointer, whatever the pointer's width.
        {{.dwSize = offsetof(SaveRealDataParam, path), .path = path.c_str()}, VK_ERROR_BAD_FILE},
        {{.dwSize = sizeof save, .path = nullptr}, VK_ERROR_BAD_FILE},
        {{.dwSize = sizeof save, .path = "/nonexistent/dir/file"}, VK_ERROR_OPEN_FILE},
    };
    for (const auto& [param, error] : refusals) EXPECT_EQ(ErrorOf(VK_SaveRealData(play, &param)), error);
    EXPECT_EQ(ErrorOf(VK_SaveRealData(play, nullptr)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_StopSaveRealData(play)), VK_ERROR_NOT_SAVING);

    // Packets that never reach the disk do not pass for saved.
    const SaveRealDataParam full{.dwSize = sizeof full, .path = "/dev/full"};
    ASSERT_EQ(ErrorOf(VK_SaveRealData(play, &full)), VK_OK);
    rtsp->SendMedia(NumberedPackets(3));
    ASSERT_TRUE(received.WaitFor(packets.size() + 3));
    EXPECT_EQ(ErrorOf(VK_StopSaveRealData(play)), VK_ERROR_SYSTEM);
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
}

TEST_F(LiveViewTest, CountsTheBytesOfAPlayFromTheFirstQuery) {
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_TRUE(rtsp->WaitFor("PLAY"));
    EXPECT_EQ(VK_GetStatiscFlux(login, play), 0);
    const std::vector<Buffer> packets = NumberedPackets(10);
    rtsp->SendMedia(packets);
    ASSERT_TRUE(received.WaitFor(packets.size()));
    int32_t bytes = 0;
    for (const Buffer& packet : packets) bytes += static_cast<int32_t>(packet.size());
    EXPECT_EQ(VK_GetStatiscFlux(login, play), bytes);
    EXPECT_EQ(VK_GetStatiscFlux(login, play), 0);
    EXPECT_EQ(VK_GetStatiscFlux(login, reinterpret_cast<VK_HANDLE>(0x77)), -1);
    EXPECT_EQ(VK_GetStatiscFlux(nullptr, play), -1);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
}

TEST_F(LiveViewTest, APlayWithoutAWindowHasNoRenderToAsk) {
    const VK_HANDLE play = Play(rtsp->Url(), received);
    ASSERT_EQ(ErrorOf(play), VK_OK);
    auto effect = Sized<VideoEffectParam>();
    const FluencyParam fluency{.dwSize = sizeof fluency, .level = 3};
    const CapturePictureParam capture{.dwSize = sizeof capture, .path = "/tmp/x.bmp"};
    EXPECT_EQ(ErrorOf(VK_OpenSound(play)), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_CloseSound()), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_SetVolume(play, 50)), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_ClientGetVideoEffect(play, &effect)), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_ClientSetVideoEffect(play, &effect)), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_CapturePicture(play, &capture)), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_AdjustFluency(play, &fluency)), VK_ERROR_SYSTEM);
    EXPECT_EQ(ErrorOf(VK_AdjustFluency(play, nullptr)), VK_ERROR_FAILED);
    effect.dwSize = 4;
    EXPECT_EQ(ErrorOf(VK_ClientGetVideoEffect(play, &effect)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
    EXPECT_EQ(ErrorOf(VK_CloseSound()), VK_ERROR_NO_SOUND);
}

TEST_F(LiveViewTest, RefusesWhatItCannotPlay) {
    RealPlayUrl url{.dwSize = sizeof url, .url = {}};
    RealPlayParam param{.dwSize = sizeof param, .url = &url};
    EXPECT_EQ(ErrorOf(VK_RealPlay(login, &param, 0)), VK_ERROR_INVALID_PARAM);  // empty
    param.url = nullptr;
    EXPECT_EQ(ErrorOf(VK_RealPlay(login, &param, 0)), VK_ERROR_INVALID_PARAM);
    param.url = &url;
    param.dwSize = 4;  // does not reach the URL
    EXPECT_EQ(ErrorOf(VK_RealPlay(login, &param, 0)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(ErrorOf(VK_RealPlay(login, nullptr, 0)), VK_ERROR_INVALID_PARAM);

    const std::string refused[] = {rtsp->Url("/monitor/1"), "rtsp://127.0.0.1:1/live", "http://127.0.0.1/"};
    for (const std::string& text : refused) {
        EXPECT_EQ(ErrorOf(Play(text, received)), VK_ERROR_FAILED) << text;
    }
    EXPECT_EQ(rtsp->AcceptedCount(), 0);
    EXPECT_EQ(ErrorOf(VK_RealPlay(reinterpret_cast<VK_HANDLE>(0x99), &param, 0)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(VK_StopRealPlay(reinterpret_cast<VK_HANDLE>(0x99)), VK_ERROR_INVALID_HANDLE);
}

TEST_F(LiveViewTest, TheLogShowsNoPasswordOfARefusedURL) {
    std::mutex mutex;
    std::string lines;
    VELKOR::LogOpenParams log;
    log.callback = [&](uint32_t, std::string_view line) {
        std::scoped_lock lock(mutex);
        lines += line;
    };
    ASSERT_EQ(VELKOR::OpenLog(log), VELKOR::kLogOpened);
    EXPECT_EQ(ErrorOf(Play("rtsp://viewer:s3cret@127.0.0.1:1/monitor/1", received)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(Play("rtsp://viewer:s3cret@127.0.0.1:1/live", received)), VK_ERROR_FAILED);
    const auto logged = [&] {
        std::scoped_lock lock(mutex);
        return lines;
    };
    EXPECT_TRUE(WaitUntil([&] { return logged().find("rtsp://***@127.0.0.1:1/live") != std::string::npos; }));
    VELKOR::CloseLog();
    EXPECT_THAT(logged(), testing::HasSubstr("rtsp://***@127.0.0.1:1/monitor/1"));
    EXPECT_THAT(logged(), Not(testing::HasSubstr("s3cret")));
}

TEST_F(LiveViewTest, TheLogoutStopsEveryPlayOfTheDevice) {
    Received other;
    const VK_HANDLE first = Play(rtsp->Url(), received);
    const VK_HANDLE second = Play(rtsp->Url(), other);
    ASSERT_TRUE(rtsp->WaitFor("PLAY", 2));
    VK_Logout(login);
    login = nullptr;
    ASSERT_TRUE(rtsp->WaitFor("TEARDOWN", 2));
    EXPECT_EQ(VK_StopRealPlay(first), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(VK_StopRealPlay(second), VK_ERROR_INVALID_HANDLE);
}

TEST_F(LiveViewTest, BuildsTheURLOfAChannel) {
    RealPlayUrlQuery query{.dwSize = sizeof query, .reserved = 0, .channel = 0, .subtype = 1};
    RealPlayUrl url{};
    ASSERT_EQ(ErrorOf(VK_QueryRealPlayURL(login, &query, &url)), VK_OK);
    EXPECT_STREQ(url.url, "rtsp://127.0.0.1/cam/realmonitor?channel=1&subtype=1");
    EXPECT_EQ(ErrorOf(VK_QueryRealPlayURL(login, nullptr, &url)), VK_ERROR_INVALID_HANDLE);
    EXPECT_EQ(ErrorOf(VK_QueryRealPlayURL(login, &query, nullptr)), VK_ERROR_INVALID_HANDLE);

    SimulatedDevice ipv6({.ipv6 = true});
    LoginTo logIn(ipv6);
    const VK_HANDLE ipv6Login = logIn();
    ASSERT_EQ(ErrorOf(ipv6Login), VK_OK);
    query.channel = 2;
    ASSERT_EQ(ErrorOf(VK_QueryRealPlayURL(ipv6Login, &query, &url)), VK_OK);
    EXPECT_STREQ(url.url, "rtsp://[::1]/cam/realmonitor?channel=3&subtype=1");
    VK_Logout(ipv6Login);
}

TEST_F(LiveViewTest, MakesAndEndsTheEncoderObjectOfAStream) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);
    uint32_t object = 0;
    ASSERT_EQ(VELKOR::CRealPlayFunMdl::VideoEncodeInstance(*held, 1, 0, 1, 2, object), VK_OK);
    EXPECT_NE(object, 0U);
    const Json::Value expected = R"({"channel": 1, "group": 0, "media": 2})"_json;
    Json::Value params = device.Last("devVideoEncode.factory.instance").params;
    EXPECT_EQ(params["stream"].asString(), VELKOR::StreamTypeToName(1));
    params.removeMember("stream");
    EXPECT_EQ(params, expected);
    // A destroy waits only a moment for its answer, so its result says little; the device's side does.
    VELKOR::CRealPlayFunMdl::VideoEncodeDestroy(*held, object);
    EXPECT_EQ(device.Last("devVideoEncode.destroy").object, object);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
}

// A solid picture, so that its size and colours are known.
std::vector<Buffer> SolidPicturePackets(const std::string& colour, const std::string& size) {
    const Buffer stream = RunFfmpeg("-f lavfi -i color=c=" + colour + ":size=" + size +
                                    " -frames:v 3 -c:v libx264 -threads 1 -pix_fmt yuv420p -bf 0 -f h264 -");
    return PacketizeH264(stream);
}

struct Bitmap {
    int32_t width = 0;
    int32_t height = 0;
    Buffer centre;  // blue, green, red
};

Bitmap ReadBitmap(const std::string& path) {
    const Buffer file = ReadFile(path);
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return {};
    const auto word = [&](size_t at) {
        return static_cast<int32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
    };
    Bitmap bitmap{.width = word(18), .height = word(22)};
    const int32_t rows = std::abs(bitmap.height);
    const size_t stride = (static_cast<size_t>(bitmap.width) * 3 + 3) / 4 * 4;
    const size_t at = static_cast<size_t>(word(10)) + static_cast<size_t>(rows / 2) * stride +
                      static_cast<size_t>(bitmap.width / 2) * 3;
    if (at + 3 <= file.size())
        bitmap.centre.assign(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at) + 3);
    return bitmap;
}

TEST_F(LiveViewTest, TheSnapshotOfAKnownPictureHasItsSizeAndColours) {
    struct Decoded {
        static void OnDecode(VK_HANDLE, VK_HANDLE, const DecodedFrame* frame, const DecodedFrameInfo* info,
                             void* user, void*) {
            if (frame->kind == VK_DECODED_VIDEO) static_cast<Decoded*>(user)->width = info->width;
        }
        std::atomic<int32_t> width = 0;
    } decoded;
    VK_SetDecCallBack(Decoded::OnDecode, &decoded, nullptr);
    const VK_HANDLE play = Play(rtsp->Url(), received, kWindow);
    VK_SetDecCallBack(nullptr, nullptr, nullptr);
    ASSERT_EQ(ErrorOf(play), VK_OK);
    ASSERT_TRUE(rtsp->WaitFor("PLAY"));

    const std::string path = TempPath("snapshot.bmp");
    const CapturePictureParam capture{.dwSize = sizeof capture, .path = path.c_str()};
    EXPECT_EQ(ErrorOf(VK_CapturePicture(play, &capture)), VK_ERROR_CAPTURE);  // nothing decoded yet

    rtsp->SendMedia(SolidPicturePackets("0xFF0000", "64x48"));
    ASSERT_TRUE(WaitUntil([&] { return VK_CapturePicture(play, &capture); }));
    const Bitmap bitmap = ReadBitmap(path);
    EXPECT_EQ(bitmap.width, 64);
    EXPECT_EQ(std::abs(bitmap.height), 48);
    ASSERT_EQ(bitmap.centre.size(), 3U);
    EXPECT_LT(bitmap.centre[0], 24);   // blue
    EXPECT_LT(bitmap.centre[1], 24);   // green
    EXPECT_GT(bitmap.centre[2], 230);  // red
    EXPECT_EQ(decoded.width, 64);
    std::remove(path.c_str());
    const CapturePictureParam shortOfPath{.dwSize = offsetof(CapturePictureParam, path),
                                          .path = path.c_str()};
    EXPECT_EQ(ErrorOf(VK_CapturePicture(play, &shortOfPath)), VK_ERROR_CAPTURE);
    EXPECT_FALSE(std::ifstream(path).good());

    // The render's settings are kept and read back.
    VideoEffectParam effect{
        .dwSize = sizeof effect, .brightness = 255, .contrast = 0, .hue = 128, .saturation = 65};
    EXPECT_EQ(ErrorOf(VK_ClientSetVideoEffect(play, &effect)), VK_OK);
    VideoEffectParam readBack{
        .dwSize = sizeof readBack, .brightness = 1, .contrast = 1, .hue = 1, .saturation = 1};
    EXPECT_EQ(ErrorOf(VK_ClientGetVideoEffect(play, &readBack)), VK_OK);
    EXPECT_EQ(readBack.brightness, 255);
    EXPECT_EQ(readBack.contrast, 0);
    EXPECT_EQ(readBack.hue, 127);
    EXPECT_EQ(readBack.saturation, 65);
    const FluencyParam fluency{.dwSize = sizeof fluency, .level = 7};
    EXPECT_EQ(ErrorOf(VK_AdjustFluency(play, &fluency)), VK_ERROR_FAILED);
    EXPECT_EQ(ErrorOf(VK_SetVolume(play, 50)), VK_OK);
    EXPECT_EQ(VK_StopRealPlay(play), VK_OK);
}

}  // namespace
}  // namespace velkor_test

namespace velkor_test {
namespace {

// Plays with a window, on a play library that writes down what it is asked.
class RenderedLiveViewTest : public LiveViewTest {
protected:
    RecordingPlayLibrary play;
};

TEST_F(RenderedLiveViewTest, FeedsTheRenderAndHandsItsCallbacksTheLoginAndThePlay) {
    struct Drawn {
        static void OnDraw(VK_HANDLE login, VK_HANDLE play, void* context, void* user) {
            auto& self = *static_cast<Drawn*>(user);
            self.login = login;
            self.play = play;
            self.context = context;
        }
        VK_HANDLE login = nullptr;
        VK_HANDLE play = nullptr;
        void* context = nullptr;
    } drawn;
    VK_RigisterDrawFun(Drawn::OnDraw, &drawn);
    rtsp->SetMedia(NumberedPackets(3));
    const VK_HANDLE handle = Play(rtsp->Url(), received, kWindow);
    VK_RigisterDrawFun(nullptr, nullptr);
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    ASSERT_TRUE(received.WaitFor(3));
    EXPECT_EQ(play.Input(32).size(), 3U);

    const RecordingPlayLibrary::Callbacks callbacks = play.CallbacksOf(32);
    ASSERT_NE(callbacks.draw, nullptr);
    int context = 0;
    callbacks.draw(32, &context, callbacks.user);
    EXPECT_EQ(drawn.login, login);
    EXPECT_EQ(drawn.play, handle);
    EXPECT_EQ(drawn.context, &context);

    EXPECT_EQ(ErrorOf(VK_SetVolume(handle, 50)), VK_OK);
    EXPECT_THAT(play.Calls(), testing::Contains("SetVolume(32, 32767)"));
    EXPECT_EQ(VK_StopRealPlay(handle), VK_OK);
    EXPECT_THAT(play.Calls(), testing::IsSupersetOf({"Stop(32)", "CloseStream(32)"}));
}

TEST_F(RenderedLiveViewTest, CloseSoundEndsTheSoundOfTheOldestPlayThatHasIt) {
    Received other;
    const VK_HANDLE first = Play(rtsp->Url(), received, kWindow);
    const VK_HANDLE second = Play(rtsp->Url(), other, kWindow);
    ASSERT_EQ(ErrorOf(second), VK_OK);
    EXPECT_EQ(ErrorOf(VK_OpenSound(second)), VK_OK);
    EXPECT_EQ(ErrorOf(VK_OpenSound(first)), VK_OK);
    EXPECT_EQ(ErrorOf(VK_OpenSound(first)), VK_ERROR_OPEN_SOUND);  // on already
    play.TakeCalls();
    EXPECT_EQ(ErrorOf(VK_CloseSound()), VK_OK);
    EXPECT_THAT(play.TakeCalls(), ElementsAre("StopSoundShare(32)"));
    EXPECT_EQ(ErrorOf(VK_CloseSound()), VK_OK);
    EXPECT_THAT(play.TakeCalls(), ElementsAre("StopSoundShare(33)"));
    EXPECT_EQ(ErrorOf(VK_CloseSound()), VK_ERROR_NO_SOUND);

    play.Refuse("PlaySoundShare");
    EXPECT_EQ(ErrorOf(VK_OpenSound(first)), VK_ERROR_OPEN_SOUND);
    EXPECT_EQ(VK_StopRealPlay(first), VK_OK);
    EXPECT_EQ(VK_StopRealPlay(second), VK_OK);
}

TEST_F(RenderedLiveViewTest, ARenderThatWillNotOpenFailsThePlayAndIsGivenBack) {
    play.Refuse("OpenStream");
    EXPECT_EQ(ErrorOf(Play(rtsp->Url(), received, kWindow)), VK_ERROR_OPEN_RENDER);
    EXPECT_EQ(rtsp->AcceptedCount(), 0);
    play.Refuse("OpenStream", false);
    const VK_HANDLE handle = Play(rtsp->Url(), received, kWindow);
    ASSERT_EQ(ErrorOf(handle), VK_OK);
    EXPECT_THAT(play.Calls(), testing::Contains("OpenStream(32, null, 0, 921600)"));
    EXPECT_EQ(VK_StopRealPlay(handle), VK_OK);
}

}  // namespace
}  // namespace velkor_test
