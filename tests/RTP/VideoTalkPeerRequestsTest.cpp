#include "RTP/talk/VideoTalkPeerRequests.h"

#include <gmock/gmock.h>

#include "foundation/Json.h"
#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

using namespace VELKOR;

Json::Value Talkback(const TalkInvitation& invitation) {
    CReqVideoTalkPeerInvite invite(invitation);
    return JsonText(invite.Encode().value())["params"]["Talkback"];
}

TEST(VideoTalkPeerRequests, InvitationsNameTheirTypeAndFormats) {
    TalkInvitation invitation{.audioPort = 4000, .mediaAddress = "10.0.0.9"};
    invitation.video.compression = 8;  // past the table
    Json::Value talkback = Talkback(invitation);
    EXPECT_EQ(talkback["Type"].asString(), "Talk");
    EXPECT_EQ(talkback["Video"]["Format"][0]["Compression"].asString(), "");
    EXPECT_EQ(talkback["Video"]["VideoPort"].asInt(), 4001);

    invitation.type = TalkInvitation::Type::kBroadcast;
    invitation.video.compression = 6;
    invitation.audio.encodeType = VK_TALK_AUDIO_G711MU;
    talkback = Talkback(invitation);
    EXPECT_EQ(talkback["Type"].asString(), "Broadcast");
    EXPECT_EQ(talkback["Video"]["Format"][0]["Compression"].asString(), "H.265");
    EXPECT_EQ(talkback["Audio"]["Format"][0]["Compression"].asString(), "G.711Mu");
}

TEST(VideoTalkPeerRequests, AttachingWithoutACallbackIdSendsNothing) {
    EXPECT_FALSE(CReqVideoTalkPeerAttachState(5, 0).Encode());
    EXPECT_TRUE(CReqVideoTalkPeerDetachState(5, 0).Encode());
}

TEST(VideoTalkPeerRequests, StatesAreReadAsTheyAreNamed) {
    Json::Value push = JsonText(R"({"method": "client.notifyTalkState", "params": {"state": {
        "State": "Answer", "Talkback": {"MediaAddr": "192.168.1.108",
        "Audio": {"AudioPort": 5000, "Format": [{"Compression": "G.711A", "Frequency": 8000, "Depth": 8}]},
        "Video": {"VideoPort": 5002}}}}})");
    push["params"]["state"]["Numbers"] = Json::arrayValue;
    for (int i = 0; i < 200; ++i) push["params"]["state"]["Numbers"].append(std::string(40, 'n'));

    TalkStateInfo info;
    ASSERT_EQ(CReqVideoTalkPeerNotifyState::Decode(push, info), VK_OK);
    EXPECT_EQ(info.state, TalkState::kAnswer);
    EXPECT_STREQ(info.mediaAddress, "192.168.1.108");
    EXPECT_EQ(info.audioPort, 5000);
    EXPECT_EQ(info.videoPort, 5002);
    EXPECT_EQ(info.audioFormat.encodeType, VK_TALK_AUDIO_G711A);
    EXPECT_EQ(info.audioFormat.bitsPerSample, 8);
    EXPECT_EQ(info.numberCount, 128);
    EXPECT_EQ(std::string(info.numbers[127]), std::string(31, 'n'));

    // Names match exactly, and only an answer carries media.
    push["params"]["state"]["State"] = "answer";
    ASSERT_EQ(CReqVideoTalkPeerNotifyState::Decode(push, info), VK_OK);
    EXPECT_EQ(info.state, TalkState::kUnknown);
    EXPECT_EQ(info.audioPort, 0);
    EXPECT_STREQ(info.mediaAddress, "");

    push["method"] = "client.notifyEventStream";
    EXPECT_EQ(CReqVideoTalkPeerNotifyState::Decode(push, info), VK_ERROR_BAD_REPLY);
}

}  // namespace
}  // namespace velkor_test
