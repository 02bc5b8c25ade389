#pragma once

#include <atomic>

namespace VELKOR {

// What the host has tuned. A change applies to the connections and requests made afterwards.
struct NetworkSettings {
    std::atomic<int> waitMs = 5000;
    std::atomic<int> connectTimeoutMs = 1500;
    std::atomic<int> connectTries = 1;
    std::atomic<int> loginQueryWaitMs = 1000;
    std::atomic<int> socketBufferSize = 256000;
    std::atomic<int> secureKeyLength = 0;  // 0, 1 or 2 for an AES key of 128, 192 or 256 bits

    int WaitOrDefault(int requestedMs) const { return requestedMs > 0 ? requestedMs : waitMs.load(); }
};

}  // namespace VELKOR
