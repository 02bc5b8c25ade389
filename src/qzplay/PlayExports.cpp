// A headless play library: it decodes and calls back, but has no screen, loudspeaker or microphone.

#include <algorithm>
#include <array>
#include <cstring>

#include "RTP/render/PlayApi.h"
#include "qzplay/Player.h"

using namespace VELKOR;
using qzplay::Player;
using Settings = Player::Settings;

namespace {

constexpr int32_t kPortCount = 128;
constexpr uint32_t kMaxBufferSize = 64 << 20;
constexpr int32_t kMaxFrameRate = 1000;

bool IsPort(int32_t port) { return port >= 0 && port < kPortCount; }

class PortTable {
public:
    // Never destroyed: ports may be closed by the exit handlers of whoever loaded this library.
    static PortTable& Get() {
        static auto* table = new PortTable;
        return *table;
    }

    bool Open(int32_t port, size_t capacity) {
        std::scoped_lock lock(mutex_);
        if (!IsPort(port) || players_[port]) return false;
        players_[port] = std::make_shared<Player>(port, capacity);
        return true;
    }

    std::shared_ptr<Player> Find(int32_t port) const {
        std::scoped_lock lock(mutex_);
        return IsPort(port) ? players_[port] : nullptr;
    }

    // `port` is open.
    void Forget(int32_t port) {
        std::scoped_lock lock(mutex_);
        players_[port].reset();
    }

private:
    mutable std::mutex mutex_;  // guards players_
    std::array<std::shared_ptr<Player>, kPortCount> players_;
};

// Lets no exception cross the C interface.
template <class Action>
int32_t Guarded(Action action) {
    int32_t result = 0;
    RunGuarded("the play library", [&] { result = static_cast<int32_t>(action()); });
    return result;
}

template <class Action>
int32_t WithPlayer(int32_t port, Action action) {
    return Guarded([&] {
        const auto player = PortTable::Get().Find(port);
        return player ? static_cast<int32_t>(action(*player)) : 0;
    });
}

template <class T>
int32_t Set(int32_t port, T Settings::*setting, std::type_identity_t<T> value) {
    return WithPlayer(port, [&](Player& player) {
        player.Set(setting, value);
        return true;
    });
}

int32_t DropInput(int32_t port, std::optional<PlayFrameKind> kind) {
    return WithPlayer(port, [&](Player& player) {
        player.DropInput(kind);
        return true;
    });
}

// Nothing for the other buffers, in which nothing ever waits.
std::optional<PlayFrameKind> SourceOf(int32_t buffer) {
    if (buffer == kPlayVideoSource) return kPlayVideo;
    if (buffer == kPlayAudioSource) return kPlayAudio;
    return std::nullopt;
}

bool IsColor(int32_t value) { return value >= 0 && value <= kPlayMaxColor; }

}  // namespace

// Both modes are decoded as the data arrives.
int32_t PLAY_SetStreamOpenMode(int32_t port, int32_t mode) {
    return IsPort(port) && (mode == 0 || mode == 1);
}

int32_t PLAY_OpenStream(int32_t port, const uint8_t*, uint32_t, uint32_t bufferSize) {
    if (bufferSize == 0 || bufferSize > kMaxBufferSize) return 0;
    return Guarded([&] { return PortTable::Get().Open(port, bufferSize); });
}

int32_t PLAY_CloseStream(int32_t port) {
    if (!PLAY_Stop(port)) return 0;
    PortTable::Get().Forget(port);
    return 1;
}

int32_t PLAY_InputData(int32_t port, const uint8_t* data, uint32_t size) {
    return WithPlayer(port, [&](Player& player) { return data && player.InputData({data, size}); });
}

int32_t PLAY_SetDisplayCallBack(int32_t port, PlayDisplayCallback callback, void* user) {
    return Set(port, &Settings::display, {callback, user});
}

int32_t PLAY_SetAudioCallBack(int32_t port, PlayAudioCallback callback, void* user) {
    return Set(port, &Settings::audio, {callback, user});
}

int32_t PLAY_SetDemuxCallBack(int32_t port, PlayDemuxCallback callback, void* user) {
    return Set(port, &Settings::demux, {callback, user});
}

int32_t PLAY_SetDecodeCallBack(int32_t port, PlayDecodeCallback callback, void* user) {
    return Set(port, &Settings::decode, {callback, user});
}

int32_t PLAY_RigisterDrawFun(int32_t port, PlayDrawCallback callback, void* user) {
    return Set(port, &Settings::draw, {callback, user});
}

