#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <velkor/talk.h>

#include "RTP/RTPUdpMediaTransmiter.h"
#include "RTP/render/RenderManagerMdl.h"
#include "RTP/talk/VideoTalkPeerRequests.h"
#include "core/Device.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "core/Subscriber.h"
#include "foundation/Gate.h"

namespace VELKOR {

// A login's talk settings, which VK_SetDeviceMode changes.
struct TalkSettings {
    std::mutex mutex;  // guards all below
    TalkAudioFormat audio = MakeVersioned<TalkAudioFormat>();
    TalkVideoFormat video = MakeVersioned<TalkVideoFormat>();
    bool withLocalAudio = true;
};

// A call with a device, or a device's membership of the broadcast. Destroying it ends what it holds on the
// device and waits for its callbacks.
//
// A talk is listed before its start sends anything, since its callbacks may come and stop it meanwhile. The
// members below the callback's belong to whoever starts the talk and then to whoever ends it: a stop that
// comes while the start is under way leaves the end to the start. Whatever calls the host keeps the session
// for the length of the call, as the host may stop the talk from there.
class TalkSession : public std::enable_shared_from_this<TalkSession> {
public:
    // Without a callback for a broadcast member.
    TalkSession(CDevice& device, VK_TalkCallback callback, void* user);

    CDevice& Device() const { return *device_; }
    VK_HANDLE Handle() const { return handle_; }
    // Calls the host until EndCalls.
    void Notify(TalkDataType type, Bytes data);
    // Once this returns, the host's callback is not running on another thread, and is not called again.
    void EndCalls() { calls_.Close(); }

    // Of the push handler, on a network thread.
    void OnState(const TalkStateInfo& info);

    // The start is over: false when a stop came meanwhile, and the start is to end the talk.
    bool EndStart();
    // For a stop: false while the start is under way, which then ends the talk.
    bool MayEnd();

    // The renderer of the device's media, which the host feeds with VK_AudioDecEx.
    void SetRender(std::shared_ptr<CVideoRender> render);
    std::shared_ptr<CVideoRender> TakeRender();
    void Render(Bytes data);

    DeviceObject peer;
    uint32_t proc = 0;
    bool attached = false;
    Subscriber states;
    std::shared_ptr<CRTPUdpMediaTransmiter> media;  // null for a broadcast member

private:
    const std::shared_ptr<CDevice> device_;
    const VK_HANDLE handle_;
    const VK_TalkCallback callback_;
    void* const user_;
    Gate calls_;  // admits the host's callbacks until EndCalls

    std::mutex mutex_;  // guards the members below
    bool starting_ = true;
    bool stopped_ = false;
    std::shared_ptr<CVideoRender> render_;
};

// Talks with door stations and cameras, the local audio renderer, and the audio broadcast.
class CTalkFunMdl : public IFunMdl {
public:
    CTalkFunMdl(CManager& manager, CRenderManagerMdl& renders) : IFunMdl(manager), renders_(renders) {}

    int Start() override;
    int Stop() override;
    int ReleaseDevice(CDevice& device) override;

    // Takes the device's hold, so that it can let go of it before it waits for the talk's callbacks.
    HandleOrError StartTalk(DeviceHold held, const StartTalkParam* in, int32_t reserved);
    int SendTalkData(VK_HANDLE talk, const TalkDataParam* in);
    int StopTalk(VK_HANDLE talk);

    // Sets the last error itself.
    VK_BOOL SetDeviceMode(CDevice& device, int32_t type, const void* record);

    int StartRecord();
    int StopRecord();
    VK_BOOL AudioDec(uint8_t* data, uint32_t length);
    int AudioDecEx(VK_HANDLE talk, uint8_t* data, uint32_t length);

    int AudioBroadcastAddDev(CDevice& device);
    int AudioBroadcastDelDev(CDevice& device);

    // For VK_ControlDevice.
    static int Refuse(CDevice& device, const TalkRefuseParam* in, int waitMs);
    static int RemoteTalkControl(CDevice& device, const TalkControlParam* in, int waitMs);

private:
    // What the local renderer and the microphone work with, from the audio format read last.
    struct LocalAudio {
        uint32_t frameLength = 640;
        int32_t sampleRate = 8000;
        int32_t bitsPerSample = 16;
        int32_t code = -1;  // -1 unknown, 0 8-bit PCM, 1 16-bit PCM, ...
    };

    struct Broadcast {
        std::mutex mutex;  // guards all below
        std::vector<std::shared_ptr<TalkSession>> members;
        std::shared_ptr<CRTPUdpMediaTransmiter> media;
        BroadcastParam settings = MakeVersioned<BroadcastParam>();
    };

    struct DeviceFormats {
        TalkAudioFormat audio;
        TalkVideoFormat video;
        bool withLocalAudio;
    };
    DeviceFormats ReadFormats(CDevice& device);

    int OpenLocalRender(bool sixteenBits);
    void CloseLocalRender();
    std::shared_ptr<CVideoRender> LocalRender();
    // Ends a session that has left its list, hanging up with this wait unless there is none.
    void EndSession(TalkSession& session, std::optional<int> hangUpWaitMs);
    // Ends a talk that has left its list, once its callbacks are over, unless its start is under way, which
    // then ends it. True when it was ended here.
    bool EndTalk(TalkSession& session);
    int Attach(TalkSession& session, int waitMs);
    // Stops the state pushes, without waiting for the reply.
    static void Detach(TalkSession& session);
    static void OnCapture(const uint8_t* samples, uint32_t size, void* self);
    void EndMember(const std::shared_ptr<TalkSession>& member);

    CRenderManagerMdl& renders_;
    HandleTable<TalkSession> sessions_;
    Broadcast broadcast_;

    std::mutex localMutex_;  // guards all below
    LocalAudio local_;
    bool recording_ = false;
    std::shared_ptr<CVideoRender> localRender_;
};

}  // namespace VELKOR
