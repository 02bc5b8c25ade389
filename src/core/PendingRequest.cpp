#include "core/PendingRequest.h"

#include "core/Device.h"

namespace VELKOR {

// The other constructors delegate to this one, so that the destructor also runs when their send throws.
PendingRequest::PendingRequest(CDevice& device, COperateCommon::ReplyHook onReply)
    : device_(device), operation_(std::make_shared<COperateCommon>(std::move(onReply))) {}

PendingRequest::PendingRequest(CDevice& device, IPDU& request, Bytes tail, COperateCommon::ReplyHook onReply)
    : PendingRequest(device, std::move(onReply)) {
    request.Stamp(device.Session());
    if (const auto json = request.Encode()) sendError_ = Send(request.Head().id, {*json, tail});
}

PendingRequest::PendingRequest(CDevice& device, uint32_t id, const Message& message)
    : PendingRequest(device, nullptr) {
    sendError_ = Send(id, message);
}

PendingRequest::~PendingRequest() {
    device_.Requests().Remove(id_, operation_);
    operation_->Close();
}

int PendingRequest::Wait(int waitMs) {
    if (sendError_ != VK_OK) return sendError_;
    return operation_->Wait(device_.CanAwaitReplies() ? waitMs : 0);
}

int PendingRequest::Send(uint32_t id, const Message& message) {
    id_ = id;
    return device_.Requests().Add(id, operation_) && device_.Send(id, message) ? VK_OK : VK_ERROR_SEND;
}

}  // namespace VELKOR
