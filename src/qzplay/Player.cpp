#include "qzplay/Player.h"

#include "platform/Clock.h"

namespace VELKOR::qzplay {
namespace {

// The capacity counts bytes; this bounds the memory that tiny inputs take besides.
constexpr size_t kMaxQueuedInputs = 16'384;

PlayTime ToPlayTime(const platform::CalendarTime& time) {
    return {time.year, time.month, time.day, time.hour, time.minute, time.second};
}

}  // namespace

// What the thread does between a Play and the next Stop.
class Player::Run final : private StreamDecoder::Output {
public:
    Run(Player& player, uint64_t stops) : player_(player), stops_(stops) {}

    void DecodeAll() {
        while (const auto input = NextInput()) {
            RunGuarded("the decoder", [&] { decoder_.Put(*input); });
        }
    }

private:
    // Needs the player's mutex.
    bool IsOver() const { return player_.stops_ != stops_; }

    std::optional<Input> NextInput() {
        std::unique_lock lock(player_.mutex_);
        player_.changed_.wait(
            lock, [this] { return IsOver() || (player_.pace_ != Pace::kPaused && !player_.queue_.empty()); });
        if (IsOver()) return std::nullopt;
        Input input = std::move(player_.queue_.front());
        player_.queue_.pop_front();
        player_.queuedBytes_ -= input.data.size();
        return input;
    }

    // Looks at the player anew for each callback, since the one before may have stopped it.
    template <class Function, class... Args>
    void Notify(Callback<Function> Settings::*which, Args... args) {
        std::unique_lock lock(player_.mutex_);
        const auto callback = player_.settings_.*which;
        if (IsOver() || !callback.function) return;
        lock.unlock();
        callback.function(player_.port_, args..., callback.user);
    }

    int32_t ElapsedMs() const { return static_cast<int32_t>(platform::TickCount() - startTick_); }

    // Completes a decoded frame's description, and remembers the frame.
    void Record(PlayFrameInfo& info, const Picture* picture) {
        const platform::CalendarTime now = platform::LocalNow();
        info.elapsedMs = ElapsedMs();
        info.year = static_cast<uint16_t>(now.year);
        info.month = static_cast<uint16_t>(now.month);
        info.day = static_cast<uint16_t>(now.day);
        info.hour = static_cast<uint16_t>(now.hour);
        info.minute = static_cast<uint16_t>(now.minute);
        info.second = static_cast<uint16_t>(now.second);
        info.millisecond = static_cast<uint16_t>(now.millisecond);

        std::scoped_lock lock(player_.mutex_);
        if (IsOver()) return;
        info.backlog = static_cast<int32_t>(player_.queuedBytes_);
        player_.last_.time = ToPlayTime(now);
        if (!picture) return;
        player_.last_.picture = *picture;
        player_.last_.frameRate = info.frameRate;
        if (player_.pace_ == Pace::kStepping) player_.pace_ = Pace::kPaused;
    }

    void OnEncoded(Bytes frame, PlayDemuxInfo info) override {
        info.time = ToPlayTime(platform::LocalNow());
        info.elapsedMs = ElapsedMs();
        Notify(&Settings::demux, frame.data(), static_cast<int32_t>(frame.size()), &info);
    }

    void OnPicture(const Picture& picture, PlayFrameInfo info) override {
        Record(info, &picture);
        const PlayFrame frame = picture.Planes();
        Notify(&Settings::decode, &frame, &info);
        picture.Pack(packed_);
        Notify(&Settings::display, packed_.data(), static_cast<int32_t>(packed_.size()), info.width,
               info.height);
        Notify(&Settings::draw, player_.GetSettings().window);
    }

    void OnSamples(Bytes samples, PlayFrameInfo info) override {
        Record(info, nullptr);
        const PlayFrame frame{kPlayAudio, samples.data(), static_cast<int32_t>(samples.size())};
        Notify(&Settings::decode, &frame, &info);
        Notify(&Settings::audio, frame.samples, frame.samplesSize);
    }

    Player& player_;
    const uint64_t stops_;
    const uint32_t startTick_ = platform::TickCount();
    StreamDecoder decoder_{*this};
    std::vector<uint8_t> packed_;
};

bool Player::InputData(Bytes data) {
    auto input = data.size() <= capacity_ ? Input::Read(port_, data) : std::nullopt;
    if (!input) return false;

    std::scoped_lock lock(mutex_);
    if (queuedBytes_ + input->data.size() > capacity_ || queue_.size() == kMaxQueuedInputs) return false;
    queue_.push_back(std::move(*input));
    queuedBytes_ += queue_.back().data.size();
    changed_.notify_all();
    return true;
}

size_t Player::Backlog(std::optional<PlayFrameKind> kind) const {
    std::scoped_lock lock(mutex_);
    size_t bytes = 0;
    for (const Input& input : queue_) {
        if (!kind || input.kind == *kind) bytes += input.data.size();
    }
    return bytes;
}

void Player::DropInput(std::optional<PlayFrameKind> kind) {
    std::scoped_lock lock(mutex_);
    std::erase_if(queue_, [&](const Input& input) {
        const bool dropped = !kind || input.kind == *kind;
        if (dropped) queuedBytes_ -= input.data.size();
        return dropped;
    });
}

bool Player::Play(void* window) {
    std::scoped_lock lock(mutex_);
    if (!thread_) {
        auto thread = std::make_unique<COSThread>();
        const auto routine = [self = shared_from_this(), stops = stops_] { Run(*self, stops).DecodeAll(); };
        if (!thread->Start("qzplay", routine)) return false;
        thread_ = std::move(thread);
    }
    settings_.window = window;
    settings_.frameRate.reset();
    pace_ = Pace::kRunning;
    changed_.notify_all();
    return true;
}

void Player::Stop() {
    std::unique_ptr<COSThread> thread;  // joined after the lock is released
    std::scoped_lock lock(mutex_);
    thread = std::move(thread_);
    ++stops_;
    queue_.clear();
    queuedBytes_ = 0;
    last_ = {};
    changed_.notify_all();
}

bool Player::Pause(bool paused) { return SetPace(paused ? Pace::kPaused : Pace::kRunning); }
bool Player::Step() { return SetPace(Pace::kStepping); }

bool Player::SetPace(Pace pace) {
    std::scoped_lock lock(mutex_);
    if (!thread_) return false;
    pace_ = pace;
    changed_.notify_all();
    return true;
}

Player::Settings Player::GetSettings() const {
    std::scoped_lock lock(mutex_);
    return settings_;
}

Player::LastFrame Player::GetLastFrame() const {
    std::scoped_lock lock(mutex_);
    return last_;
}

}  // namespace VELKOR::qzplay
