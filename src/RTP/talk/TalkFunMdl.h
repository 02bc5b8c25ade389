#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <velkor/talk.h>

#include "RTP/RTPUdpMediaTransmiter.h"
#include "RTP/render/RenderManagerMdl.h"
#include "RTP/talk/VideoTalkPeerRequests.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "core/Subscriber.h"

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
class TalkSession {
public:
    // Without a callback for a broadcast member.
    TalkSession(CDevice& device, VK_TalkCallback callback, void* user);

    CDevice& Device() const { return *device_; }
    VK_HANDLE Handle() const { return handle_; }
    void Notify(TalkDataType type, Bytes data) const;

    // Of the push handler, on a network thread.
    void OnState(const TalkStateInfo& info);

    DeviceObject peer;
    uint32_t proc = 0;
    bool attached = false;
    Subscriber states;
    std::shared_ptr<CRTPUdpMediaTransmiter> media;  // null for a broadcast member
    std::shared_ptr<CVideoRender> render;

private:
    const std::shared_ptr<CDevice> device_;
    const VK_HANDLE handle_;
    const VK_TalkCallback callback_;
    void* const user_;
};

// Talks with door stations and cameras, the local audio renderer, and the audio broadcast.
class CTalkFunMdl : public IFunMdl {
public:
    CTalkFunMdl(CManager& manager, CRenderManagerMdl& renders) : IFunMdl(manager), renders_(renders) {}

    int Start() override;
    int Stop() override;
    int ReleaseDevice(CDevice& device) override;

    HandleOrError StartTalk(CDevice& device, const StartTalkParam* in, int32_t reserved);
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
