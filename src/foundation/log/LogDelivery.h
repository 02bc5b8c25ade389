#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Log.h"
#include "foundation/Thread.h"

namespace VELKOR {

// Hands log lines to a callback on a thread of its own, so that a slow callback holds up no one who logs.
class LogDelivery {
public:
    static constexpr size_t kMaxQueuedLines = 100;

    // Null when the thread cannot be started.
    static std::unique_ptr<LogDelivery> Start(LogCallback callback);

    // Drops the lines that are still queued and waits for the callback, which may log: hold no lock of the
    // log. The callback itself may do this too.
    ~LogDelivery();

    // Drops the line when the queue is full.
    void Queue(uint32_t sequence, std::string line);

private:
    class LineQueue;

    LogDelivery();

    std::shared_ptr<LineQueue> queue_;  // shared with the thread, which may outlive this object
    COSThread thread_;
};

}  // namespace VELKOR
