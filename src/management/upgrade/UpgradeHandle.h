// One firmware upgrade, from the device's preparation to its end.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include <velkor/upgrade.h>

#include "core/DeviceObject.h"
#include "foundation/Thread.h"

namespace VELKOR {

// Nobody waits for the device to answer that it has ended its upgrader.
inline constexpr int kUpgraderDestroyWaitMs = 1;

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
        kSending,     // the thread sends the image
        kUnsent,      // the thread ended before the device had the whole image
        kInstalling,  // the device has the image and is told to install it; too late to cancel
        kInstalled,   // the device has answered that
    };

    void Run();
    // Ends the thread's work with a failure, which is reported unless the upgrade is being stopped.
    void Fail(uint32_t sent);
    // Gives the state member as the callback left it, or `state` when there is no callback.
    int32_t Report(uint32_t size, int32_t state, int32_t percent, uint32_t sent);
    // Reports unless the upgrade is being stopped, and keeps the state that the host's callback leaves: the
    // host may change it.
    void ReportAndKeep(uint32_t size, int32_t state, int32_t percent, uint32_t sent);
    // Whether a stop cancels on the device; under mutex_.
    bool CancellableLocked() const;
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
    int32_t state_ = VK_UPGRADE_PREPARING;  // UpgradeState, as the last report left it
    bool stopping_ = false;                 // the thread is to end without a report
    bool stopped_ = false;                  // Stop has run
    DeviceObject upgrader_;

    COSThread thread_;
};

}  // namespace VELKOR
