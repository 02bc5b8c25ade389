// The device's "VideoTalkPeer" object: one call, from the invitation to the hang-up.
#pragma once

#include <velkor/talk.h>

#include "core/DeviceObject.h"

namespace VELKOR {

enum class TalkState : int32_t {
    kUnknown = 0,
    kInviting = 1,
    kRinging = 2,
    kAnswer = 3,
    kRefuse = 4,
    kHangup = 5,
    kBusying = 6,
    kCancel = 7,
};

// What a "client.notifyTalkState" push, or an invitation's reply, says. The media members are filled only
// for kAnswer.
struct TalkStateInfo {
    int32_t audioPort = 0;
    int32_t videoPort = 0;
    char mediaAddress[48] = {};
    TalkState state = TalkState::kUnknown;
    int32_t numberCount = 0;
    char numbers[128][32] = {};
    TalkAudioFormat audioFormat = {};  // its dwSize stays 0
};

// What the host is invited with.
struct TalkInvitation {
    enum class Type { kTalk, kBroadcast };

    int32_t number = 0;
    int32_t audioPort = 0;     // the video port is the next
    std::string mediaAddress;  // in the host's code page
    Type type = Type::kTalk;
    TalkAudioFormat audio = {};
    TalkVideoFormat video = {};
};

class CReqVideoTalkPeerInstance : public NamedRequest<"VideoTalkPeer.factory.instance", CReqInstance> {
public:
    explicit CReqVideoTalkPeerInstance(int32_t channel);
};

using CReqVideoTalkPeerDestroy = PlainRequest<"VideoTalkPeer.destroy">;

// Routes the object's state pushes to the callback id `proc`, which must not be 0. Without one given, the
// request's own id is the callback id, as devices expect.
class CReqVideoTalkPeerAttachState : public PlainRequest<"VideoTalkPeer.attachState"> {
public:
    explicit CReqVideoTalkPeerAttachState(uint32_t object);
    CReqVideoTalkPeerAttachState(uint32_t object, uint32_t proc);

    uint32_t Proc() const { return proc_; }

protected:
    bool FillParams(Json::Value& root) const override;
    // A refusal is VK_ERROR_BAD_REPLY, as for the detach: the request base's reading, not the usual
    // request's. NOLINTNEXTLINE(bugprone-parent-virtual-call)
    int OnReply(JsonView root) override { return IPDU::OnReply(root); }

private:
    uint32_t proc_;
};

class CReqVideoTalkPeerDetachState : public PlainRequest<"VideoTalkPeer.detachState"> {
public:
    CReqVideoTalkPeerDetachState(uint32_t object, uint32_t proc);

protected:
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): a refusal is VK_ERROR_BAD_REPLY, as for the attach
    int OnReply(JsonView root) override { return IPDU::OnReply(root); }
};

class CReqVideoTalkPeerInvite : public IPDU {
public:
    static constexpr std::string_view kMethod = "VideoTalkPeer.invite";

    explicit CReqVideoTalkPeerInvite(TalkInvitation invitation);

    // What the reply said, when it was a talk state.
    const TalkStateInfo& State() const { return state_; }

protected:
    bool FillParams(Json::Value& root) const override;
    int OnReply(JsonView root) override;

private:
    TalkInvitation invitation_;
    TalkStateInfo state_;
};

// These take "params": null.
class CReqVideoTalkPeerHangup : public PlainRequest<"VideoTalkPeer.hangup"> {
public:
    CReqVideoTalkPeerHangup() : NamedRequest(Json::Value()) {}
};
class CReqVideoTalkPeerRefuse : public PlainRequest<"VideoTalkPeer.refuse"> {
public:
    CReqVideoTalkPeerRefuse() : NamedRequest(Json::Value()) {}
};
class CReqVideoTalkPeerCancel : public PlainRequest<"VideoTalkPeer.cancel"> {
public:
    CReqVideoTalkPeerCancel() : NamedRequest(Json::Value()) {}
};

class CReqVideoTalkPeerAnswer : public PlainRequest<"VideoTalkPeer.answer"> {
public:
    CReqVideoTalkPeerAnswer() : NamedRequest(OneParam("Talkback", Json::Value())) {}
};

using CReqVideoTalkPeerRemoteTalkControl = NamedRequest<"VideoTalkPeer.remoteTalkControl", JsonReqRes>;

// A talk-state push of the device: it is only ever read.
class CReqVideoTalkPeerNotifyState {
public:
    static constexpr std::string_view kMethod = "client.notifyTalkState";

    // VK_ERROR_BAD_REPLY for a message of another method.
    static int Decode(JsonView root, TalkStateInfo& info);
};

// A VideoTalkPeer object for the channel, destroyed with a wait of 1 ms.
DeviceObject OpenVideoTalkPeer(CDevice& device, int32_t channel, int waitMs);

}  // namespace VELKOR
