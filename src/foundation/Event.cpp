#include "foundation/Event.h"

#include <chrono>

namespace VELKOR {

using Clock = std::chrono::steady_clock;

// An event that is set whenever one of several others is.
class COSEvent::Watcher {
public:
    Watcher() = default;
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    ~Watcher() {
        for (COSEvent* event : watched_) {
            std::scoped_lock lock(event->mutex_);
            std::erase(event->watchers_, &stirred_);
        }
    }

    void Watch(COSEvent& event) {
        watched_.push_back(&event);
        std::scoped_lock lock(event.mutex_);
        event.watchers_.push_back(&stirred_);
    }

    void Wait(uint32_t milliseconds) { stirred_.Wait(milliseconds); }

private:
    COSEvent stirred_;
    std::vector<COSEvent*> watched_;
};

void COSEvent::Set() {
    // Notifies under the lock, so that no waiter can destroy the event while this call still uses it.
    std::scoped_lock lock(mutex_);
    set_ = true;
    changed_.notify_all();
    for (COSEvent* watcher : watchers_) watcher->Set();
}

void COSEvent::Reset() {
    std::scoped_lock lock(mutex_);
    set_ = false;
}

bool COSEvent::Wait(uint32_t milliseconds) {
    std::unique_lock lock(mutex_);
    const auto isSet = [this] { return set_; };
    if (milliseconds == kWaitForever) {
        changed_.wait(lock, isSet);
    } else if (milliseconds > 0) {
        changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), isSet);
    }
    if (!set_) return false;
    if (mode_ == kAutoReset) set_ = false;
    return true;
}

std::optional<size_t> COSEvent::WaitAny(std::initializer_list<COSEvent*> events, uint32_t milliseconds) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    Watcher watcher;
    for (COSEvent* event : events) watcher.Watch(*event);

    for (;;) {
        for (size_t i = 0; i < events.size(); ++i) {
            if (events.begin()[i]->Wait(0)) return i;
        }
        if (milliseconds == kWaitForever) {
            watcher.Wait(kWaitForever);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return std::nullopt;
        watcher.Wait(static_cast<uint32_t>(left));
    }
}

}  // namespace VELKOR
