#pragma once

#include "core/Operate.h"
#include "core/Request.h"

namespace VELKOR {

class CDevice;

// A request that has been sent. A thread that must not block polls it with a wait of 0; everyone else wants
// Transaction.h. Once it is destroyed, a late reply is dropped. The device must outlive it.
class PendingRequest {
public:
    // Stamps, encodes and sends the request, unsealed.
    PendingRequest(CDevice& device, IPDU& request, Bytes tail = {}, COperateCommon::ReplyHook onReply = {});
    // Sends a message that is ready.
    PendingRequest(CDevice& device, uint32_t id, const Message& message);
    ~PendingRequest();
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;

    // VK_OK once the reply is here, VK_ERROR_TIMEOUT while it is not, and any other error for good.
    // Here a wait of 0 does not wait, and neither does one for a reply that cannot arrive before it is over
    // (CDevice::CanAwaitReplies).
    int Wait(int waitMs);
    // After Wait gave VK_OK.
    Message Reply() const { return operation_->Reply(); }

private:
    PendingRequest(CDevice& device, COperateCommon::ReplyHook onReply);
    int Send(uint32_t id, const Message& message);

    CDevice& device_;
    const std::shared_ptr<COperateCommon> operation_;
    uint32_t id_ = 0;
    int sendError_ = VK_ERROR_FAILED;
};

}  // namespace VELKOR
