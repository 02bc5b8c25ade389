#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include <velkor/live.h>

#include "RTP/render/PlayApi.h"
#include "RTP/render/RenderData.h"
#include "foundation/Bytes.h"

namespace VELKOR {

class CPlayLibrary;

// A host's window. Null asks for no render at all, NoWindow() for a render that shows nothing.
using Window = void*;
// The host spells this window as all bits set; it is never dereferenced.
// NOLINTNEXTLINE(performance-no-int-to-ptr)
inline Window NoWindow() { return reinterpret_cast<Window>(intptr_t{-1}); }

enum class StreamMode { kLive, kRecording };

enum class RenderType {
    kLiveView,
    kLocalAudio,    // local talk audio of any other format
    kLocalAudio16,  // local talk audio as 16-bit PCM
    kTalk,          // the remote party's frames
};

struct ColorValues {
    uint8_t brightness, contrast, hue, saturation;
};

struct DrawCallbackSet {
    VK_DrawCallback callback = nullptr;
    VK_HANDLE device = nullptr;
    VK_HANDLE stream = nullptr;
    void* user = nullptr;
};

struct DecodeCallbackSet {
    VK_DecodeCallback callback = nullptr;
    VK_HANDLE device = nullptr;
    VK_HANDLE stream = nullptr;
    void* user = nullptr;
    void* extra = nullptr;
};

// One port of the play library, bound to one window. Borrowed from CRenderManagerMdl.
//
// Thread-safe. An operation fails when the play library or its entry point is missing and, audio capture
// apart, when the render is not open. Callbacks run on the play library's threads with no lock held.
class CVideoRender {
public:
    CVideoRender(CPlayLibrary& library, Window window) : library_(library), window_(window) {}
    ~CVideoRender() { Close(); }

    // Refused while the render is open.
    bool SetWindow(Window window);

    // Refused when already open. Every type but live view starts with its sound on.
    bool Open(StreamMode mode, RenderType type);

    // Waits for callbacks on other threads, so the caller must hold no lock that they need. The render is
    // closed afterwards, even when the play library reported a failure.
    bool Close();

    bool InputData(Bytes data);
    bool CatchPicture(const char* path);
    bool AdjustFluency(int level);
    bool SetColor(ColorValues color);
    std::optional<ColorValues> GetColor();

    // Each is refused when the sound is already as asked.
    bool PlaySound();
    bool StopSound();
    bool IsSoundOn() const { return soundOn_; }
    bool SetVolume(int percent);

    // The play library has one microphone, whichever render opens it.
    bool OpenAudioCapture(PlayCaptureCallback callback, int bitsPerSample, int sampleRate, int frameLength,
                          void* user);
    bool CloseAudioCapture();

    void SetDrawCallback(const DrawCallbackSet& set);
    void SetDecodeCallback(const DecodeCallbackSet& set);
    // Null detaches the sink, and so does Close.
    void SetDataSink(std::shared_ptr<const RenderDataSink> sink);

    bool Play();
    bool Pause(bool paused);
    bool Slow();
    bool Fast();
    bool ChangeRate(int frameRate);
    std::optional<int> GetFrameRate();
    // Shows one more picture and pauses; StopStepping plays on, and is refused unless a step came before.
    bool Step();
    bool StopStepping();

    // Returns minus the number of buffers that could not be emptied; -1 when none could be asked.
    int ResetBuffers();
    bool AreBuffersEmpty();
    int GetSourceBufferRemain();
    // The time of the frame that was decoded last.
    std::optional<PlayTime> QueryTime();

private:
    static constexpr int32_t kNoPort = -1;
    enum class State { kClosed, kOpen, kClosing };

    // Calls an entry point on the open port. Nothing when either is missing.
    template <class Function, class... Args>
    std::optional<int32_t> Call(Function function, Args... args);

    bool StartStream(int32_t port, StreamMode mode, bool withSound);
    bool SwitchSound(bool on);
    void Deliver(int32_t port, RenderDataKind kind, Bytes data, const RenderDataDetail& detail);

    static void OnDisplay(int32_t port, const uint8_t* data, int32_t size, int32_t width, int32_t height,
                          void* self);
    static void OnAudio(int32_t port, const uint8_t* samples, int32_t size, void* self);
    static void OnDemux(int32_t port, const uint8_t* data, int32_t size, const PlayDemuxInfo* info,
                        void* self);
    static void OnDecode(int32_t port, const PlayFrame* frame, const PlayFrameInfo* info, void* self);
    static void OnDraw(int32_t port, void* context, void* self);

    CPlayLibrary& library_;

    // Shared around each call on the port, so that the port cannot pass to another render meanwhile.
    std::shared_mutex stateMutex_;  // guards state_ and changes of port_, window_ and soundOn_
    State state_ = State::kClosed;
    std::atomic<int32_t> port_ = kNoPort;
    std::atomic<Window> window_;
    std::atomic<bool> soundOn_ = false;
    std::atomic<bool> stepping_ = false;

    // Of the last audio frame before decoding; the audio callback itself does not say.
    std::atomic<int32_t> bitsPerSample_ = 0;
    std::atomic<int32_t> sampleRate_ = 0;

    std::mutex callbackMutex_;  // guards draw_, decode_ and sink_
    DrawCallbackSet draw_;
    DecodeCallbackSet decode_;
    std::shared_ptr<const RenderDataSink> sink_;
};

}  // namespace VELKOR
