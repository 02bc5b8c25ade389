#include "RTP/render/VideoRender.h"

#include <algorithm>

#include "RTP/render/PlayLibrary.h"
#include "foundation/Log.h"
#include "foundation/Thread.h"

namespace VELKOR {
namespace {

using Api = PlayEntryPoints;

constexpr uint32_t kSourceBufferSize = 921'600;
constexpr int32_t kWholePicture = 0;

bool Succeeded(std::optional<int32_t> result) { return result.value_or(0) != 0; }

bool CanPlay(const Api& api) {
    return api.SetStreamOpenMode && api.OpenStream && api.SetDisplayCallBack && api.CloseStream &&
           api.SetAudioCallBack && api.RigisterDrawFun && api.Play && api.PlaySoundShare &&
           api.SetDemuxCallBack && api.Stop && api.SetDecodeCallBack;
}

// Hosts count colours from 0 to 255, the play library from 0 to 128.
int32_t ToPlayColor(uint8_t value) { return (value + 1) / 2; }
uint8_t FromPlayColor(int32_t value) { return static_cast<uint8_t>(value == 0 ? 0 : 2 * int64_t{value} - 1); }

Bytes ViewOf(const uint8_t* data, int32_t size) { return data && size > 0 ? AsBytes(data, size) : Bytes(); }

DecodedFrame ToHost(const PlayFrame& from) {
    DecodedFrame to{
        .dwSize = sizeof to, .kind = from.kind, .samples = from.samples, .samplesSize = from.samplesSize};
    std::ranges::copy(from.planes, to.planes);
    std::ranges::copy(from.strides, to.strides);
    std::ranges::copy(from.widths, to.widths);
    std::ranges::copy(from.heights, to.heights);
    return to;
}

DecodedFrameInfo ToHost(const PlayFrameInfo& from) {
    return {.dwSize = sizeof(DecodedFrameInfo),
            .kind = from.kind,
            .sequence = from.sequence,
            .elapsedMs = from.elapsedMs,
            .width = from.width,
            .height = from.height,
            .frameRate = from.frameRate,
            .channels = from.channels,
            .bitsPerSample = from.bitsPerSample,
            .sampleRate = from.sampleRate,
            .backlog = from.backlog,
            .year = from.year,
            .month = from.month,
            .day = from.day,
            .hour = from.hour,
            .minute = from.minute,
            .second = from.second,
            .millisecond = from.millisecond};
}

template <class T>
T CopyUnder(std::mutex& mutex, const T& value) {
    std::scoped_lock lock(mutex);
    return value;
}

}  // namespace

template <class Function, class... Args>
std::optional<int32_t> CVideoRender::Call(Function function, Args... args) {
    std::shared_lock lock(stateMutex_);
    if (state_ != State::kOpen) return std::nullopt;
    const auto entryPoint = library_.EntryPoints().*function;
    if (!entryPoint) return std::nullopt;
    return entryPoint(port_, args...);
}

bool CVideoRender::SetWindow(Window window) {
    std::scoped_lock lock(stateMutex_);
    if (state_ != State::kClosed) return false;
    window_ = window;
    return true;
}

bool CVideoRender::Open(StreamMode mode, RenderType type) {
    std::scoped_lock lock(stateMutex_);
    if (state_ != State::kClosed || !CanPlay(library_.EntryPoints())) return false;

    const std::optional<int32_t> port = type == RenderType::kLocalAudio     ? kPlayPortPcm8
                                        : type == RenderType::kLocalAudio16 ? kPlayPortPcm16
                                                                            : library_.AllocPlayPort();
    if (!port) return false;

    const bool withSound = type != RenderType::kLiveView;
    port_ = *port;
    if (!StartStream(*port, mode, withSound)) {
        library_.FreePlayPort(port_.exchange(kNoPort));
        return false;
    }
    soundOn_ = withSound;
    state_ = State::kOpen;
    return true;
}

bool CVideoRender::StartStream(int32_t port, StreamMode mode, bool withSound) {
    const Api& api = library_.EntryPoints();
    if (!api.SetStreamOpenMode(port, mode == StreamMode::kRecording) ||
        !api.OpenStream(port, nullptr, 0, kSourceBufferSize)) {
        return false;
    }
    if (api.SetDisplayCallBack(port, OnDisplay, this) && api.SetAudioCallBack(port, OnAudio, this)) {
        // The stream plays without these two.
        api.SetDecodeCallBack(port, OnDecode, this);
        api.RigisterDrawFun(port, OnDraw, this);
        if (api.Play(port, window_) && (!withSound || api.PlaySoundShare(port))) {
            if (api.SetDemuxCallBack(port, OnDemux, this)) return true;
            api.Stop(port);
        }
    }
    api.CloseStream(port);
    return false;
}

bool CVideoRender::Close() {
    {
        std::scoped_lock lock(stateMutex_);
        if (state_ != State::kOpen) return false;
        state_ = State::kClosing;
    }
    SetDataSink(nullptr);

    // Without the lock: stopping waits for callbacks, which may be calling this render.
    const Api& api = library_.EntryPoints();
    const bool stopped = api.Stop && api.Stop(port_);
    const bool closed = api.CloseStream && api.CloseStream(port_);

    std::scoped_lock lock(stateMutex_);
    library_.FreePlayPort(port_.exchange(kNoPort));
    soundOn_ = stepping_ = false;
    state_ = State::kClosed;
    return stopped && closed;
}

bool CVideoRender::InputData(Bytes data) {
    return Succeeded(Call(&Api::InputData, data.data(), static_cast<uint32_t>(data.size())));
}

bool CVideoRender::CatchPicture(const char* path) { return path && Succeeded(Call(&Api::CatchPic, path)); }

bool CVideoRender::AdjustFluency(int level) {
    return level >= 0 && level <= kPlayMaxFluency && Succeeded(Call(&Api::AdjustFluency, level));
}

bool CVideoRender::SetColor(ColorValues color) {
    return Succeeded(Call(&Api::SetColor, kWholePicture, ToPlayColor(color.brightness),
                          ToPlayColor(color.contrast), ToPlayColor(color.saturation),
                          ToPlayColor(color.hue)));
}

std::optional<ColorValues> CVideoRender::GetColor() {
    int32_t brightness = 0, contrast = 0, saturation = 0, hue = 0;
    if (!Call(&Api::GetColor, kWholePicture, &brightness, &contrast, &saturation, &hue)) return std::nullopt;
    return ColorValues{FromPlayColor(brightness), FromPlayColor(contrast), FromPlayColor(hue),
                       FromPlayColor(saturation)};
}

bool CVideoRender::PlaySound() { return SwitchSound(true); }
bool CVideoRender::StopSound() { return SwitchSound(false); }

bool CVideoRender::SwitchSound(bool on) {
    std::scoped_lock lock(stateMutex_);
    if (state_ != State::kOpen || soundOn_ == on) return false;
    const Api& api = library_.EntryPoints();
    const auto entryPoint = on ? api.PlaySoundShare : api.StopSoundShare;
    if (!entryPoint || !entryPoint(port_)) return false;
    soundOn_ = on;
    return true;
}

bool CVideoRender::SetVolume(int percent) {
    return Succeeded(Call(&Api::SetVolume, static_cast<uint32_t>(percent) * kPlayMaxVolume / 100));
}

bool CVideoRender::OpenAudioCapture(PlayCaptureCallback callback, int bitsPerSample, int sampleRate,
                                    int frameLength, void* user) {
    const auto open = library_.EntryPoints().OpenAudioRecord;
    return open && open(callback, bitsPerSample, sampleRate, frameLength, 0, user);
}

bool CVideoRender::CloseAudioCapture() {
    // Asking for the entry point would load the library only to close what cannot be open.
    if (!library_.IsInUse()) return false;
    const auto close = library_.EntryPoints().CloseAudioRecord;
    return close && close();
}

void CVideoRender::SetDrawCallback(const DrawCallbackSet& set) {
    std::scoped_lock lock(callbackMutex_);
    draw_ = set;
}

void CVideoRender::SetDecodeCallback(const DecodeCallbackSet& set) {
    std::scoped_lock lock(callbackMutex_);
    decode_ = set;
}

void CVideoRender::SetDataSink(std::shared_ptr<const RenderDataSink> sink) {
    std::scoped_lock lock(callbackMutex_);
    sink_.swap(sink);
}

bool CVideoRender::Play() { return Succeeded(Call(&Api::Play, window_.load())); }
bool CVideoRender::Pause(bool paused) { return Succeeded(Call(&Api::Pause, paused)); }
bool CVideoRender::Slow() { return Succeeded(Call(&Api::Slow)); }
bool CVideoRender::Fast() { return Succeeded(Call(&Api::Fast)); }
bool CVideoRender::ChangeRate(int frameRate) { return Succeeded(Call(&Api::ChangeRate, frameRate)); }
std::optional<int> CVideoRender::GetFrameRate() { return Call(&Api::GetCurrentFrameRate); }

bool CVideoRender::Step() {
    const auto result = Call(&Api::OneByOne);
    if (result) stepping_ = true;
    return Succeeded(result);
}

bool CVideoRender::StopStepping() { return stepping_.exchange(false) && Play(); }

int CVideoRender::ResetBuffers() {
    int failures = 0;
    for (const PlayBuffer buffer :
         {kPlayVideoSource, kPlayAudioSource, kPlayVideoDecoded, kPlayAudioDecoded}) {
        const auto result = Call(&Api::ResetBuffer, buffer);
        if (!result) return -1;
        failures += !Succeeded(result);
    }
    return -(failures + !Succeeded(Call(&Api::ResetSourceBuffer)));
}

bool CVideoRender::AreBuffersEmpty() {
    return Call(&Api::GetSourceBufferRemain) == 0 && Call(&Api::GetBufferValue, kPlayVideoDecoded) == 0;
}

int CVideoRender::GetSourceBufferRemain() { return Call(&Api::GetSourceBufferRemain).value_or(0); }

std::optional<PlayTime> CVideoRender::QueryTime() {
    PlayTime time{};
    int32_t written = 0;
    Call(&Api::QueryInfo, kPlayQueryTime, &time, int32_t{sizeof time}, &written);
    return written == sizeof time ? std::optional(time) : std::nullopt;
}

// A callback may close the render and hand it back, so nothing below touches it after calling one.

void CVideoRender::Deliver(int32_t port, RenderDataKind kind, Bytes data, const RenderDataDetail& detail) {
    const auto sink = CopyUnder(callbackMutex_, sink_);
    if (port == port_ && sink && (sink->wanted & kind)) sink->onData(data, detail);
}

void CVideoRender::OnDisplay(int32_t port, const uint8_t* data, int32_t size, int32_t width, int32_t height,
                             void* self) {
    auto* render = static_cast<CVideoRender*>(self);
    if (render) render->Deliver(port, kRenderPictures, ViewOf(data, size), PictureDetail{width, height});
}

void CVideoRender::OnAudio(int32_t port, const uint8_t* samples, int32_t size, void* self) {
    auto* render = static_cast<CVideoRender*>(self);
    if (!render) return;
    render->Deliver(port, kRenderSamples, ViewOf(samples, size),
                    DescribeSamples(render->bitsPerSample_, render->sampleRate_));
}

void CVideoRender::OnDemux(int32_t port, const uint8_t* data, int32_t size, const PlayDemuxInfo* info,
                           void* self) {
    auto* render = static_cast<CVideoRender*>(self);
    if (!render || !info || port != render->port_) return;
    if (info->kind == kPlayVideo) {
        render->Deliver(port, kRenderEncodedVideo, ViewOf(data, size), DescribeVideoFrame(*info));
    } else if (info->kind == kPlayAudio) {
        render->bitsPerSample_ = info->bitsPerSample;
        render->sampleRate_ = info->sampleRate;
    }
}

void CVideoRender::OnDecode(int32_t port, const PlayFrame* frame, const PlayFrameInfo* info, void* self) {
    auto* render = static_cast<CVideoRender*>(self);
    if (!render) return;
    if (const int32_t ownPort = render->port_; port != ownPort) {
        LOG_ERROR("error port!!!m_iPlayPort = %d,nPort = %d", ownPort, port);
        return;
    }
    const auto set = CopyUnder(render->callbackMutex_, render->decode_);
    if (!set.callback || !set.device || !set.stream || !frame || !info) return;
    const DecodedFrame hostFrame = ToHost(*frame);
    const DecodedFrameInfo hostInfo = ToHost(*info);
    CallHost("the decode callback", set.callback, set.device, set.stream, &hostFrame, &hostInfo, set.user,
             set.extra);
}

void CVideoRender::OnDraw(int32_t port, void* context, void* self) {
    auto* render = static_cast<CVideoRender*>(self);
    if (!render || port != render->port_) return;
    const auto set = CopyUnder(render->callbackMutex_, render->draw_);
    CallHost("the draw callback", set.callback, set.device, set.stream, context, set.user);
}

}  // namespace VELKOR
