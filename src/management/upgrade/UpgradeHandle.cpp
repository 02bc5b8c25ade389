#include "management/upgrade/UpgradeHandle.h"

#include <algorithm>

#include "core/Device.h"
#include "management/upgrade/FirmwareFile.h"
#include "management/upgrade/UpgradeRequests.h"

namespace VELKOR {
namespace {

// 100 is kept for the report that the device has installed the image.
int32_t SendingPercent(uint32_t sent, uint32_t size) {
    return static_cast<int32_t>(std::min(sent * 100.0 / size, 99.0));
}

}  // namespace

UpgradeHandle::UpgradeHandle(VK_HANDLE handle, CDevice& device, DeviceObject upgrader,
                             const UpgradeStartParam& start, uint32_t fileSize)
    : handle_(handle),
      device_(device.shared_from_this()),
      objectId_(upgrader.Id()),
      path_(start.filePath),
      callback_(start.callback),
      userData_(start.userData),
      fileSize_(fileSize),
      upgrader_(std::move(upgrader)) {}

UpgradeHandle::~UpgradeHandle() = default;

int32_t UpgradeHandle::Report(uint32_t size, int32_t state, int32_t percent, uint32_t sent) {
    if (!callback_) return state;
    UpgradeProgress progress{};
    progress.dwSize = size;
    progress.state = state;
    progress.percent = percent;
    progress.total = fileSize_;
    progress.sent = sent;
    progress.upgrade = handle_;
    CallHost("the upgrade callback", callback_, device_->Handle(), &progress, userData_);
    return progress.state;
}

void UpgradeHandle::ReportAndKeep(uint32_t size, int32_t state, int32_t percent, uint32_t sent) {
    {
        // A stop reports the end itself.
        std::scoped_lock lock(mutex_);
        if (stopping_) return;
    }
    const int32_t kept = Report(size, state, percent, sent);
    std::scoped_lock lock(mutex_);
    if (!stopping_) state_ = kept;
}

void UpgradeHandle::ReportPrepared() { Report(0, VK_UPGRADE_PREPARING, 0, 0); }

int UpgradeHandle::Execute() {
    std::scoped_lock lock(mutex_);
    if (phase_ != Phase::kPrepared) return VK_ERROR_FAILED;
    phase_ = Phase::kSending;
    if (thread_.Start("upgrade", [self = shared_from_this()] { self->Run(); })) return VK_OK;
    phase_ = Phase::kPrepared;
    return VK_ERROR_FAILED;
}

int UpgradeHandle::SendChunk(Bytes chunk) {
    // Held for the exchange only: a logout waits for it, and the next chunk then finds the device gone.
    const DeviceHold hold = device_->Hold();
    if (!hold) return VK_ERROR_SEND;
    CReqUpgradeAppenData request(chunk.size(), fileSize_);
    request.SetObject(objectId_);
    return SendRequestSync(*device_, request, kDefaultWait, chunk);
}

void UpgradeHandle::Fail(uint32_t sent) {
    {
        std::scoped_lock lock(mutex_);
        phase_ = Phase::kUnsent;
        if (stopping_) return;
        state_ = VK_UPGRADE_FAILED;
    }
    // Whatever the callback writes, the image stays unsent: it only decides whether a stop cancels.
    ReportAndKeep(0, VK_UPGRADE_FAILED, SendingPercent(sent, fileSize_), sent);
}

void UpgradeHandle::Run() {
    auto file = FirmwareFile::Open(path_, fileSize_);
    if (!file) return Fail(0);
    while (!file->AtEnd()) {
        {
            std::scoped_lock lock(mutex_);
            if (stopping_) {
                phase_ = Phase::kUnsent;
                return;
            }
        }
        const auto sent = static_cast<uint32_t>(file->Delivered());
        const std::optional<Bytes> chunk = file->Next(kChunkSize);
        if (!chunk || SendChunk(*chunk) != VK_OK) return Fail(sent);
        const auto total = static_cast<uint32_t>(file->Delivered());
        ReportAndKeep(sizeof(UpgradeProgress), VK_UPGRADE_DOWNLOADING, SendingPercent(total, fileSize_),
                      total);
    }

    {
        // Past this point the device installs what it has, which is every byte of the image.
        std::scoped_lock lock(mutex_);
        if (stopping_) {
            phase_ = Phase::kUnsent;
            return;
        }
        phase_ = Phase::kInstalling;
    }
    int result = VK_ERROR_SEND;
    if (const DeviceHold hold = device_->Hold()) {
        CReqUpgradeExecute request;
        request.SetObject(objectId_);
        result = SendRequestSync(*device_, request, kDefaultWait);
    }
    const int32_t state = result == VK_OK ? VK_UPGRADE_SUCCEEDED : VK_UPGRADE_INVALID;
    {
        std::scoped_lock lock(mutex_);
        phase_ = Phase::kInstalled;
        state_ = state;
    }
    Report(0, state, state == VK_UPGRADE_SUCCEEDED ? 100 : 0, fileSize_);
}

bool UpgradeHandle::CancellableLocked() const {
    // An upgrade that the device was told to install is never cancelled; before that, the state that the
    // last report left says whether the upgrade still runs.
    if (phase_ != Phase::kSending && phase_ != Phase::kUnsent) return false;
    return state_ == VK_UPGRADE_PREPARING || state_ == VK_UPGRADE_DOWNLOADING ||
           state_ == VK_UPGRADE_UPGRADING;
}

int UpgradeHandle::Stop() {
    bool cancel = false;
    {
        std::scoped_lock lock(mutex_);
        if (stopped_) return VK_ERROR_FAILED;
        stopped_ = true;
        stopping_ = true;
        cancel = CancellableLocked();
        if (phase_ == Phase::kPrepared) phase_ = Phase::kUnsent;
    }
    // The device's object must outlast what the thread sends on it.
    thread_.Join();

    int result = VK_ERROR_FAILED;
    if (cancel) {
        CReqUpgradeCancel request;
        request.SetObject(objectId_);
        result = SendRequestSync(*device_, request, kDefaultWait);
        if (result == VK_OK) {
            {
                std::scoped_lock lock(mutex_);
                state_ = VK_UPGRADE_CANCELLED;
            }
            Report(0, VK_UPGRADE_CANCELLED, 0, 0);
        }
    }
    std::scoped_lock lock(mutex_);
    upgrader_.Destroy(kUpgraderDestroyWaitMs);
    return result;
}

void UpgradeHandle::Close() {
    Stop();
    thread_.Join();
}

}  // namespace VELKOR
