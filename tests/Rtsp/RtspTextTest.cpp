#include <gmock/gmock.h>

#include "Rtsp/RtspClient.h"
#include "Rtsp/RtspReqParser.h"
#include "Rtsp/RtspTcpClient.h"
#include "Rtsp/SdpParser.h"
#include "foundation/Json.h"
#include "support/Locale.h"

namespace VELKOR {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

// Replies and a description from a real server, run here and captured byte for byte.
constexpr std::string_view kRealOptionsReply =
    "RTSP/1.0 200 OK\r\nCSeq: 1\r\nServer: Lavf59.27.100\r\nPublic: ANNOUNCE, PAUSE, SETUP, TEARDOWN, "
    "RECORD\r\n\r\n";
constexpr std::string_view kRealSetupReply =
    "RTSP/1.0 200 OK\r\nCSeq: 3\r\nServer: Lavf59.27.100\r\nTransport: RTP/AVP/TCP;unicast;mode=receive;"
    "interleaved=0-1\r\nSession: 1347933098\r\n\r\n";
constexpr std::string_view kRealErrorReply =
    "RTSP/1.0 454 Session Not Found\r\nCSeq: 4\r\nServer: Lavf59.27.100\r\n\r\n";
constexpr std::string_view kRealSdp =
    "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=No Name\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\na=tool:libavformat "
    "LIBAVFORMAT_VERSION\r\nm=video 19000 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 "
    "packetization-mode=1\r\na=control:streamid=0\r\n";

std::vector<std::string> Lines(const std::string& request) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = request.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(request.substr(at, end - at));
    }
    return lines;
}

class RtspReqParserTest : public testing::Test {
protected:
    RtspReqParserTest() { parser.SetURL("rtsp://10.0.0.5:554/cam/realmonitor?channel=1&subtype=0"); }

    // Frames and parses a reply to the request that was built last.
    int Answer(std::string_view reply) {
        RtspReplyInfo info;
        const int length = parser.FrameReply(reply, info);
        if (length < 0) return length;
        return parser.ParseData(reply, &info);
    }

    CRtspReqParser parser;
};

TEST_F(RtspReqParserTest, RequestsCountTheirCSeqAndCarryTheHeadersTheyGot) {
    EXPECT_THAT(Lines(parser.BuildOptions()),
                ElementsAre("OPTIONS rtsp://10.0.0.5:554/cam/realmonitor?channel=1&subtype=0 RTSP/1.0",
                            "User-Agent: Rtsp Client/2.0", "CSeq: 1", ""));
    EXPECT_EQ(Answer("RTSP/1.0 200 OK\r\nCSeq: 1\r\nPublic: OPTIONS, DESCRIBE\r\n\r\n"), 0);
    EXPECT_EQ(parser.PublicText(), "OPTIONS, DESCRIBE");

    EXPECT_THAT(Lines(parser.BuildDescribe()),
                ElementsAre("DESCRIBE rtsp://10.0.0.5:554/cam/realmonitor?channel=1&subtype=0 RTSP/1.0",
                            "User-Agent: Rtsp Client/2.0", "CSeq: 2", "Accept: application/sdp", ""));
    EXPECT_EQ(parser.SetHeader(kRtspDescribe, "Authorization", "Basic YTpi"), 0);
    EXPECT_EQ(parser.SetHeader(kRtspNoMethod, "Authorization", "x"), -1);
    EXPECT_THAT(Lines(parser.BuildDescribe()),
                ElementsAre(StartsWith("DESCRIBE"), "User-Agent: Rtsp Client/2.0", "CSeq: 3",
                            "Authorization: Basic YTpi", "Accept: application/sdp", ""));
    // The keep-alive is not recorded, so its reply has no method.
    parser.BuildKeepAliveRequest();
    RtspReplyInfo info;
    EXPECT_GT(parser.FrameReply("RTSP/1.0 200 OK\r\nCSeq: 4\r\n\r\n", info), 0);
    EXPECT_EQ(info.method, kRtspNoMethod);
}

