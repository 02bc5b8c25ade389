#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "foundation/Thread.h"

namespace NET_TOOL {

class TPIOCPMultiplexer;
using TPWorkerThread = VELKOR::COSThread;

// The network engine: one completion port and the workers that run every client's listener.
class TPNetworkManager {
public:
    ~TPNetworkManager() { Stop(); }

    // A count of 0 or less means two per processor, plus two. True also when already started.
    [[nodiscard]] bool Start(int workerCount);

    // Waits for the listener calls under way, ends the threads and closes the port. Clients that are still
    // open lose their sockets without a notice and stay safe to call and to destroy. The engine can be
    // started again, for new clients. Not for a worker to call.
    void Stop();

    // Null while stopped. Clients take it when they are made, so the engine is started first.
    std::shared_ptr<TPIOCPMultiplexer> GetMultiplexer() const;

private:
    void EndRun(TPIOCPMultiplexer& multiplexer);

    std::mutex lifecycleMutex_;  // serialises Start and Stop, and guards workers_
    std::vector<std::unique_ptr<TPWorkerThread>> workers_;

    mutable std::mutex mutex_;  // guards multiplexer_; workers may need it while Stop waits for them
    std::shared_ptr<TPIOCPMultiplexer> multiplexer_;
};

}  // namespace NET_TOOL
