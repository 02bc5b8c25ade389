#include "support/device/TalkPeer.h"

namespace velkor_test {

TalkPeer::TalkPeer(SimulatedDevice& device, const std::string& host)
    : audio(0, host.c_str()), video(0, host.c_str()), mediaAddress(host), device_(device) {
    for (const char* method :
         {"VideoTalkPeer.attachState", "VideoTalkPeer.detachState", "VideoTalkPeer.invite",
          "VideoTalkPeer.hangup", "VideoTalkPeer.refuse", "VideoTalkPeer.remoteTalkControl"}) {
        device_.Answer(method);
    }
}

uint32_t TalkPeer::Proc() { return device_.Last("VideoTalkPeer.attachState").params["proc"].asUInt(); }

ReceivedRequest TalkPeer::Invitation() { return device_.Last("VideoTalkPeer.invite"); }

uint16_t TalkPeer::LibraryAudioPort() {
    return static_cast<uint16_t>(Invitation().params["Talkback"]["Audio"]["AudioPort"].asUInt());
}

void TalkPeer::PushState(const std::string& state, const std::string& compression, int frequency, int depth) {
    Json::Value params;
    Json::Value& talk = params["state"];
    talk["State"] = state;
    talk["Numbers"].append("8001");
    if (state == "Answer") {
        Json::Value& talkback = talk["Talkback"];
        talkback["MediaAddr"] = mediaAddress;
        talkback["Audio"]["AudioPort"] = audio.Port();
        talkback["Video"]["VideoPort"] = video.Port();
        Json::Value& format = talkback["Audio"]["Format"][0];
        format["Compression"] = compression;
        format["Frequency"] = frequency;
        format["Depth"] = depth;
    }
    device_.Push(CallbackPush("client.notifyTalkState", Proc(), params));
}

}  // namespace velkor_test
