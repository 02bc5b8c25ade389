#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "foundation/Thread.h"
#include "qzplay/StreamDecoder.h"

namespace VELKOR::qzplay {

// One open port: a bounded queue of input, and the thread that decodes it as fast as it arrives and makes the
// callbacks. Thread-safe, and owned through std::shared_ptr.
class Player : public std::enable_shared_from_this<Player> {
public:
    template <class Function>
    struct Callback {
        Function function = nullptr;
        void* user = nullptr;
    };

    struct Color {
        int32_t brightness, contrast, saturation, hue;
    };

    // With no screen and no loudspeaker, all but the callbacks are only kept.
    struct Settings {
        Callback<PlayDemuxCallback> demux;
        Callback<PlayDecodeCallback> decode;
        Callback<PlayDisplayCallback> display;
        Callback<PlayAudioCallback> audio;
        Callback<PlayDrawCallback> draw;

        void* window = nullptr;
        bool soundOn = false;
        uint32_t volume = kPlayMaxVolume;
        int32_t fluency = kPlayMaxFluency / 2;
        Color color{kPlayMaxColor / 2, kPlayMaxColor / 2, kPlayMaxColor / 2, kPlayMaxColor / 2};
        std::optional<int32_t> frameRate;  // in place of the stream's own
    };

    struct LastFrame {
        std::optional<Picture> picture;
        int32_t frameRate = 0;
        std::optional<PlayTime> time;  // of a frame of either kind
    };

    Player(int32_t port, size_t capacity) : port_(port), capacity_(capacity) {}

    // False for data that cannot be played or does not fit.
    bool InputData(Bytes data);
    // In bytes. Without a kind, both kinds are meant.
    size_t Backlog(std::optional<PlayFrameKind> kind = {}) const;
    void DropInput(std::optional<PlayFrameKind> kind = {});

    bool Play(void* window);
    // Waits for a callback under way, unless that is the caller. Forgets the input and the last frame.
    void Stop();
    // These two are false unless playing.
    bool Pause(bool paused);
    bool Step();

    template <class T>
    void Set(T Settings::*setting, std::type_identity_t<T> value) {
        std::scoped_lock lock(mutex_);
        settings_.*setting = value;
    }
    Settings GetSettings() const;
    LastFrame GetLastFrame() const;

private:
    class Run;
    enum class Pace { kRunning, kStepping, kPaused };

    bool SetPace(Pace pace);

    const int32_t port_;
    const size_t capacity_;

    mutable std::mutex mutex_;  // guards everything below
    std::condition_variable changed_;
    std::deque<Input> queue_;
    size_t queuedBytes_ = 0;
    Settings settings_;
    LastFrame last_;
    Pace pace_ = Pace::kRunning;
    std::unique_ptr<COSThread> thread_;  // from Play to Stop
    uint64_t stops_ = 0;                 // tells a thread that its run is over, even if the next has begun
};

}  // namespace VELKOR::qzplay
