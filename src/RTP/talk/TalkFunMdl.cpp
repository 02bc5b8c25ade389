#include "RTP/talk/TalkFunMdl.h"

#include <algorithm>

#include "RTP/talk/AacEncoder.h"
#include "core/Device.h"
#include "core/LastError.h"
#include "core/Manager.h"
#include "core/requests/ControlActions.h"
#include "foundation/JsonFields.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

constexpr std::string_view kInviteMethod = CReqVideoTalkPeerInvite::kMethod;
constexpr int kLoudSampleRate = 48'000;
constexpr uint32_t kLoudFrameLength = 3840;

// Numbers of the local renderer's audio, by the device's encode type.
int32_t LocalCodeOf(const TalkAudioFormat& format) {
    switch (format.encodeType) {
        case VK_TALK_AUDIO_PCM: return format.bitsPerSample == 16 ? 1 : 0;
        case VK_TALK_AUDIO_ADPCM: return 1;
        case VK_TALK_AUDIO_G711A: return 2;
        case VK_TALK_AUDIO_G711MU: return 4;
        case VK_TALK_AUDIO_G726: return 5;
        case VK_TALK_AUDIO_AMR: return 3;
        case VK_TALK_AUDIO_AAC: return 8;
        default: return -1;
    }
}

std::string LocalMediaAddress(CDevice& device, const StartTalkParam& param) {
    std::string address(FieldText(param.mediaAddress));
    if (address.empty()) address = device.LocalAddress();
    return address.substr(0, sizeof param.mediaAddress - 1);
}

}  // namespace

TalkSession::TalkSession(CDevice& device, VK_TalkCallback callback, void* user)
    : device_(device.shared_from_this()), handle_(NewHandle()), callback_(callback), user_(user) {}

void TalkSession::Notify(TalkDataType type, Bytes data) {
    if (const auto pass = calls_.Enter()) {
        CallHost("the talk callback", callback_, handle_, type, data.data(),
                 static_cast<uint32_t>(data.size()), 0, user_);
    }
}

bool TalkSession::EndStart() {
    std::scoped_lock lock(mutex_);
    starting_ = false;
    return !stopped_;
}

bool TalkSession::MayEnd() {
    std::scoped_lock lock(mutex_);
    stopped_ = true;
    return !starting_;
}

void TalkSession::SetRender(std::shared_ptr<CVideoRender> render) {
    std::scoped_lock lock(mutex_);
    render_ = std::move(render);
}

std::shared_ptr<CVideoRender> TalkSession::TakeRender() {
    std::scoped_lock lock(mutex_);
    return std::exchange(render_, nullptr);
}

void TalkSession::Render(Bytes data) {
    // Under the lock: a renderer that has been given back may be another play's by now.
    std::scoped_lock lock(mutex_);
    if (render_) render_->InputData(data);
}

void TalkSession::OnState(const TalkStateInfo& info) {
    if (info.state == TalkState::kAnswer && media) {
        media->SetRemote(info.mediaAddress, {.audio = info.audioPort, .video = info.videoPort});
        const TalkAudioFormat& format = info.audioFormat;
        // This thread reads every device's replies, and must not wait for a name server.
        media->OpenMediaAside({format.encodeType, format.sampleRate, format.bitsPerSample});
    }
    const int32_t changed = 1;
    Notify(VK_TALK_STATE, AsBytes(&changed, sizeof changed));
}

int CTalkFunMdl::Start() {
    AacWrapInit();
    std::scoped_lock lock(localMutex_);
    localRender_ = renders_.GetRender(NoWindow());
    return VK_OK;
}

int CTalkFunMdl::Stop() {
    for (const auto& session : sessions_.TakeAll()) EndTalk(*session);
    CloseLocalRender();
    std::vector<std::shared_ptr<TalkSession>> members;
    {
        std::scoped_lock lock(broadcast_.mutex);
        members = broadcast_.members;
    }
    for (const auto& member : members) EndMember(member);

    std::shared_ptr<CVideoRender> render;
    {
        std::scoped_lock lock(localMutex_);
        render = std::exchange(localRender_, nullptr);
        recording_ = false;
    }
    if (render) {
        render->CloseAudioCapture();
        render->Close();
        renders_.ReleaseRender(render);
    }
    AacWrapCleanup();
    return VK_OK;
}

int CTalkFunMdl::ReleaseDevice(CDevice& device) {
    bool ended = false;
    for (const auto& session : sessions_.TakeAllOf(device)) ended |= EndTalk(*session);
    if (ended) CloseLocalRender();
    std::vector<std::shared_ptr<TalkSession>> members;
    {
        std::scoped_lock lock(broadcast_.mutex);
        std::ranges::copy_if(broadcast_.members, std::back_inserter(members),
                             [&](const auto& member) { return &member->Device() == &device; });
    }
    for (const auto& member : members) EndMember(member);
    return VK_OK;
}

