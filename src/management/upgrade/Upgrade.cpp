// VK_StartUpgrade, VK_ExecuteUpgrade and VK_StopUpgrade, and the upgrader's other uses.
#include <limits>

#include "core/Device.h"
#include "management/control/ControlFunMdl.h"
#include "management/upgrade/FirmwareFile.h"
#include "management/upgrade/UpgradeHandle.h"
#include "management/upgrade/UpgradeRequests.h"

namespace VELKOR {
namespace {

constexpr size_t kSyncChunkSize = 0x8000;

DeviceObject OpenUpgrader(CDevice& device, uint32_t objectId) {
    if (objectId != 0) return {device, objectId, ""};
    return DeviceObject::Open<CReqUpgradeDestroy>(device, CReqUpgradeInstance());
}

// Leaves an object that the caller named on the device.
void Keep(DeviceObject& object, uint32_t objectId) {
    if (objectId != 0) object.Release();
}

template <class Step>
int SendStep(CDevice& device, uint32_t objectId, int waitMs) {
    DeviceObject upgrader = OpenUpgrader(device, objectId);
    Step request;
    const int result = upgrader.Send(request, waitMs);
    Keep(upgrader, objectId);
    return result;
}

}  // namespace

HandleOrError CControlFunMdl::StartUpgrade(CDevice& device, const UpgradeStartParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    const UpgradeStartParam start = WorkingCopy(*in);
    if (!start.filePath) return VK_ERROR_INVALID_PARAM;
    const auto file = FirmwareFile::Open(start.filePath);
    if (!file) return VK_ERROR_OPEN_FILE;
    // The reports and the device count the image in 32 bits.
    if (file->Size() == 0 || file->Size() > std::numeric_limits<uint32_t>::max()) return VK_ERROR_BAD_FILE;

    auto upgrader = DeviceObject::Open<CReqUpgradeDestroy>(device, CReqUpgradeInstance());
    if (!upgrader) return upgrader.Error();
    CReqUpgradePrepare prepare;
    if (const int error = upgrader.Send(prepare, waitMs)) return error;

    const VK_HANDLE handle = NewHandle();
    auto upgrade = std::make_shared<UpgradeHandle>(handle, device, std::move(upgrader), start,
                                                   static_cast<uint32_t>(file->Size()));
    upgrades_.Add(handle, upgrade);
    upgrade->ReportPrepared();
    return handle;
}

int CControlFunMdl::ExecuteUpgrade(VK_HANDLE upgrade) {
    const auto found = upgrades_.Find(upgrade);
    return found ? found->Execute() : VK_ERROR_INVALID_HANDLE;
}

int CControlFunMdl::StopUpgrade(VK_HANDLE upgrade) {
    const auto found = upgrades_.Find(upgrade);
    return found ? found->Stop() : VK_ERROR_INVALID_HANDLE;
}

int CControlFunMdl::UpgraderInstance(CDevice& device, uint32_t& objectId) {
    DeviceObject upgrader = OpenUpgrader(device, 0);
    if (!upgrader) return upgrader.Error();
    objectId = upgrader.Release();
    return VK_OK;
}

int CControlFunMdl::UpgraderDestroy(CDevice& device, uint32_t objectId) {
    if (objectId == 0) return VK_ERROR_FAILED;
    return DeviceObject(device, objectId, CReqUpgradeDestroy::kMethod).Destroy(kUpgraderDestroyWaitMs);
}

int CControlFunMdl::UpgradePrepare(CDevice& device, uint32_t objectId, int waitMs) {
    return SendStep<CReqUpgradePrepare>(device, objectId, waitMs);
}

int CControlFunMdl::UpgradeExecute(CDevice& device, uint32_t objectId, int waitMs) {
    return SendStep<CReqUpgradeExecute>(device, objectId, waitMs);
}

int CControlFunMdl::UpgradeCancel(CDevice& device, uint32_t objectId, int waitMs) {
    return SendStep<CReqUpgradeCancel>(device, objectId, waitMs);
}

int CControlFunMdl::GetUpgradeState(CDevice& device, UpgradeProgress* out, uint32_t objectId, int waitMs) {
    if (!out) return VK_ERROR_INVALID_PARAM;
    DeviceObject upgrader = OpenUpgrader(device, objectId);
    const int result = upgrader.Ask(CReqUpgradeState(), *out, waitMs);
    Keep(upgrader, objectId);
    return result;
}

int CControlFunMdl::UpgradeSendFile(CDevice& device, const char* path, uint32_t objectId, int waitMs,
                                    UpgradeProgressCallback callback, void* userData) {
    if (!path) return VK_ERROR_INVALID_PARAM;
    auto file = FirmwareFile::Open(path);
    if (!file) return VK_ERROR_SEND;
    if (file->Size() == 0 || file->Size() > std::numeric_limits<uint32_t>::max()) return VK_ERROR_BAD_FILE;

    DeviceObject upgrader = OpenUpgrader(device, objectId);
    if (!upgrader) return upgrader.Error();
    uint64_t sent = 0;
    const auto report = [&](int32_t state) {
        if (!callback) return;
        UpgradeProgress progress{};
        progress.state = state;
        progress.total = static_cast<uint32_t>(file->Size());
        progress.sent = static_cast<uint32_t>(sent);
        progress.percent = static_cast<int32_t>(sent * 100 / file->Size());
        CallHost("the upgrade callback", callback, device.Handle(), &progress, userData);
    };
    int result = VK_OK;
    while (result == VK_OK && !file->AtEnd()) {
        const std::optional<Bytes> chunk = file->Next(kSyncChunkSize);
        if (chunk) {
            CReqUpgradeAppenData request(chunk->size(), file->Size());
            result = upgrader.Send(request, waitMs, *chunk);
        } else {
            result = VK_ERROR_BAD_FILE;
        }
        if (result == VK_OK) sent = file->Delivered();
        report(result == VK_OK ? VK_UPGRADE_DOWNLOADING : VK_UPGRADE_FAILED);
    }
    Keep(upgrader, objectId);
    return result;
}

}  // namespace VELKOR