TEST_F(RtspReqParserTest, FramesOneReplyOrSaysWhyNot) {
    parser.BuildOptions();   // CSeq 1
    parser.BuildDescribe();  // CSeq 2
    const std::string body = "v=0\r\n";
    const std::string describe = "RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 5\r\n\r\n" + body;
    struct Case {
        std::string text;
        int result;
    } cases[] = {
        {describe.substr(0, 30), CRtspReqParser::kIncomplete},                      // before the blank line
        {describe.substr(0, describe.size() - 1), CRtspReqParser::kIncomplete},     // short of its body
        {"RTSP/1.0 200 OK\r\nContent-Length: 0\r\n\r\n", CRtspReqParser::kFailed},  // no CSeq
        {"RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: -5\r\n\r\n", CRtspReqParser::kFailed},
        {"RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 4294967301\r\n\r\n", CRtspReqParser::kFailed},
        {"RTSP/1.0 OK\r\nCSeq: 9\r\n\r\n", CRtspReqParser::kFailed},  // no status
        {std::string(4097, ' '), CRtspReqParser::kFailed},
        {"\r\n\r\n" + describe + "RTSP/1.0", static_cast<int>(describe.size()) + 4},
    };
    for (const auto& [text, result] : cases) {
        RtspReplyInfo info;
        EXPECT_EQ(parser.FrameReply(text, info), result) << text;
        if (result > 0) {
            EXPECT_EQ(info.method, kRtspDescribe);
        }
    }
    RtspReplyInfo info;
    EXPECT_GT(parser.FrameReply("RTSP/1.0 200 OK\r\nCSeq: 9\r\n\r\n", info), 0);
    EXPECT_EQ(info.method, kRtspNoMethod);
}

TEST_F(RtspReqParserTest, TheSetupReplyGivesTheTransportAndTheSessionThatLaterRequestsCarry) {
    parser.BuildOptions();
    parser.BuildDescribe();
    EXPECT_EQ(Answer("RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Base: /cam/\r\nContent-Type: application/sdp\r\n"
                     "Content-Length: 5\r\n\r\nv=0\r\n"),
              0);
    EXPECT_EQ(parser.BaseUrl(), "rtsp://10.0.0.5:554/cam/");
    EXPECT_EQ(parser.GetContent(), "v=0\r\n");
    EXPECT_EQ(parser.ContentType(), "application/sdp");

    RtspMediaSetup media{.control = "trackID=0", .first = 0, .second = 1};
    EXPECT_THAT(Lines(parser.BuildSetup(media, nullptr)),
                ElementsAre("SETUP rtsp://10.0.0.5:554/cam/trackID=0 RTSP/1.0", "User-Agent: Rtsp Client/2.0",
                            "CSeq: 3", "Transport: RTP/AVP/TCP;unicast;interleaved=0-1", ""));
    EXPECT_EQ(
        Answer("RTSP/1.0 200 OK\r\nCSeq: 3\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1;ssrc=1A2B\r\n"
               "Session: 12345678;timeout=60\r\n\r\n"),
        0);
    const RtspTransportReply transport = parser.Transport();
    EXPECT_EQ(transport.lowerTransport, kRtspOverTcp);
    EXPECT_EQ(transport.serverPorts[0], 0U);
    EXPECT_EQ(transport.serverPorts[1], 1U);
    EXPECT_EQ(transport.ssrc, 0x1A2BU);
    EXPECT_EQ(parser.SessionLine(), "Session: 12345678\r\n");

    EXPECT_THAT(Lines(parser.BuildPlay(0, 0, 1.0F, 0)),
                ElementsAre("PLAY rtsp://10.0.0.5:554/cam/realmonitor?channel=1&subtype=0 RTSP/1.0",
                            "User-Agent: Rtsp Client/2.0", "CSeq: 4", "Session: 12345678",
                            "Range: npt=0.000000-", ""));
    EXPECT_EQ(
        Answer("RTSP/1.0 200 OK\r\nCSeq: 4\r\nRTP-Info: url=rtsp://a/t0;seq=7;rtptime=90,url=rtsp://a/t1;"
               "seq=8\r\n\r\n"),
        0);
    ASSERT_EQ(parser.RtpInfo().size(), 2U);
    EXPECT_EQ(parser.RtpInfo()[0].seq, 7U);
    EXPECT_EQ(parser.RtpInfo()[0].rtpTime, 90U);
    EXPECT_EQ(parser.RtpInfo()[1].url, "rtsp://a/t1");

    // A new connection starts without the old session.
    parser.ForgetSession();
    EXPECT_THAT(parser.BuildOptions(), Not(HasSubstr("Session")));
}