CTalkFunMdl::DeviceFormats CTalkFunMdl::ReadFormats(CDevice& device) {
    auto& settings = device.Attachment<TalkSettings>();
    DeviceFormats formats;
    {
        std::scoped_lock lock(settings.mutex);
        formats = {settings.audio, settings.video, settings.withLocalAudio};
    }

    const int32_t code = LocalCodeOf(formats.audio);
    if (code < 0) return formats;  // the local audio stays as it was
    std::scoped_lock lock(localMutex_);
    local_.code = code;
    local_.sampleRate = formats.audio.sampleRate;
    local_.bitsPerSample = formats.audio.bitsPerSample;
    local_.frameLength = formats.audio.sampleRate == kLoudSampleRate
                             ? kLoudFrameLength
                             : static_cast<uint32_t>(formats.audio.sampleRate) *
                                   static_cast<uint32_t>(formats.audio.bitsPerSample) / 200;
    return formats;
}

std::shared_ptr<CVideoRender> CTalkFunMdl::LocalRender() {
    std::scoped_lock lock(localMutex_);
    return localRender_;
}

int CTalkFunMdl::OpenLocalRender(bool sixteenBits) {
    const auto render = LocalRender();
    if (!render) return VK_ERROR_NO_AUDIO_RENDER;
    if (!render->Open(StreamMode::kLive, sixteenBits ? RenderType::kLocalAudio16 : RenderType::kLocalAudio)) {
        return VK_ERROR_OPEN_SOUND;
    }
    return VK_OK;
}

void CTalkFunMdl::CloseLocalRender() {
    if (const auto render = LocalRender()) {
        render->StopSound();
        render->Close();
    }
}

HandleOrError CTalkFunMdl::StartTalk(DeviceHold held, const StartTalkParam* in, int32_t reserved) {
    std::optional<DeviceHold> hold(std::move(held));
    CDevice& device = **hold;
    if (!IsMethodSupported(device, kInviteMethod, kDefaultWait)) return VK_ERROR_UNSUPPORTED;
    // A structure too short to name its channel would call channel 0.
    if (!in || !Covers(*in, &StartTalkParam::channel) || reserved == 0) return VK_ERROR_INVALID_PARAM;
    const StartTalkParam param = WorkingCopy(*in);

    const DeviceFormats formats = ReadFormats(device);
    if (formats.audio.encodeType != VK_TALK_AUDIO_PCM) return VK_ERROR_INVALID_TYPE;
    if (formats.withLocalAudio) {
        bool sixteenBits = false;
        {
            std::scoped_lock lock(localMutex_);
            sixteenBits = local_.code == 1;
        }
        if (const int error = OpenLocalRender(sixteenBits)) return error;
        DebugPrint("Start Decode.\n");
    }

    auto session = std::make_shared<TalkSession>(device, param.callback, param.user);
    session->media = CRTPUdpMediaTransmiter::Create(Manager().Network(), true, true, device.PeerAddress());
    session->media->SetLocalPorts({.audio = param.rtpPortBase, .video = param.rtpPortBase + 1});
    session->media->SetFrameSink([weak = std::weak_ptr(session)](Bytes frame, bool isAudio) {
        if (const auto talk = weak.lock())
            talk->Notify(isAudio ? VK_TALK_AUDIO_FRAME : VK_TALK_VIDEO_FRAME, frame);
    });
    // Its callbacks carry the handle from the first request on, and a logout must find it.
    sessions_.Add(session->Handle(), session);

    const int error = [&]() -> int {
        session->peer = OpenVideoTalkPeer(device, param.channel, param.waitMs);
        if (!session->peer) return VK_ERROR_NO_OBJECT;
        if (const int failure = Attach(*session, param.waitMs)) return failure;

        CReqVideoTalkPeerInvite invite({
            .number = param.channel,
            .audioPort = param.rtpPortBase,
            .mediaAddress = LocalMediaAddress(device, param),
            .type = TalkInvitation::Type::kTalk,
            .audio = formats.audio,
            .video = formats.video,
        });
        if (const int failure = session->peer.Send(invite, param.waitMs)) return failure;

        if (!formats.withLocalAudio) return VK_OK;
        auto render = renders_.GetRender(param.window ? param.window : NoWindow());
        if (!render) return VK_ERROR_NO_RENDER;
        session->SetRender(render);
        return render->Open(StreamMode::kLive, RenderType::kTalk) ? VK_OK : VK_ERROR_OPEN_RENDER;
    }();
    // From now on, whoever takes the talk out of the list ends it. A stop that did so meanwhile has left the
    // end to this thread.
    const bool stopped = !session->EndStart();
    if (!stopped && error == VK_OK) return session->Handle();

    // The talk's callbacks may be logging out, which waits for this call's hold.
    hold.reset();
    std::shared_ptr<TalkSession> ending = stopped ? session : nullptr;
    if (!stopped) {
        // A logout under way finds the talk in the list, and ends it while the device still listens.
        if (const DeviceHold stillIn = device.Hold()) ending = sessions_.Take(session->Handle());
    }
    if (ending) {
        ending->EndCalls();
        const DeviceHold stillIn = device.Hold();
        EndSession(*ending, error == VK_OK ? std::optional(kDefaultWait) : std::nullopt);
        if (formats.withLocalAudio) CloseLocalRender();
    }
    if (error != VK_OK) return error;
    return session->Handle();
}

