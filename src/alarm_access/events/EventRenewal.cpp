#include "alarm_access/events/EventRenewal.h"

#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/events/AlarmSubscription.h"
#include "foundation/Log.h"

namespace VELKOR {
namespace {

// For each reply; then the subscription is tried again.
constexpr std::chrono::milliseconds kReplyWait{12'000};
// What a renewal ends on the device goes out without waiting, as the renewal runs on a service thread.
constexpr int kEndWaitMs = 1;
constexpr std::string_view kRenewedCodes = "All";
// How long a logout waits for an answer in flight: the device answers in moments, and the logout cannot wait
// as long as the renewal would.
constexpr int kLogoutReplyWaitMs = 500;

}  // namespace

EventRenewal::EventRenewal(CAlarmFunMdl& module, CDevice& device,
                           std::vector<std::weak_ptr<AlarmSubscription>> pending)
    : module_(module), device_(device), pending_(std::move(pending)) {}

bool EventRenewal::Step() {
    for (bool goOn = true; goOn;) {
        if (current_ >= pending_.size()) return true;
        const auto subscription = pending_[current_].lock();
        if (!subscription || subscription->IsOver()) {
            goOn = Abandon(0, true);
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
    attach_ = std::make_unique<CReqEventAttach>(kRenewedCodes);
    unroutedSid_ = 0;
    routed_ = false;
    attach_->SetObject(object_);
    // The new SID is routed, and the subscription told, as soon as the reply is here: pushes may follow it at
    // once, and a stop in the meantime must end the new subscription, not the old one.
    const auto onReply = [this, weak, object = object_](const Message& reply) {
        Json::Value json;
        if (!ParseJson(reply.json, json) || !JsonView(json)["result"].AsBool()) return;
        const uint32_t sid = JsonView(json)["params"]["SID"].AsUInt();
        if (sid == 0) return;
        const auto subscription = weak.lock();
        if (!subscription ||
            !subscription->Route(object, sid,
                                 Subscriber::ForSid(device_, sid, module_.PushHandlerFor(subscription)))) {
            unroutedSid_ = sid;
        } else {
            routed_ = true;
        }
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
    // Ended between the answer and this step.
    if (unroutedSid_ != 0) return Abandon(0, true);
    Next();
    return true;
}

bool EventRenewal::Abandon(int waitMs, bool patient) {
    PendingRequest* const inFlight = state_ == State::kAlarmInstanceWaitAck ? instanceReply_.get()
                                     : state_ == State::kAlarmAttachWaitAck ? attachReply_.get()
                                                                            : nullptr;
    const int error = inFlight ? inFlight->Wait(waitMs) : VK_OK;
    if (error == VK_ERROR_TIMEOUT && patient && std::chrono::steady_clock::now() - sentAt_ < kReplyWait)
        return false;
    if (state_ == State::kAlarmInstanceWaitAck && error == VK_OK &&
        instance_->Decode(instanceReply_->Reply().json) == VK_OK) {
        object_ = instance_->ObjectId();
    }
    // A subscription that took the object and the SID ends them itself.
    if (routed_) object_ = 0;
    EndOnDevice(unroutedSid_.exchange(0));
    Next();
    return true;
}

void EventRenewal::End() {
    if (current_ < pending_.size()) Abandon(kLogoutReplyWaitMs, false);
}

void EventRenewal::EndOnDevice(uint32_t sid) {
    if (sid != 0) {
        CReqEventDetach detach(kRenewedCodes, sid, object_);
        SendRequestSync(device_, detach, kEndWaitMs);
    }
    if (object_ != 0) {
        CReqEventDestroy destroy;
        destroy.SetObject(std::exchange(object_, 0));
        SendRequestSync(device_, destroy, kEndWaitMs);
    }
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
    // The next try makes a new object.
    EndOnDevice(unroutedSid_.exchange(0));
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
    object_ = 0;
    ++current_;
    state_ = State::kAlarmInstanceSend;
}

}  // namespace VELKOR
