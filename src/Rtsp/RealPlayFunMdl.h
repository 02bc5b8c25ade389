// Live view: plays a device's RTSP stream, hands its packets to the host, saves them, and renders them in the
// host's window through the play library.
#pragma once

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include <velkor/live.h>

#include "RTP/render/RenderManagerMdl.h"
#include "Rtsp/OperateStream.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"

namespace VELKOR {

// Thread-safe. Every operation on a play fails with VK_ERROR_INVALID_HANDLE for a handle that no play holds.
class CRealPlayFunMdl : public IFunMdl {
public:
    static constexpr int kSaveFlushPackets = 20;

    CRealPlayFunMdl(CManager& manager, CRenderManagerMdl& renders) : IFunMdl(manager), renders_(renders) {}

    int Start() override { return Stop(); }
    int Stop() override;
    int ReleaseDevice(CDevice& device) override;
    void KeepAliveStreams() override;

    HandleOrError RealPlay(CDevice& device, const RealPlayParam* param);
    int StopRealPlay(VK_HANDLE play);
    static int QueryRealPlayURL(CDevice& device, const RealPlayUrlQuery* query, RealPlayUrl* url);

    int OpenSound(VK_HANDLE play);
    int CloseSound();
    int SetVolume(VK_HANDLE play, int percent);
    int ClientGetVideoEffect(VK_HANDLE play, VideoEffectParam* effect);
    int ClientSetVideoEffect(VK_HANDLE play, const VideoEffectParam* effect);
    int SaveRealData(VK_HANDLE play, const SaveRealDataParam* param);
    int StopSaveRealData(VK_HANDLE play);
    int CapturePicture(VK_HANDLE play, const CapturePictureParam* param);
    int AdjustFluency(VK_HANDLE play, const FluencyParam* param);
    // The bytes since the previous call, or -1 for a play that is not open.
    int32_t GetStatiscFlux(VK_HANDLE play);

    // The device's encoder object of one stream, and its end. Live view itself needs neither.
    static int VideoEncodeInstance(CDevice& device, int channel, int group, int streamType, int media,
                                   uint32_t& objectId);
    static int VideoEncodeDestroy(CDevice& device, uint32_t objectId);

    // For the plays with a render that start from now on.
    void SetDrawCallback(VK_DrawCallback callback, void* user);
    void SetDecodeCallback(VK_DecodeCallback callback, void* user, void* extra);

private:
    struct PlayRecord;

    static int OnStreamData(COperateStream& stream, const StreamMediaRecord& media, size_t recordSize,
                            const int* kind, void* user);

    std::shared_ptr<PlayRecord> Find(VK_HANDLE play) const;
    // Runs `operation` on the play's render; VK_ERROR_SYSTEM without one.
    template <class Operation>
    int OnRender(VK_HANDLE play, Operation operation);
    int ClosePlay(PlayRecord& record);
    void ReleasePlays(const std::vector<std::shared_ptr<PlayRecord>>& records);

    CRenderManagerMdl& renders_;

    mutable std::mutex mutex_;                        // guards plays_ and the callbacks
    std::vector<std::shared_ptr<PlayRecord>> plays_;  // oldest first
    DrawCallbackSet draw_;
    DecodeCallbackSet decode_;
};

}  // namespace VELKOR