int CTalkFunMdl::Attach(TalkSession& session, int waitMs) {
    // Routed before the attach goes out, as the device may push at once.
    CReqVideoTalkPeerAttachState attach(session.peer.Id());
    session.proc = attach.Proc();
    const std::weak_ptr<TalkSession> weak = session.weak_from_this();
    session.states = Subscriber::ForCallback(session.Device(), session.proc, [weak](const Push& push) {
        TalkStateInfo info;
        if (CReqVideoTalkPeerNotifyState::Decode(push.root, info) != VK_OK) return;
        if (const auto talk = weak.lock()) talk->OnState(info);
    });
    if (!session.states) return VK_ERROR_SEND;

    if (const int error = session.peer.Send(attach, waitMs)) return error;
    session.attached = true;
    return VK_OK;
}

void CTalkFunMdl::Detach(TalkSession& session) {
    if (!session.attached) return;
    CReqVideoTalkPeerDetachState detach(session.peer.Id(), session.proc);
    session.peer.Send(detach, 1);
    session.attached = false;
}

void CTalkFunMdl::EndSession(TalkSession& session, std::optional<int> hangUpWaitMs) {
    if (hangUpWaitMs && session.peer) {
        CReqVideoTalkPeerHangup hangup;
        session.peer.Send(hangup, *hangUpWaitMs);
    }
    Detach(session);
    session.peer = DeviceObject();  // destroyed with a wait of 1 ms
    session.states.Close();
    if (session.media) session.media->Close();
    if (const auto render = session.TakeRender()) {
        render->Close();
        renders_.ReleaseRender(render);
    }
}

bool CTalkFunMdl::EndTalk(TalkSession& session) {
    // First, as a callback that is running may be logging out, and a logout waits for the device's holds.
    session.EndCalls();
    if (!session.MayEnd()) return false;
    EndSession(session, kDefaultWait);
    return true;
}

