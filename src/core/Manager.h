#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include <velkor/library.h>

#include "core/FunMdl.h"
#include "foundation/Thread.h"
#include "platform/Library.h"

namespace NET_TOOL {
class TPNetworkManager;
}

namespace VELKOR {

class CDeviceFunMdl;

// Starts and stops the network engine, the modules and the four service threads:
// - the event thread runs the host's disconnect and event callbacks;
// - the timer thread keeps links alive and logs in again on those that came back;
// - the release thread closes spare links;
// - the clock thread refreshes the cached tick count, by which the links time their keep-alives, silences and
//   reconnects.
class CManager {
public:
    CManager();
    ~CManager();

    // For the modules' constructors.
    void AddModule(IFunMdl& module) { modules_.push_back(&module); }
    void SetDeviceModule(CDeviceFunMdl& module) { deviceModule_ = &module; }
    void SetEventSource(IEventSource& source) { eventSource_ = &source; }

    // Calls nest; only the outermost pair does anything.
    int Startup(int workerCount);
    int Cleanup();
    bool IsRunning() const { return startCount_ > 0; }

    static int LogOpen(const LogInfoParam* param);
    static int LogClose();

    // One counter serves every device. Never 0.
    static uint32_t NextRequestId();

    // Running from the modules' Start to their Stop.
    NET_TOOL::TPNetworkManager& Network() const { return *network_; }
    // May be null.
    IEventSource* EventSource() const { return eventSource_; }

    // Asks every module, whatever the others answer. VK_ERROR_CLEANUP when one fails.
    int ReleaseDeviceResources(CDevice& device);

    // Each wakes a service thread for one item.
    void SignalDisconnect() { disconnectEvent_.Set(); }
    void SignalAlarm() { alarmEvent_.Set(); }
    void SignalRelease() { releaseEvent_.Set(); }

private:
    bool StartAll(int workerCount);
    int StopAll();
    template <class Operation>
    int OnEveryModule(Operation operation);

    void RunEvents();
    void RunTimer();
    void RunReleases();
    void RunClock();

    // Fixed once the modules are constructed.
    std::vector<IFunMdl*> modules_;
    CDeviceFunMdl* deviceModule_ = nullptr;
    IEventSource* eventSource_ = nullptr;

    const std::unique_ptr<NET_TOOL::TPNetworkManager> network_;

    std::mutex lifecycleMutex_;  // serialises Startup and Cleanup
    std::atomic<int> startCount_ = 0;
    // Held while started, so that a host that unloads the library before cleaning up does not leave the
    // threads running in unmapped code. Guarded by lifecycleMutex_.
    platform::Library pinned_;

    COSEvent stopEvent_{COSEvent::kManualReset};
    COSEvent disconnectEvent_;
    COSEvent alarmEvent_;
    COSEvent releaseEvent_;
    COSThread eventThread_;
    COSThread timerThread_;
    COSThread releaseThread_;
    COSThread clockThread_;
};

}  // namespace VELKOR