TEST_F(RtspReqParserTest, AnAbsoluteContentBaseReplacesTheBase) {
    parser.BuildDescribe();
    EXPECT_EQ(Answer("RTSP/1.0 200 OK\r\nCSeq: 1\r\nContent-Base: rtsp://10.0.0.6/x/\r\n\r\n"), 0);
    EXPECT_EQ(parser.BaseUrl(), "rtsp://10.0.0.6/x/");
    EXPECT_THAT(parser.BuildSetup({.control = "rtsp://10.0.0.7/t"}, nullptr),
                StartsWith("SETUP rtsp://10.0.0.7/t "));
}

TEST_F(RtspReqParserTest, AChallengeIsKeptAndAnEmptyOneLeavesTheLast) {
    parser.BuildOptions();
    EXPECT_EQ(Answer("RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\nWWW-Authenticate:   Basic realm=\"x\"\r\n\r\n"),
              CRtspReqParser::kChallenged);
    EXPECT_EQ(parser.GetChallenge(), "Basic realm=\"x\"");
    parser.BuildOptions();
    EXPECT_EQ(Answer("RTSP/1.0 401 Unauthorized\r\nCSeq: 2\r\n\r\n"), CRtspReqParser::kChallenged);
    EXPECT_EQ(parser.GetChallenge(), "Basic realm=\"x\"");
    EXPECT_EQ(parser.ParseData("HTTP/1.0 200 OK\r\n\r\n", nullptr), CRtspReqParser::kNotRtsp);
}

TEST_F(RtspReqParserTest, ReadsTheRepliesOfARealServer) {
    parser.BuildOptions();
    EXPECT_EQ(Answer(kRealOptionsReply), 0);
    EXPECT_EQ(parser.PublicText(), "ANNOUNCE, PAUSE, SETUP, TEARDOWN, RECORD");
    parser.BuildDescribe();
    parser.BuildSetup({.control = "streamid=0"}, nullptr);
    EXPECT_EQ(Answer(kRealSetupReply), 0);
    EXPECT_EQ(parser.Transport().serverPorts[1], 1U);
    EXPECT_EQ(parser.SessionLine(), "Session: 1347933098\r\n");
    parser.BuildPlay(0, 0, 1.0F, 0);
    RtspReplyInfo info;
    EXPECT_EQ(parser.FrameReply(kRealErrorReply, info), static_cast<int>(kRealErrorReply.size()));
    EXPECT_EQ(info.status, 454);
    EXPECT_EQ(info.method, kRtspPlay);
}

