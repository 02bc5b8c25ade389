#pragma once

#include <atomic>

#include "foundation/crypto/CipherCaps.h"

namespace VELKOR {

// What the host has tuned. A change applies to the connections and requests made afterwards.
struct NetworkSettings {
    std::atomic<int> waitMs = 5000;
    std::atomic<int> connectTimeoutMs = 1500;
    std::atomic<int> connectTries = 1;
    std::atomic<int> loginQueryWaitMs = 1000;
    std::atomic<int> socketBufferSize = 256000;
    std::atomic<KeyLengthSetting> secureKeyLength = KeyLengthSetting::k128;

    int WaitOrDefault(int requestedMs) const { return requestedMs > 0 ? requestedMs : waitMs.load(); }
};

}  // namespace VELKOR
