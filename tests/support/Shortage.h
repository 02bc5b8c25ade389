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

// While one lives, every allocation through operator new on the thread that made it fails with
// std::bad_alloc. The operators that make it so are defined in Shortage.cpp, for the whole test program.
class MemoryShortage {
public:
    MemoryShortage() { active = true; }
    MemoryShortage(const MemoryShortage&) = delete;
    ~MemoryShortage() { active = false; }

    static thread_local bool active;
};

}  // namespace velkor_test
