#include "core/Subscriber.h"

#include "core/Device.h"

namespace VELKOR {

Subscriber::Subscriber(OperationTable<COperateNotify>& table, uint32_t key, PushHandler handler)
    : table_(&table), key_(key), operation_(std::make_shared<COperateNotify>(std::move(handler))) {
    if (!table.Add(key, operation_)) operation_.reset();
}

Subscriber Subscriber::ForCallback(CDevice& device, uint32_t callbackId, PushHandler handler) {
    return {device.Notifications(), callbackId, std::move(handler)};
}

Subscriber Subscriber::ForSid(CDevice& device, uint32_t sid, PushHandler handler) {
    return {device.Subscriptions(), sid, std::move(handler)};
}

Subscriber& Subscriber::operator=(Subscriber&& other) noexcept {
    Close();
    table_ = other.table_;
    key_ = other.key_;
    operation_ = std::move(other.operation_);
    return *this;
}

void Subscriber::Close() {
    const auto operation = std::move(operation_);
    if (!operation) return;
    table_->Remove(key_, operation);
    operation->Close();
}

PendingAttach::PendingAttach(CDevice& device, IPDU& request, PushHandler handler)
    : request_(request),
      pending_(device, request, {}, [this, &device, handler = std::move(handler)](const Message& reply) {
          Json::Value json;
          if (!ParseJson(reply.json, json)) return;
          const JsonView root = json;
          if (!root["result"].AsBool()) return;
          subscriber_ = Subscriber::ForSid(device, root["params"]["SID"].AsUInt(), handler);
      }) {}

int PendingAttach::Wait(int waitMs) {
    if (const int error = pending_.Wait(waitMs)) return error;
    return request_.Decode(pending_.Reply().json);
}

int SendAttach(CDevice& device, IPDU& request, int waitMs, PushHandler handler, Subscriber& subscriber) {
    PendingAttach attach(device, request, std::move(handler));
    if (const int error = attach.Wait(device.Settings().WaitOrDefault(waitMs))) return error;
    subscriber = attach.TakeSubscriber();
    return VK_OK;
}

}  // namespace VELKOR
