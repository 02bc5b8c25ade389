#include "IOCP/TPNetworkManager.h"

#include <utility>

#include "IOCP/TPIOCPMultiplexer.h"
#include "platform/Process.h"

namespace NET_TOOL {

bool TPNetworkManager::Start(int workerCount) {
    std::scoped_lock lifecycle(lifecycleMutex_);
    if (GetMultiplexer()) return true;
    if (workerCount <= 0) workerCount = 2 * platform::ProcessorCount() + 2;

    std::shared_ptr<TPIOCPMultiplexer> multiplexer;
    bool started = false;
    VELKOR::RunGuarded("the start of the network engine", [&] {
        multiplexer = std::make_shared<TPIOCPMultiplexer>();
        if (!multiplexer->IsUsable()) return;
        for (int i = 0; i < workerCount; ++i) {
            TPWorkerThread& worker = *workers_.emplace_back(std::make_unique<TPWorkerThread>());
            if (!worker.Start("network worker", [multiplexer] { multiplexer->Run(); })) return;
        }
        started = true;
    });
    if (!started) {
        if (multiplexer) EndRun(*multiplexer);
        return false;
    }
    std::scoped_lock lock(mutex_);
    multiplexer_ = std::move(multiplexer);
    return true;
}

void TPNetworkManager::Stop() {
    std::scoped_lock lifecycle(lifecycleMutex_);
    std::unique_lock lock(mutex_);
    const auto multiplexer = std::exchange(multiplexer_, nullptr);
    lock.unlock();
    if (multiplexer) EndRun(*multiplexer);
}

std::shared_ptr<TPIOCPMultiplexer> TPNetworkManager::GetMultiplexer() const {
    std::scoped_lock lock(mutex_);
    return multiplexer_;
}

void TPNetworkManager::EndRun(TPIOCPMultiplexer& multiplexer) {
    for (size_t i = 0; i < workers_.size(); ++i) multiplexer.PostQuit();
    workers_.clear();  // joins
    multiplexer.Close();
}

}  // namespace NET_TOOL