int CTalkFunMdl::SendTalkData(VK_HANDLE talk, const TalkDataParam* in) {
    if (!talk || !HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const auto session = sessions_.Find(talk);
    if (!session) return VK_ERROR_INVALID_HANDLE;
    const TalkDataParam param = WorkingCopy(*in);
    if (!session->media->IsMediaOpen()) return VK_ERROR_TALK_NOT_OPEN;
    if (!param.data) return VK_ERROR_INVALID_PARAM;
    return session->media->SendAudio({param.data, param.length}) ? VK_OK : VK_ERROR_SEND;
}

int CTalkFunMdl::StopTalk(VK_HANDLE talk) {
    const auto session = talk ? sessions_.Take(talk) : nullptr;
    if (!session) return VK_ERROR_INVALID_HANDLE;
    // A logout meanwhile no longer finds the talk, so it waits for the hang-up to go out. Taken once the
    // callbacks are over, as one that is running may be logging out.
    session->EndCalls();
    const DeviceHold hold = session->Device().Hold();
    if (EndTalk(*session)) CloseLocalRender();  // the one renderer serves every talk
    return VK_OK;
}

VK_BOOL CTalkFunMdl::SetDeviceMode(CDevice& device, int32_t type, const void* record) {
    auto& settings = device.Attachment<TalkSettings>();
    // Copies the host's record, by its size, into `field`.
    const auto store = [record](auto& field, std::mutex& mutex) -> VK_BOOL {
        const auto* given = static_cast<const std::remove_reference_t<decltype(field)>*>(record);
        if (!HasSize(given)) {
            CLastError::SetLastError(VK_ERROR_INVALID_PARAM);
            return VK_FALSE;
        }
        std::scoped_lock lock(mutex);
        field = WorkingCopy(*given);
        return VK_TRUE;
    };
    switch (type) {
        case VK_DEVICE_MODE_TALK_WITH_AUDIO:
        case VK_DEVICE_MODE_TALK_WITHOUT_AUDIO: {
            std::scoped_lock lock(settings.mutex);
            settings.withLocalAudio = type == VK_DEVICE_MODE_TALK_WITH_AUDIO;
            return VK_TRUE;
        }
        case VK_DEVICE_MODE_AUDIO_FORMAT: return store(settings.audio, settings.mutex);
        case VK_DEVICE_MODE_VIDEO_FORMAT: return store(settings.video, settings.mutex);
        case VK_DEVICE_MODE_BROADCAST: return store(broadcast_.settings, broadcast_.mutex);
        default: return VK_TRUE;  // a type of a later version
    }
}

int CTalkFunMdl::StartRecord() {
    const auto render = LocalRender();
    LocalAudio local;
    {
        std::scoped_lock lock(localMutex_);
        local = local_;
        if (local.frameLength == 0 || local.sampleRate == 0 || local.bitsPerSample <= 0) {
            return VK_ERROR_INVALID_PARAM;
        }
        if (recording_) return VK_OK;
    }
    if (!render) return VK_ERROR_FAILED;
    if (!render->OpenAudioCapture(OnCapture, local.bitsPerSample, local.sampleRate,
                                  static_cast<int>(local.frameLength), this)) {
        return VK_ERROR_FAILED;
    }
    std::scoped_lock lock(localMutex_);
    recording_ = true;
    return VK_OK;
}

int CTalkFunMdl::StopRecord() {
    const auto render = LocalRender();
    if (!render || !render->CloseAudioCapture()) return VK_ERROR_FAILED;
    std::scoped_lock lock(localMutex_);
    recording_ = false;
    return VK_OK;
}

void CTalkFunMdl::OnCapture(const uint8_t* samples, uint32_t size, void* self) {
    if (!samples || size == 0) return;
    auto& module = *static_cast<CTalkFunMdl*>(self);
    const Bytes data(samples, size);
    for (const auto& session : module.sessions_.All()) session->Notify(VK_TALK_LOCAL_AUDIO, data);

    std::scoped_lock lock(module.broadcast_.mutex);
    if (module.broadcast_.media && !module.broadcast_.members.empty())
        module.broadcast_.media->SendAudio(data);
}

VK_BOOL CTalkFunMdl::AudioDec(uint8_t* data, uint32_t length) {
    if (!data || length == 0) {
        CLastError::SetLastError(VK_ERROR_INVALID_PARAM);
        return VK_FALSE;
    }
    const auto render = LocalRender();
    if (!render) return VK_FALSE;
    bool eightBits = false;
    {
        std::scoped_lock lock(localMutex_);
        eightBits = local_.code == 0;
    }
    // The renderer takes 8-bit PCM unsigned, and devices send it signed: the caller's buffer is changed.
    if (eightBits) std::for_each(data, data + length, [](uint8_t& sample) { sample += 0x80; });
    return render->InputData({data, length}) ? VK_TRUE : VK_FALSE;
}

int CTalkFunMdl::AudioDecEx(VK_HANDLE talk, uint8_t* data, uint32_t length) {
    if (!data || length == 0) return VK_ERROR_INVALID_PARAM;
    if (!talk) {
        AudioDec(data, length);
        return VK_OK;
    }
    const auto session = sessions_.Find(talk);
    if (!session) return VK_ERROR_INVALID_HANDLE;
    session->Render({data, length});
    return VK_OK;
}

int CTalkFunMdl::Refuse(CDevice& device, const TalkRefuseParam* in, int waitMs) {
    // A structure too short to name its channel would refuse the call on channel 0.
    if (!in || !Covers(*in, &TalkRefuseParam::channel)) return VK_ERROR_INVALID_PARAM;
    const TalkRefuseParam param = WorkingCopy(*in);
    const DeviceObject peer = OpenVideoTalkPeer(device, param.channel, waitMs);
    CReqVideoTalkPeerRefuse refuse;
    return peer.Send(refuse, waitMs);
}

int CTalkFunMdl::RemoteTalkControl(CDevice& device, const TalkControlParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    const TalkControlParam param = WorkingCopy(*in);
    const DeviceObject peer = OpenVideoTalkPeer(device, 0, waitMs);
    CReqVideoTalkPeerRemoteTalkControl control;
    Json::Value params(Json::objectValue);
    TalkControlToJson(params, param.action);
    control.SetParams(std::move(params));
    return peer.Send(control, waitMs);
}

}  // namespace VELKOR