// Desktop toolkits set their users' locale at start-up; a decimal comma there must not reach the wire.
TEST(WireTextTest, RequestsAreTheSameBytesInADecimalCommaLocale) {
    const auto write = [] {
        CRtspReqParser parser;
        parser.SetURL("rtsp://10.0.0.5:554/live");
        Json::Value params;
        params["Speed"] = 1.5;
        std::string text = parser.BuildPlay(0, 0, 1.0F, 0);
        text += parser.BuildPlay(1.5F, 12.25F, 0.5F, 1);
        text += parser.BuildPlay(2.0F, 0, 4.0F, 0);
        return text + WriteJson(params);
    };
    const std::string expected =
        "PLAY rtsp://10.0.0.5:554/live RTSP/1.0\r\nUser-Agent: Rtsp Client/2.0\r\nCSeq: 1\r\n"
        "Range: npt=0.000000-\r\n\r\n"
        "PLAY rtsp://10.0.0.5:554/live RTSP/1.0\r\nUser-Agent: Rtsp Client/2.0\r\nCSeq: 2\r\n"
        "Scale: 0.500\r\nRange: npt=1.500000-12.250000\r\n\r\n"
        "PLAY rtsp://10.0.0.5:554/live RTSP/1.0\r\nUser-Agent: Rtsp Client/2.0\r\nCSeq: 3\r\n"
        "Speed: 4.000\r\nRange: npt=2.000000-\r\n\r\n"
        "{ \"Speed\" : 1.500000000000000 }\n";
    {
        const velkor_test::ScopedLocale classic("C");
        EXPECT_EQ(write(), expected);
    }
    const velkor_test::ScopedLocale comma(velkor_test::kCommaLocale);
    ASSERT_TRUE(comma.Set()) << "the install step generates " << velkor_test::kCommaLocale;
    EXPECT_EQ(write(), expected);

    Json::Value reply;
    ASSERT_TRUE(ParseJson(R"({"Speed": 2.75, "Scale": 1e-1})", reply));
    EXPECT_EQ(reply["Speed"].asDouble(), 2.75);
    EXPECT_EQ(reply["Scale"].asDouble(), 0.1);
}

