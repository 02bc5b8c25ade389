// The locks that the standard library lacks or spells differently. Plain data takes a std::mutex.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace VELKOR {

// A lock that the thread holding it may take again.
class COSMutex {
public:
    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    friend class CScopedLock;

    std::recursive_mutex mutex_;
};

class [[nodiscard]] CScopedLock {
public:
    explicit CScopedLock(COSMutex& mutex) : lock_(mutex.mutex_) {}

    // Releases early; does nothing the second time.
    void Unlock() {
        if (lock_) lock_.unlock();
    }

private:
    std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace VELKOR

namespace QZTools {

// Readers share it; a writer excludes everyone else. Unlike std::shared_mutex:
//  - the writer may take it again, for writing or for reading;
//  - a reader may take it again even while a writer waits, so overlapping readers can starve a writer;
//  - a read lock may be released by another thread than the one that took it.
// A reader that asks for the write lock waits for itself.
class CReadWriteMutex {
public:
    void ReadLock();
    void ReadUnlock();
    void WriteLock();
    void WriteUnlock();

private:
    std::mutex mutex_;  // guards everything below
    std::condition_variable released_;
    int readers_ = 0;
    int writeDepth_ = 0;
    std::thread::id writer_;
};

enum class Access { kRead, kWrite };

class [[nodiscard]] CReadWriteMutexLock {
public:
    CReadWriteMutexLock(CReadWriteMutex& mutex, Access access) : mutex_(mutex) { Lock(access); }
    CReadWriteMutexLock(CReadWriteMutex& mutex, Access access, std::defer_lock_t)
        : mutex_(mutex), access_(access) {}
    CReadWriteMutexLock(const CReadWriteMutexLock&) = delete;
    CReadWriteMutexLock& operator=(const CReadWriteMutexLock&) = delete;
    ~CReadWriteMutexLock() { Unlock(); }

    // Gives up what the guard holds, if anything, before it waits.
    void Lock(Access access);
    void Relock() { Lock(access_); }
    // Does nothing when the guard holds nothing.
    void Unlock();

private:
    CReadWriteMutex& mutex_;
    Access access_ = Access::kRead;
    bool locked_ = false;
};

}  // namespace QZTools
