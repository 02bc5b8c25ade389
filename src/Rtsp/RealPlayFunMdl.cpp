#include "Rtsp/RealPlayFunMdl.h"

#include <algorithm>

#include "core/Device.h"
#include "core/DeviceFunMdl.h"
#include "core/DeviceObject.h"
#include "core/Manager.h"
#include "foundation/Log.h"
#include "foundation/Names.h"
#include "foundation/Text.h"
#include "foundation/Thread.h"
#include "foundation/Versioned.h"

namespace VELKOR {
namespace {

constexpr size_t kMaxUrlLength = 255;

using CReqVideoEncodeInstance = InstanceRequest<"devVideoEncode.factory.instance">;
using CReqVideoEncodeDestroy = PlainRequest<"devVideoEncode.destroy">;
constexpr int kDestroyWaitMs = 1;

std::string UrlHost(const std::string& address) {
    // An IPv6 address holds colons, which would read as the start of a port.
    if (address.find(':') != std::string::npos && !address.starts_with('[')) return "[" + address + "]";
    return address;
}

}  // namespace

struct CRealPlayFunMdl::PlayRecord {
    VK_HANDLE handle = nullptr;
    std::shared_ptr<CDevice> device;
    std::shared_ptr<COperateStream> stream;
    VK_RealDataCallback callback = nullptr;
    void* user = nullptr;
    std::shared_ptr<CVideoRender> render;
    bool soundOn = false;  // guarded by the module's mutex

    std::mutex saveMutex;  // guards the three below
    FILE* saveFile = nullptr;
    bool saveFailed = false;
    int packets = 0;
};

std::shared_ptr<CRealPlayFunMdl::PlayRecord> CRealPlayFunMdl::Find(VK_HANDLE play) const {
    std::scoped_lock lock(mutex_);
    const auto found = std::find_if(plays_.begin(), plays_.end(),
                                    [play](const auto& record) { return record->handle == play; });
    return found == plays_.end() ? nullptr : *found;
}

HandleOrError CRealPlayFunMdl::RealPlay(CDevice& device, const RealPlayParam* param) {
    const RealPlayParam copy = param ? WorkingCopy(*param) : MakeVersioned<RealPlayParam>();
    if (!copy.url) {
        LOG_ERROR("no URL to play");
        return VK_ERROR_INVALID_PARAM;
    }
    StreamDescriptor descriptor;
    descriptor.url = std::string(copy.url->url, strnlen(copy.url->url, kMaxUrlLength));
    descriptor.userName = device.Account().userName;
    descriptor.password = device.Account().password;

    auto record = std::make_shared<PlayRecord>();
    record->handle = NewHandle();
    record->device = device.shared_from_this();
    record->callback = copy.callback;
    record->user = copy.user;

    if (copy.window) {
        record->render = renders_.GetRender(copy.window);
        if (!record->render) {
            LOG_ERROR("Render Open error");
            return VK_ERROR_NO_RENDER;
        }
        if (!record->render->Open(StreamMode::kLive, RenderType::kLiveView)) {
            LOG_ERROR("Decode Open error");
            renders_.ReleaseRender(record->render);
            return VK_ERROR_OPEN_RENDER;
        }
        std::scoped_lock lock(mutex_);
        DrawCallbackSet draw = draw_;
        DecodeCallbackSet decode = decode_;
        draw.device = decode.device = device.Handle();
        draw.stream = decode.stream = record->handle;
        record->render->SetDrawCallback(draw);
        record->render->SetDecodeCallback(decode);
    }

    descriptor.callback = OnStreamData;
    descriptor.user = record.get();
    descriptor.kind = kStreamLive;
    descriptor.requestId = CManager::NextRequestId();
    descriptor.hostValues[0] = copy.reserved1;
    descriptor.hostValues[1] = copy.reserved2;
    const std::string url = descriptor.url;
    record->stream = std::make_shared<COperateStream>(device, Manager().Network(), std::move(descriptor));

    // In the list before the session starts, since its packets may come before this returns.
    {
        std::scoped_lock lock(mutex_);
        plays_.push_back(record);
    }
    const int started = record->stream->Start(url, 1.0F);
    if (started < 0) {
        LOG_ERROR("start rtsp client error");
        {
            std::scoped_lock lock(mutex_);
            std::erase(plays_, record);
        }
        ClosePlay(*record);
        return started == VK_ERROR_INVALID_PARAM ? VK_ERROR_INVALID_PARAM : VK_ERROR_FAILED;
    }
    return record->handle;
}

int CRealPlayFunMdl::OnStreamData(COperateStream& /*stream*/, const StreamMediaRecord& media, size_t /*size*/,
                                  const int* /*kind*/, void* user) {
    auto* const record = static_cast<PlayRecord*>(user);
    if (!record || !media.data) return -1;
    const Bytes data(media.data, static_cast<size_t>(media.length));
    if (record->render) record->render->InputData(data);
    {
        std::scoped_lock lock(record->saveMutex);
        if (record->saveFile) {
            if (std::fwrite(data.data(), 1, data.size(), record->saveFile) != data.size())
                record->saveFailed = true;
            if (++record->packets % kSaveFlushPackets == 0 && std::fflush(record->saveFile) != 0) {
                record->saveFailed = true;
            }
        }
    }
    // Last, as the host may stop this play from here, and the record goes with it.
    CallHost("the live view's data callback", record->callback, record->handle, media.data,
             static_cast<uint32_t>(media.length), 0, record->user);
    return 1;
}

int CRealPlayFunMdl::ClosePlay(PlayRecord& record) {
    int result = VK_OK;
    if (record.stream) record.stream->Close();
    if (record.render) {
        if (!record.render->Close()) result = VK_ERROR_CLOSE_RENDER;
        record.render->SetDrawCallback({});
        record.render->SetDecodeCallback({});
        renders_.ReleaseRender(record.render);
        record.render.reset();
    }
    std::scoped_lock lock(record.saveMutex);
    if (record.saveFile) std::fclose(std::exchange(record.saveFile, nullptr));
    return result;
}

int CRealPlayFunMdl::StopRealPlay(VK_HANDLE play) {
    std::shared_ptr<PlayRecord> record;
    {
        std::scoped_lock lock(mutex_);
        const auto found = std::find_if(plays_.begin(), plays_.end(),
                                        [play](const auto& entry) { return entry->handle == play; });
        if (found != plays_.end()) {
            record = *found;
            plays_.erase(found);
        }
    }
    if (!record) {
        LOG_ERROR("stop real play error: invalid handle");
        return VK_ERROR_INVALID_HANDLE;
    }
    // Outside the lock: closing waits for the play's callbacks, which may call this module.
    return ClosePlay(*record);
}

void CRealPlayFunMdl::ReleasePlays(const std::vector<std::shared_ptr<PlayRecord>>& records) {
    for (const auto& record : records) ClosePlay(*record);
}

int CRealPlayFunMdl::Stop() {
    std::vector<std::shared_ptr<PlayRecord>> records;
    {
        std::scoped_lock lock(mutex_);
        records.swap(plays_);
    }
    ReleasePlays(records);
    return VK_OK;
}

int CRealPlayFunMdl::ReleaseDevice(CDevice& device) {
    std::vector<std::shared_ptr<PlayRecord>> records;
    {
        std::scoped_lock lock(mutex_);
        const auto isOfDevice = [&device](const auto& record) { return record->device.get() == &device; };
        std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(records), isOfDevice);
        std::erase_if(plays_, isOfDevice);
    }
    ReleasePlays(records);
    return VK_OK;
}