int32_t PLAY_Play(int32_t port, void* window) {
    return WithPlayer(port, [&](Player& player) { return player.Play(window); });
}

int32_t PLAY_Stop(int32_t port) {
    return WithPlayer(port, [](Player& player) {
        player.Stop();
        return true;
    });
}

int32_t PLAY_Pause(int32_t port, int32_t paused) {
    return WithPlayer(port, [&](Player& player) { return player.Pause(paused != 0); });
}

int32_t PLAY_OneByOne(int32_t port) {
    return WithPlayer(port, [](Player& player) { return player.Step(); });
}

int32_t PLAY_Slow(int32_t port) { return PLAY_ChangeRate(port, PLAY_GetCurrentFrameRate(port) / 2); }
int32_t PLAY_Fast(int32_t port) { return PLAY_ChangeRate(port, PLAY_GetCurrentFrameRate(port) * 2); }

int32_t PLAY_ChangeRate(int32_t port, int32_t frameRate) {
    return frameRate > 0 && frameRate <= kMaxFrameRate && Set(port, &Settings::frameRate, frameRate);
}

int32_t PLAY_GetCurrentFrameRate(int32_t port) {
    return WithPlayer(port, [](Player& player) {
        return player.GetSettings().frameRate.value_or(player.GetLastFrame().frameRate);
    });
}

int32_t PLAY_AdjustFluency(int32_t port, int32_t level) {
    return level >= 0 && level <= kPlayMaxFluency && Set(port, &Settings::fluency, level);
}

int32_t PLAY_PlaySoundShare(int32_t port) { return Set(port, &Settings::soundOn, true); }
int32_t PLAY_StopSoundShare(int32_t port) { return Set(port, &Settings::soundOn, false); }

int32_t PLAY_SetVolume(int32_t port, uint32_t volume) {
    return volume <= kPlayMaxVolume && Set(port, &Settings::volume, volume);
}

int32_t PLAY_OpenAudioRecord(PlayCaptureCallback, int32_t, int32_t, int32_t, int32_t, void*) { return 0; }
int32_t PLAY_CloseAudioRecord() { return 0; }

int32_t PLAY_CatchPic(int32_t port, const char* path) {
    return WithPlayer(port, [&](Player& player) {
        const auto picture = player.GetLastFrame().picture;
        return path && picture && picture->WriteBmp(path);
    });
}

int32_t PLAY_SetColor(int32_t port, int32_t region, int32_t brightness, int32_t contrast, int32_t saturation,
                      int32_t hue) {
    return region == 0 && std::ranges::all_of(std::array{brightness, contrast, saturation, hue}, IsColor) &&
           Set(port, &Settings::color, {brightness, contrast, saturation, hue});
}

int32_t PLAY_GetColor(int32_t port, int32_t region, int32_t* brightness, int32_t* contrast,
                      int32_t* saturation, int32_t* hue) {
    if (region != 0 || !brightness || !contrast || !saturation || !hue) return 0;
    return WithPlayer(port, [&](Player& player) {
        const Player::Color color = player.GetSettings().color;
        *brightness = color.brightness;
        *contrast = color.contrast;
        *saturation = color.saturation;
        *hue = color.hue;
        return true;
    });
}

int32_t PLAY_ResetBuffer(int32_t port, int32_t buffer) {
    if (const auto kind = SourceOf(buffer)) return DropInput(port, kind);
    return WithPlayer(port,
                      [&](Player&) { return buffer == kPlayVideoDecoded || buffer == kPlayAudioDecoded; });
}

int32_t PLAY_ResetSourceBuffer(int32_t port) { return DropInput(port, std::nullopt); }

int32_t PLAY_GetBufferValue(int32_t port, int32_t buffer) {
    const auto kind = SourceOf(buffer);
    return WithPlayer(port, [&](Player& player) { return kind ? player.Backlog(kind) : 0; });
}

int32_t PLAY_GetSourceBufferRemain(int32_t port) {
    return WithPlayer(port, [](Player& player) { return player.Backlog(); });
}

int32_t PLAY_QueryInfo(int32_t port, int32_t query, void* out, int32_t outSize, int32_t* written) {
    if (query != kPlayQueryTime || !out || outSize < int32_t{sizeof(PlayTime)} || !written) return 0;
    return WithPlayer(port, [&](Player& player) {
        const auto time = player.GetLastFrame().time;
        if (time) std::memcpy(out, &*time, sizeof *time);
        *written = time ? sizeof *time : 0;
        return time.has_value();
    });
}
