// Running out of system resources on demand, for tests of what the library does then.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "support/LoopbackPeer.h"

namespace velkor_test {

// Takes every descriptor that the process may still open, under a lowered limit, and gives all back.
class DescriptorShortage {
public:
    DescriptorShortage() {
        getrlimit(RLIMIT_NOFILE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = std::min<rlim_t>(lowered.rlim_cur, 1024);
        setrlimit(RLIMIT_NOFILE, &lowered);
        for (int taken; (taken = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.emplace_back(taken);
    }
    DescriptorShortage(const DescriptorShortage&) = delete;
    ~DescriptorShortage() { setrlimit(RLIMIT_NOFILE, &previous_); }

private:
    rlimit previous_{};
    std::vector<Descriptor> taken_;
};

// While one lives, every allocation through operator new fails with std::bad_alloc on the thread that made
// it or, for kOnLibraryThreads, on every thread of the library. The operators that make it so are in
// Shortage.cpp, which only the program of the core tests has.
class MemoryShortage {
public:
    enum Where { kOnThisThread, kOnLibraryThreads };

    explicit MemoryShortage(Where where = kOnThisThread) : where_(where) { Set(true); }
    MemoryShortage(const MemoryShortage&) = delete;
    ~MemoryShortage() { Set(false); }

    // Whether an allocation on this thread fails now.
    static bool Active();

private:
    void Set(bool on) {
        if (where_ == kOnThisThread)
            onThisThread_ = on;
        else
            onLibraryThreads_ = on;
    }

    Where where_;
    static thread_local bool onThisThread_;
    static std::atomic<bool> onLibraryThreads_;
};

}  // namespace velkor_test
