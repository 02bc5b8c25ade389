#include "RTP/talk/VideoTalkPeerRequests.h"

#include <array>

#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "foundation/Names.h"

namespace VELKOR {
namespace {

constexpr std::array<std::string_view, 8> kTalkStates{"",       "Inviting", "Ringing", "Answer",
                                                      "Refuse", "Hangup",   "Busying", "Cancel"};
constexpr std::array<std::string_view, 8> kVideoCompressions{"MPEG4", "MPEG2", "MPEG1", "MJPG",
                                                             "H.263", "H.264", "H.265", "SVAC"};

Json::Value ObjectAndProc(uint32_t object, uint32_t proc) {
    Json::Value params;
    params["object"] = object;
    params["proc"] = proc;
    return params;
}

int ReadTalkState(JsonView state, TalkStateInfo& info) {
    if (state.IsNull()) return VK_ERROR_BAD_REPLY;
    info = {};
    info.state = static_cast<TalkState>(EnumFromJson(state["State"], kTalkStates));
    info.numberCount = ReadArray(state["Numbers"], info.numbers);
    if (info.state != TalkState::kAnswer) return VK_OK;

    const JsonView talkback = state["Talkback"];
    Read(talkback["Audio"]["AudioPort"], info.audioPort);
    Read(talkback["Video"]["VideoPort"], info.videoPort);
    Read(talkback["MediaAddr"], info.mediaAddress);
    const JsonView format = talkback["Audio"]["Format"][0];
    info.audioFormat.encodeType = AudioFormatFromName(format["Compression"].AsText());
    Read(format["Frequency"], info.audioFormat.sampleRate);
    Read(format["Depth"], info.audioFormat.bitsPerSample);
    return VK_OK;
}

}  // namespace

CReqVideoTalkPeerInstance::CReqVideoTalkPeerInstance(int32_t channel)
    : NamedRequest(OneParam("Channel", std::to_string(channel))) {}

CReqVideoTalkPeerAttachState::CReqVideoTalkPeerAttachState(uint32_t object)
    : CReqVideoTalkPeerAttachState(object, 0) {
    proc_ = ReserveId();
}

CReqVideoTalkPeerAttachState::CReqVideoTalkPeerAttachState(uint32_t object, uint32_t proc) : proc_(proc) {
    SetObject(object);
}

bool CReqVideoTalkPeerAttachState::FillParams(Json::Value& root) const {
    if (proc_ == 0) return false;
    root["params"] = ObjectAndProc(Head().object, proc_);
    return true;
}

CReqVideoTalkPeerDetachState::CReqVideoTalkPeerDetachState(uint32_t object, uint32_t proc)
    : NamedRequest(ObjectAndProc(object, proc)) {
    SetObject(object);
}

CReqVideoTalkPeerInvite::CReqVideoTalkPeerInvite(TalkInvitation invitation)
    : IPDU(kMethod), invitation_(std::move(invitation)) {}

bool CReqVideoTalkPeerInvite::FillParams(Json::Value& root) const {
    Json::Value& params = root["params"];
    params["Number"] = std::to_string(invitation_.number);

    Json::Value& talkback = params["Talkback"];
    talkback["Pack"] = "RTP";
    talkback["Protocol"] = "UDP";
    talkback["Type"] = invitation_.type == TalkInvitation::Type::kBroadcast ? "Broadcast" : "Talk";

    Json::Value& audio = talkback["Audio"];
    Json::Value& audioFormat = audio["Format"][0];
    audioFormat["Compression"] = std::string(AudioFormatToName(invitation_.audio.encodeType));
    audioFormat["Frequency"] = invitation_.audio.sampleRate;
    audioFormat["Depth"] = invitation_.audio.bitsPerSample;
    audioFormat["PacketPeriod"] = invitation_.audio.packetPeriod;
    audio["AudioPort"] = invitation_.audioPort;

    Json::Value& video = talkback["Video"];
    Json::Value& videoFormat = video["Format"][0];
    videoFormat["Compression"] =
        EnumToName(invitation_.video.compression, kVideoCompressions, RowZero::kIsAValue);
    videoFormat["Frequency"] = invitation_.video.frequency;
    video["VideoPort"] = invitation_.audioPort + 1;

    WriteText(talkback["MediaAddr"], invitation_.mediaAddress);
    return true;
}

int CReqVideoTalkPeerInvite::OnReply(JsonView root) {
    if (!root.Has("method")) return root["result"].AsBool() ? VK_OK : VK_ERROR_FAILED;
    if (root["method"].AsText() != CReqVideoTalkPeerNotifyState::kMethod) return VK_ERROR_FAILED;
    return ReadTalkState(root["params"]["state"], state_);
}

int CReqVideoTalkPeerNotifyState::Decode(JsonView root, TalkStateInfo& info) {
    if (root["method"].AsText() != CReqVideoTalkPeerNotifyState::kMethod) return VK_ERROR_BAD_REPLY;
    return ReadTalkState(root["params"]["state"], info);
}

DeviceObject OpenVideoTalkPeer(CDevice& device, int32_t channel, int waitMs) {
    return DeviceObject::Open<CReqVideoTalkPeerDestroy>(device, CReqVideoTalkPeerInstance(channel), waitMs);
}

}  // namespace VELKOR
