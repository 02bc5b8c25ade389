#include "support/RecordingPlayLibrary.h"

#include <utility>

#include "foundation/Bytes.h"

using namespace VELKOR;

namespace velkor_test {
namespace {

RecordingPlayLibrary* current = nullptr;

template <class T>
std::string Describe(T value) {
    if constexpr (std::is_same_v<T, const char*>) {
        return value ? value : "null";
    } else if constexpr (std::is_pointer_v<T>) {
        return value ? "*" : "null";
    } else {
        return std::to_string(value);
    }
}

}  // namespace

struct PlayRecorder {
    template <class... Args>
    static int32_t Record(const std::string& name, Args... args) {
        std::string list;
        ((list += (list.empty() ? "" : ", ") + Describe(args)), ...);
        std::scoped_lock lock(current->mutex_);
        current->calls_.push_back(name + "(" + list + ")");
        if (current->refused_.contains(name)) return 0;
        Keep(name, args...);
        return 1;
    }

    // The few calls that leave something behind are told apart by their arguments.
    static void Keep(const std::string&, auto...) {}
    static void Keep(const std::string& name) {
        if (name == "CloseAudioRecord") current->capture_ = nullptr;
    }
    static void Keep(const std::string&, PlayCaptureCallback callback, int32_t, int32_t, int32_t, int32_t,
                     void* user) {
        current->capture_ = callback;
        current->captureUser_ = user;
    }
    static void Keep(const std::string&, int32_t port, const uint8_t* data, uint32_t size) {
        current->input_[port].emplace_back(AsText({data, size}));
    }
    template <class... Args>
    static void Keep(const std::string&, int32_t port, void (*callback)(Args...), void* user) {
        auto& all = current->callbacks_[port];
        std::get<decltype(callback)&>(std::tie(all.display, all.audio, all.demux, all.decode, all.draw)) =
            callback;
        all.user = user;
    }
};

RecordingPlayLibrary::RecordingPlayLibrary() {
#define RECORD(name) entryPoints_.name = [](auto... args) { return PlayRecorder::Record(#name, args...); };
    VELKOR_PLAY_ENTRY_POINTS(RECORD)
#undef RECORD
    current = this;
    CPlayLibrary::Substitute(&entryPoints_);
}

RecordingPlayLibrary::~RecordingPlayLibrary() {
    CPlayLibrary::Substitute(nullptr);
    current = nullptr;
}

void RecordingPlayLibrary::Refuse(const std::string& entryPoint, bool refuse) {
    std::scoped_lock lock(mutex_);
    if (refuse) {
        refused_.insert(entryPoint);
    } else {
        refused_.erase(entryPoint);
    }
}

std::vector<std::string> RecordingPlayLibrary::Calls() const {
    std::scoped_lock lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingPlayLibrary::TakeCalls() {
    std::scoped_lock lock(mutex_);
    return std::exchange(calls_, {});
}

std::vector<std::string> RecordingPlayLibrary::Input(int32_t port) const {
    std::scoped_lock lock(mutex_);
    return input_.contains(port) ? input_.at(port) : std::vector<std::string>();
}

bool RecordingPlayLibrary::Capture(std::string_view samples) {
    std::unique_lock lock(mutex_);
    const auto [callback, user] = std::pair(capture_, captureUser_);
    lock.unlock();
    if (callback) callback(AsBytes(samples).data(), static_cast<uint32_t>(samples.size()), user);
    return callback != nullptr;
}

RecordingPlayLibrary::Callbacks RecordingPlayLibrary::CallbacksOf(int32_t port) {
    std::scoped_lock lock(mutex_);
    return callbacks_[port];
}

}  // namespace velkor_test
