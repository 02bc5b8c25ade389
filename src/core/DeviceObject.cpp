#include "core/DeviceObject.h"

#include <utility>

#include "foundation/Log.h"

namespace VELKOR {
namespace {

constexpr int kDestroyWaitMs = 1;

}  // namespace

int CReqInstance::OnReply(JsonView root) {
    SetObject(root["result"].AsUInt());
    return ObjectId() != 0 ? VK_OK : VK_ERROR_FAILED;
}

DeviceObject::DeviceObject(CDevice& device, uint32_t id, std::string_view destroyMethod)
    : device_(&device), destroyMethod_(destroyMethod), id_(id) {}

DeviceObject::DeviceObject(CDevice& device, CReqInstance&& factory, std::string_view destroyMethod,
                           int waitMs)
    : DeviceObject(device, 0, destroyMethod) {
    if (const int error = SendRequestSync(device, factory, waitMs)) {
        error_ = error;
    } else {
        id_ = factory.ObjectId();
    }
}

DeviceObject::DeviceObject(DeviceObject&& other) noexcept { *this = std::move(other); }

DeviceObject& DeviceObject::operator=(DeviceObject&& other) noexcept {
    DestroyQuietly();
    device_ = other.device_;
    destroyMethod_ = std::move(other.destroyMethod_);
    error_ = other.error_;
    id_ = other.Release();
    return *this;
}

DeviceObject::~DeviceObject() { DestroyQuietly(); }

int DeviceObject::Send(IPDU& request, int waitMs, Bytes tail) const {
    if (id_ == 0) return error_;
    request.SetObject(id_);
    return SendRequestSync(*device_, request, waitMs, tail);
}

int DeviceObject::Destroy(int waitMs) {
    if (id_ == 0) return error_;
    CReqDestroy request(destroyMethod_);
    request.SetObject(Release());
    return SendRequestSync(*device_, request, waitMs);
}

uint32_t DeviceObject::Release() { return std::exchange(id_, 0); }

void DeviceObject::DestroyQuietly() noexcept {
    try {
        Destroy(kDestroyWaitMs);
    } catch (const std::exception& failure) {
        LOG_WARN("Failed to send %s: %s", destroyMethod_.c_str(), failure.what());
    }
}

}  // namespace VELKOR
