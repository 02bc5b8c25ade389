#include "foundation/Gate.h"

#include <algorithm>

namespace VELKOR {

Gate::Pass Gate::Enter() {
    std::scoped_lock lock(mutex_);
    if (closed_) return {};
    inside_.push_back(std::this_thread::get_id());
    return Pass(this);
}

void Gate::Leave() {
    std::scoped_lock lock(mutex_);
    inside_.erase(std::find(inside_.begin(), inside_.end(), std::this_thread::get_id()));
    // Under the lock: the closer may destroy the gate as soon as it sees it empty.
    if (closed_) left_.notify_all();
}

void Gate::Close() {
    const auto isThisThread = [self = std::this_thread::get_id()](std::thread::id id) { return id == self; };
    std::unique_lock lock(mutex_);
    closed_ = true;
    left_.wait(lock, [&] { return std::all_of(inside_.begin(), inside_.end(), isThisThread); });
}

}  // namespace VELKOR
