// One firmware upgrade, from the device's preparation to its end.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <velkor/upgrade.h>

#include "core/DeviceObject.h"
#include "foundation/Thread.h"

namespace VELKOR {

// Sending goes on a thread of its own, which holds the upgrade until it ends: a callback may stop the
// upgrade or log its device out, and the thread must outlive that.
class UpgradeHandle : public std::enable_shared_from_this<UpgradeHandle> {
public:
    static constexpr size_t kChunkSize = 0x4000;

    UpgradeHandle(VK_HANDLE handle, CDevice& device, DeviceObject upgrader, const UpgradeStartParam& start,
                  uint32_t fileSize);
    ~UpgradeHandle();

    CDevice& Device() const { return *device_; }

    // Reports that the device is ready.
    void ReportPrepared();
    // VK_ERROR_FAILED once it has been executed or stopped, or when no thread can be had.
    int Execute();
    // As VK_StopUpgrade. The device's object is ended by the first call only; later ones give
    // VK_ERROR_FAILED and send nothing.
    int Stop();
    // Stops, if that has not been done, and waits for the thread, unless called from it.
    void Close();

private:
    enum class Phase {
        kPrepared,    // not executed
        kSending,     // the thread sends the image; a stop cancels
        kInstalling,  // the device has the image and is told to install it; too late to cancel
        kEnded,
    };

    void Run();
    // Ends the thread's work with a failure, which is reported unless the upgrade is being stopped.
    void Fail(uint32_t sent);
    void Report(uint32_t size, int32_t state, int32_t percent, uint32_t sent);
    int SendChunk(Bytes chunk);

    const VK_HANDLE handle_;
    const std::shared_ptr<CDevice> device_;
    const uint32_t objectId_;
    const std::string path_;
    const UpgradeProgressCallback callback_;
    void* const userData_;
    const uint32_t fileSize_;

    std::mutex mutex_;  // guards the members down to upgrader_
    Phase phase_ = Phase::kPrepared;
    bool stopping_ = false;  // the thread is to end without a report
    bool stopped_ = false;   // Stop has run
    DeviceObject upgrader_;

    COSThread thread_;
};

}  // namespace VELKOR