TEST(RtspUrlTest, TheHostEndsAtItsPortOrItsPath) {
    const std::pair<std::string_view, std::optional<std::pair<std::string, int>>> cases[] = {
        {"rtsp://10.0.0.5/cam/realmonitor", std::pair{"10.0.0.5", 554}},
        {"rtsp://camera.local:8554/live", std::pair{"camera.local", 8554}},
        {"rtsp://camera.local/live", std::pair{"camera.local", 554}},
        {"RTSP://[::1]:9000/a", std::pair{"::1", 9000}},
        {"rtsp://host:port/a", std::nullopt},
        {"http://10.0.0.5/a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [url, expected] : cases) {
        const auto parsed = ParseUrl(url);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << url;
        if (parsed) {
            EXPECT_EQ(std::pair(parsed->host, parsed->port), *expected) << url;
        }
    }
}

TEST(RtspAuthorizationTest, AnswersBasicOnly) {
    EXPECT_EQ(GetAuthorization({.userName = "admin", .password = "pass", .challenge = " basic realm=\"x\""}),
              "Basic YWRtaW46cGFzcw==");
    EXPECT_EQ(GetAuthorization({.userName = "admin", .challenge = "Digest realm=\"x\", nonce=\"1\""}),
              std::nullopt);
    EXPECT_EQ(GetAuthorization({.challenge = "Basic"}), std::nullopt);
}

TEST(SdpParserTest, ReadsMediaWithTheirControls) {
    CSdpParser sdp;
    const std::string text =
        "v=0\r\no=- 0 0 IN IP4 10.0.0.5\r\ns=Media Server\r\nt=0 0\r\na=control:*\r\nm=video 0 RTP/AVP 96\r\n"
        "a=control:trackID=0\r\nm=audio 0 RTP/AVP 8\r\na=control:trackID=1\r\nm=application 0 RTP/AVP "
        "107\r\n";
    ASSERT_EQ(sdp.Parse(text.c_str(), 0), 0);
    ASSERT_EQ(sdp.GetMediaCount(), 3);
    EXPECT_EQ(sdp.GetMediaId(0), 1);
    EXPECT_STREQ(sdp.GetMediaControl(0), "trackID=0");
    EXPECT_EQ(sdp.GetMediaKind(1), kSdpVideo);
    EXPECT_EQ(sdp.GetMediaKind(2), kSdpAudio);
    EXPECT_STREQ(sdp.GetMediaControl(1), "trackID=1");
    EXPECT_EQ(sdp.GetMediaId(2), -1);  // no control
    EXPECT_EQ(sdp.GetMediaControl(2), nullptr);
    EXPECT_EQ(sdp.GetMediaKind(3), kSdpOtherMedia);
    ASSERT_EQ(sdp.Session().attributes.size(), 1U);
    EXPECT_EQ(sdp.Session().attributes[0].value, "*");
    EXPECT_EQ(sdp.Session().origin->address, "10.0.0.5");
    EXPECT_EQ(sdp.GetPacketization(), kSdpPlainRtp);
}

TEST(SdpParserTest, DropsLinesThatDoNotReadAndGoesOn) {
    CSdpParser sdp;
    const std::string text =
        "v=0\r\nm=video 0 RTP/AVP 96\r\nm=audio x RTP/AVP 8\r\na=control:trackID=0\r\nz=1 -1h\r\nz=2 0\r\n"
        "k=clear:abc\r\nk=clear:def\r\nb=AS:64\r\nc=IN IP4 224.2.1.1/127/3\r\na=range:npt=0-";
    ASSERT_EQ(sdp.Parse(text.c_str(), static_cast<int>(text.size())), 0);
    ASSERT_EQ(sdp.GetMediaCount(), 1);
    const SdpMedia& media = sdp.Session().media[0];
    EXPECT_EQ(media.control, "trackID=0");  // the unreadable m line's attribute went to the one before
    ASSERT_TRUE(sdp.Session().zones.has_value());
    EXPECT_EQ(sdp.Session().zones->size(), 1U);
    EXPECT_EQ(media.key->key, "abc");
    EXPECT_EQ(media.bandwidths[0].bandwidth, 64U);
    EXPECT_EQ(media.connections[0].timeToLive, 127U);
    EXPECT_EQ(media.connections[0].addressCount, 3);
    EXPECT_EQ(media.attributes.size(), 1U);  // the last line has no end

    EXPECT_EQ(sdp.Parse("v=0\rm=video 0 RTP/AVP 96\r", 0), 0);
    EXPECT_EQ(sdp.GetMediaCount(), 0);
}

TEST(SdpParserTest, TellsThePacketizationOnOffer) {
    const std::pair<const char*, int> cases[] = {
        {"a=packetization-supported:QZ\r\n", kSdpQzPacketization},
        {"a=packetization-supported:RTP\r\n", kSdpOtherPacketization},
        {"a=tool:x\r\n", kSdpPlainRtp},
    };
    for (const auto& [attribute, expected] : cases) {
        CSdpParser sdp;
        ASSERT_EQ(sdp.Parse((std::string("v=0\r\n") + attribute).c_str(), 0), 0);
        EXPECT_EQ(sdp.GetPacketization(), expected) << attribute;
    }
}

TEST(SdpParserTest, ReadsTheDescriptionOfARealServer) {
    CSdpParser sdp;
    ASSERT_EQ(sdp.Parse(kRealSdp.data(), static_cast<int>(kRealSdp.size())), 0);
    ASSERT_EQ(sdp.GetMediaCount(), 1);
    EXPECT_EQ(sdp.GetMediaKind(1), kSdpVideo);
    EXPECT_EQ(sdp.GetMediaPort(1), 19000);
    EXPECT_STREQ(sdp.GetMediaProtocol(1), "RTP/AVP");
    EXPECT_STREQ(sdp.GetMediaControl(0), "streamid=0");
    EXPECT_EQ(sdp.Session().media[0].lastFormat, 96);
    EXPECT_EQ(sdp.Session().connections[0].address, "127.0.0.1");
    EXPECT_EQ(sdp.Session().name, "No Name");
}

class RtspCutTest : public testing::Test {
protected:
    RtspCutTest() { EXPECT_TRUE(stream.Resize(64)); }

    std::vector<std::string> CutAll(std::string_view bytes) {
        EXPECT_EQ(stream.Append(AsBytes(bytes)), bytes.size());
        std::vector<std::string> messages;
        for (Bytes message; !(message = CRtspTcpClient::CutMessage(stream)).empty();) {
            messages.emplace_back(AsText(message));
        }
        return messages;
    }

    static std::string Packet(size_t payload) {
        std::string packet{'$', 0, 0, 0, 0, static_cast<char>(payload)};
        return packet + std::string(payload, 'p');
    }

    NET_TOOL::StreamBuffer stream;
};

TEST_F(RtspCutTest, CutsRepliesAndPacketsInOrder) {
    const std::string reply = "RTSP/1.0 200 OK\r\nCSeq: 4\r\n\r\n";
    EXPECT_THAT(CutAll(reply + Packet(8) + Packet(9)), ElementsAre(reply, Packet(8), Packet(9)));
    EXPECT_THAT(CutAll(Packet(7)), ElementsAre());  // 13 bytes are not looked at
    EXPECT_THAT(CutAll("x"), ElementsAre(Packet(7)));
}

TEST_F(RtspCutTest, SkipsBytesThatBeginNoMessageButKeepsOneThatMayBegin) {
    const std::string reply = "RTSP/1.0 200 OK\r\nCSeq: 4\r\n\r\n";
    EXPECT_THAT(CutAll("x\r\n" + Packet(8)), ElementsAre(Packet(8)));
    EXPECT_THAT(CutAll("0123456789abcdefRTS"), ElementsAre());
    EXPECT_EQ(AsText(stream.Unread()), "RTS");
    EXPECT_THAT(CutAll(reply.substr(3)), ElementsAre(reply));
}

TEST_F(RtspCutTest, WaitsForTheBodyAndRefusesLengthsThatCannotBe) {
    EXPECT_THAT(CutAll("RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 3\r\n\r\nv="), ElementsAre());
    EXPECT_THAT(CutAll("0"), ElementsAre("RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Length: 3\r\n\r\nv=0"));

    EXPECT_THAT(CutAll("RTSP/1.0 200 OK\r\nContent-Length: -3\r\n\r\n" + Packet(8)), ElementsAre());
    EXPECT_TRUE(stream.Unread().empty());
    EXPECT_THAT(CutAll(std::string{'$', 0, '\xFF', '\xFF', '\xFF', '\xFA'} + "12345678"), ElementsAre());
    EXPECT_TRUE(stream.Unread().empty());
}

// The length is only the device's word, so the memory for a long reply comes as the reply does.
TEST_F(RtspCutTest, GrowsForATextThatDoesNotFitOnlyAsItArrives) {
    const std::string reply = "RTSP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(100, 'v');
    EXPECT_THAT(CutAll(reply.substr(0, 50)), ElementsAre());
    EXPECT_EQ(stream.Capacity(), 64U);
    EXPECT_THAT(CutAll(reply.substr(50, 14)), ElementsAre());
    EXPECT_EQ(stream.Capacity(), 128U);
    EXPECT_THAT(CutAll(reply.substr(64, 64)), ElementsAre());
    EXPECT_THAT(CutAll(reply.substr(128)), ElementsAre(reply));
}

TEST_F(RtspCutTest, GrowsForAPacketThatDoesNotFit) {
    const std::string large = Packet(100);
    EXPECT_EQ(stream.Append(AsBytes(large)), 64U);
    EXPECT_TRUE(CRtspTcpClient::CutMessage(stream).empty());
    EXPECT_EQ(stream.Capacity(), 128U);
    EXPECT_THAT(CutAll(large.substr(64)), ElementsAre(large));
}

}  // namespace
}  // namespace VELKOR
