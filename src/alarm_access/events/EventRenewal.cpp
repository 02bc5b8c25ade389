#include "alarm_access/events/EventRenewal.h"

#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/events/AlarmSubscription.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

// For each reply; then the subscription is tried again.
constexpr std::chrono::milliseconds kReplyWait{12'000};

}  // namespace

EventRenewal::EventRenewal(CAlarmFunMdl& module, CDevice& device,
                           std::vector<std::weak_ptr<AlarmSubscription>> pending)
    : module_(module), device_(device), pending_(std::move(pending)) {}

bool EventRenewal::Step() {
    for (bool goOn = true; goOn;) {
        if (current_ >= pending_.size()) return true;
        const auto subscription = pending_[current_].lock();
        if (!subscription || subscription->IsClosed()) {
            Next();
            continue;
        }
        switch (state_) {
            case State::kAlarmInstanceSend: goOn = SendEventInstance(); break;
            case State::kAlarmInstanceWaitAck: goOn = WaitEventInstance(); break;
            case State::kAlarmAttachSend: goOn = SendEventAttach(); break;
            case State::kAlarmAttachWaitAck: goOn = WaitEventAttach(); break;
        }
    }
    return current_ >= pending_.size();
}

bool EventRenewal::SendEventInstance() {
    attachReply_.reset();
    attach_.reset();
    instanceReply_.reset();
    instance_ = std::make_unique<CReqEventInstance>();
    instanceReply_ = std::make_unique<PendingRequest>(device_, *instance_);
    sentAt_ = std::chrono::steady_clock::now();
    state_ = State::kAlarmInstanceWaitAck;
    return false;
}

bool EventRenewal::WaitEventInstance() {
    const int error = instanceReply_->Wait(0);
    if (error == VK_ERROR_TIMEOUT) return Waiting();
    if (error != VK_OK || instance_->Decode(instanceReply_->Reply().json) != VK_OK) return Fail();
    object_ = instance_->ObjectId();
    instanceReply_.reset();
    state_ = State::kAlarmAttachSend;
    return true;
}

bool EventRenewal::SendEventAttach() {
    const std::weak_ptr<AlarmSubscription> weak = pending_[current_];
    attach_ = std::make_unique<CReqEventAttach>("All");
    attach_->SetObject(object_);
    // The new SID is routed, and the subscription told, as soon as the reply is here: pushes may follow it at
    // once, and a stop in the meantime must end the new subscription, not the old one.
    const auto onReply = [this, weak, object = object_](const Message& reply) {
        Json::Value json;
        const auto subscription = weak.lock();
        if (!subscription || !ParseJson(reply.json, json) || !JsonView(json)["result"].AsBool()) return;
        const uint32_t sid = JsonView(json)["params"]["SID"].AsUInt();
        if (sid == 0) return;
        subscription->Route(object, sid,
                            Subscriber::ForSid(device_, sid, module_.PushHandlerFor(subscription)));
    };
    attachReply_ = std::make_unique<PendingRequest>(device_, *attach_, Bytes{}, onReply);
    sentAt_ = std::chrono::steady_clock::now();
    state_ = State::kAlarmAttachWaitAck;
    return false;
}

bool EventRenewal::WaitEventAttach() {
    const int error = attachReply_->Wait(0);
    if (error == VK_ERROR_TIMEOUT) return Waiting();
    if (error != VK_OK || attach_->Decode(attachReply_->Reply().json) != VK_OK || attach_->Sid() == 0)
        return Fail();
    Next();
    return true;
}

bool EventRenewal::Waiting() {
    if (std::chrono::steady_clock::now() - sentAt_ < kReplyWait) {
        LOG_INFO("[%d]data of begin wait alarm  consult ack not received\n",
                 state_ == State::kAlarmInstanceWaitAck ? 5 : 7);
        return false;
    }
    return Fail();
}

bool EventRenewal::Fail() {
    LOG_INFO("[%d]event subscription not renewed, trying again\n",
             state_ == State::kAlarmInstanceWaitAck ? 6 : 8);
    state_ = State::kAlarmInstanceSend;
    return false;
}

void EventRenewal::Next() {
    attachReply_.reset();
    attach_.reset();
    instanceReply_.reset();
    instance_.reset();
    ++current_;
    state_ = State::kAlarmInstanceSend;
}

}  // namespace VELKOR