void CRealPlayFunMdl::KeepAliveStreams() {
    std::vector<std::shared_ptr<COperateStream>> streams;
    {
        std::scoped_lock lock(mutex_);
        for (const auto& record : plays_) streams.push_back(record->stream);
    }
    for (const auto& stream : streams) stream->KeepAliveStream();
}

int CRealPlayFunMdl::QueryRealPlayURL(CDevice& device, const RealPlayUrlQuery* query, RealPlayUrl* url) {
    if (!query || !url) return VK_ERROR_INVALID_HANDLE;
    const std::string text =
        Format("rtsp://%s/cam/realmonitor?channel=%d&subtype=%d", UrlHost(device.Account().address).c_str(),
               query->channel + 1, query->subtype);
    CopyText(text, url->url);
    return VK_OK;
}

template <class Operation>
int CRealPlayFunMdl::OnRender(VK_HANDLE play, Operation operation) {
    const auto record = Find(play);
    if (!record) return VK_ERROR_INVALID_HANDLE;
    if (!record->render) return VK_ERROR_SYSTEM;
    return operation(*record, *record->render);
}

int CRealPlayFunMdl::OpenSound(VK_HANDLE play) {
    return OnRender(play, [this](PlayRecord& record, CVideoRender& render) {
        if (!render.PlaySound()) return int{VK_ERROR_OPEN_SOUND};
        std::scoped_lock lock(mutex_);
        record.soundOn = true;
        return int{VK_OK};
    });
}

int CRealPlayFunMdl::CloseSound() {
    std::vector<std::shared_ptr<PlayRecord>> records;
    {
        std::scoped_lock lock(mutex_);
        records = plays_;
    }
    int result = VK_ERROR_NO_SOUND;
    for (const auto& record : records) {
        if (!record->render) {
            result = VK_ERROR_SYSTEM;
            continue;
        }
        {
            std::scoped_lock lock(mutex_);
            if (!record->soundOn) continue;
        }
        if (!record->render->StopSound()) {
            result = VK_ERROR_CLOSE_SOUND;
            continue;
        }
        std::scoped_lock lock(mutex_);
        record->soundOn = false;
        return VK_OK;
    }
    return result;
}

int CRealPlayFunMdl::SetVolume(VK_HANDLE play, int percent) {
    return OnRender(play, [percent](PlayRecord&, CVideoRender& render) {
        return render.SetVolume(percent) ? int{VK_OK} : int{VK_ERROR_SET_VOLUME};
    });
}

