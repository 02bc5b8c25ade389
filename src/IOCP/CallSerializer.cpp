#include "IOCP/CallSerializer.h"

#include <utility>

namespace NET_TOOL {

void CallSerializer::Post(std::function<void()> notice) {
    std::scoped_lock lock(mutex_);
    notices_.push_back(std::move(notice));
}

void CallSerializer::RunPosted() {
    std::unique_lock lock(mutex_);
    if (!IsFree()) return;
    holder_ = std::this_thread::get_id();
    Drain(lock);
    Release();
}

void CallSerializer::Cancel() {
    std::scoped_lock lock(mutex_);
    notices_.clear();
}

void CallSerializer::AwaitOthers() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return IsFree() || holder_ == std::this_thread::get_id(); });
}

void CallSerializer::TakeTurn() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return IsFree(); });
    holder_ = std::this_thread::get_id();
    Drain(lock);
}

void CallSerializer::EndTurn() {
    std::unique_lock lock(mutex_);
    Drain(lock);
    Release();
}

void CallSerializer::Drain(std::unique_lock<std::mutex>& lock) {
    while (!notices_.empty()) {
        const auto notice = std::move(notices_.front());
        notices_.pop_front();
        lock.unlock();
        VELKOR::RunGuarded(kWhere, notice);
        lock.lock();
    }
}

void CallSerializer::Release() {
    holder_ = {};
    released_.notify_all();
}

}  // namespace NET_TOOL
