#include "foundation/Locks.h"

#include <utility>

namespace QZTools {

void CReadWriteMutex::ReadLock() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return writeDepth_ == 0 || writer_ == std::this_thread::get_id(); });
    ++readers_;
}

void CReadWriteMutex::ReadUnlock() {
    std::scoped_lock lock(mutex_);
    if (--readers_ == 0) released_.notify_all();
}

void CReadWriteMutex::WriteLock() {
    const auto self = std::this_thread::get_id();
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return writeDepth_ == 0 ? readers_ == 0 : writer_ == self; });
    writer_ = self;
    ++writeDepth_;
}

void CReadWriteMutex::WriteUnlock() {
    std::scoped_lock lock(mutex_);
    if (--writeDepth_ == 0) released_.notify_all();
}

void CReadWriteMutexLock::Lock(Access access) {
    Unlock();
    access_ = access;
    access_ == Access::kWrite ? mutex_.WriteLock() : mutex_.ReadLock();
    locked_ = true;
}

void CReadWriteMutexLock::Unlock() {
    if (!std::exchange(locked_, false)) return;
    access_ == Access::kWrite ? mutex_.WriteUnlock() : mutex_.ReadUnlock();
}

}  // namespace QZTools