int CRealPlayFunMdl::ClientGetVideoEffect(VK_HANDLE play, VideoEffectParam* effect) {
    if (!effect || !Covers(*effect, &VideoEffectParam::saturation)) return VK_ERROR_INVALID_HANDLE;
    return OnRender(play, [effect](PlayRecord&, CVideoRender& render) {
        if (const auto color = render.GetColor()) {
            effect->brightness = color->brightness;
            effect->contrast = color->contrast;
            effect->hue = color->hue;
            effect->saturation = color->saturation;
        }
        return int{VK_OK};
    });
}

int CRealPlayFunMdl::ClientSetVideoEffect(VK_HANDLE play, const VideoEffectParam* effect) {
    if (!effect) return VK_ERROR_INVALID_HANDLE;
    ColorValues color{};
    if (Covers(*effect, &VideoEffectParam::saturation)) {
        color = {effect->brightness, effect->contrast, effect->hue, effect->saturation};
    }
    return OnRender(play, [color](PlayRecord&, CVideoRender& render) {
        return render.SetColor(color) ? int{VK_OK} : int{VK_ERROR_SET_EFFECT};
    });
}

int CRealPlayFunMdl::SaveRealData(VK_HANDLE play, const SaveRealDataParam* param) {
    const auto record = Find(play);
    if (!record) return VK_ERROR_INVALID_HANDLE;
    if (!param) return VK_ERROR_INVALID_HANDLE;
    // A path that the host's version of the structure does not hold would be read from beyond it.
    if (!Covers(*param, &SaveRealDataParam::path) || !param->path) return VK_ERROR_BAD_FILE;
    std::scoped_lock lock(record->saveMutex);
    if (record->saveFile) return VK_ERROR_ALREADY_SAVING;
    record->saveFile = std::fopen(param->path, "wb");
    if (!record->saveFile) return VK_ERROR_OPEN_FILE;
    record->saveFailed = false;
    record->packets = 0;
    return VK_OK;
}

int CRealPlayFunMdl::StopSaveRealData(VK_HANDLE play) {
    const auto record = Find(play);
    if (!record) return VK_ERROR_INVALID_HANDLE;
    std::scoped_lock lock(record->saveMutex);
    if (!record->saveFile) return VK_ERROR_NOT_SAVING;
    // Data that never reached the file must not pass for saved.
    const bool closed = std::fclose(std::exchange(record->saveFile, nullptr)) == 0;
    record->packets = 0;
    return closed && !record->saveFailed ? VK_OK : VK_ERROR_SYSTEM;
}

int CRealPlayFunMdl::CapturePicture(VK_HANDLE play, const CapturePictureParam* param) {
    if (!param) return VK_ERROR_INVALID_HANDLE;
    const char* const path = Covers(*param, &CapturePictureParam::path) ? param->path : nullptr;
    return OnRender(play, [path](PlayRecord&, CVideoRender& render) {
        return render.CatchPicture(path) ? int{VK_OK} : int{VK_ERROR_CAPTURE};
    });
}

int CRealPlayFunMdl::AdjustFluency(VK_HANDLE play, const FluencyParam* param) {
    if (!Find(play)) return VK_ERROR_INVALID_HANDLE;
    if (!param) return VK_ERROR_FAILED;
    const int level = Covers(*param, &FluencyParam::level) ? param->level : 0;
    return OnRender(play, [level](PlayRecord&, CVideoRender& render) {
        if (level < 0 || level > VK_MAX_FLUENCY_LEVEL) return int{VK_ERROR_FAILED};
        return render.AdjustFluency(level) ? int{VK_OK} : int{VK_ERROR_FAILED};
    });
}

int32_t CRealPlayFunMdl::GetStatiscFlux(VK_HANDLE play) {
    const auto record = Find(play);
    if (!record) return -1;
    std::scoped_lock lock(mutex_);
    const int32_t bytes = record->stream->ReadFluxStat();
    record->stream->StartFluxStat();
    return bytes;
}

int CRealPlayFunMdl::VideoEncodeInstance(CDevice& device, int channel, int group, int streamType, int media,
                                         uint32_t& objectId) {
    Json::Value params = OneParam("channel", channel);
    params["group"] = group;
    params["stream"] = std::string(StreamTypeToName(streamType));
    params["media"] = media;
    DeviceObject encoder =
        DeviceObject::Open<CReqVideoEncodeDestroy>(device, CReqVideoEncodeInstance(std::move(params)));
    if (!encoder) return encoder.Error();
    objectId = encoder.Release();
    return VK_OK;
}

int CRealPlayFunMdl::VideoEncodeDestroy(CDevice& device, uint32_t objectId) {
    return DeviceObject(device, objectId, CReqVideoEncodeDestroy::kMethod).Destroy(kDestroyWaitMs);
}

void CRealPlayFunMdl::SetDrawCallback(VK_DrawCallback callback, void* user) {
    std::scoped_lock lock(mutex_);
    draw_ = {.callback = callback, .user = user};
}

void CRealPlayFunMdl::SetDecodeCallback(VK_DecodeCallback callback, void* user, void* extra) {
    std::scoped_lock lock(mutex_);
    decode_ = {.callback = callback, .user = user, .extra = extra};
}

}  // namespace VELKOR
