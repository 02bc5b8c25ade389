#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "alarm_access/events/EventRequests.h"
#include "core/FunMdl.h"
#include "core/PendingRequest.h"
#include "core/Subscriber.h"

namespace VELKOR {

class CAlarmFunMdl;
class AlarmSubscription;

// Subscribes a device's subscriptions anew once it has been logged in again, one after the other: for each, a
// new event-manager object, then an attach to every code. The host's own list still decides what reaches it.
// A step that finds a reply waiting goes on to the next request at once.
class EventRenewal final : public IRenewal {
public:
    EventRenewal(CAlarmFunMdl& module, CDevice& device,
                 std::vector<std::weak_ptr<AlarmSubscription>> pending);

    bool Step() override;
    void End() override;

private:
    enum class State { kAlarmInstanceSend, kAlarmInstanceWaitAck, kAlarmAttachSend, kAlarmAttachWaitAck };

    // Each gives the state to go on in, and whether to go on now.
    bool SendEventInstance();
    bool WaitEventInstance();
    bool SendEventAttach();
    bool WaitEventAttach();
    // Starts the current subscription over at the next step.
    bool Fail();
    // For a subscription that ended while its renewal was under way: waits for the reply in flight, up to
    // `waitMs` and then, when `patient`, at later steps, and ends what the renewal made of it on the device.
    bool Abandon(int waitMs, bool patient);
    // Ends the SID, when there is one, and the object that the renewal made. Awaits no answer.
    void EndOnDevice(uint32_t sid);
    bool Waiting();
    void Next();

    CAlarmFunMdl& module_;
    CDevice& device_;
    std::vector<std::weak_ptr<AlarmSubscription>> pending_;
    size_t current_ = 0;
    State state_ = State::kAlarmInstanceSend;
    std::chrono::steady_clock::time_point sentAt_;

    // Destroyed request last.
    std::unique_ptr<CReqEventInstance> instance_;
    std::unique_ptr<PendingRequest> instanceReply_;
    uint32_t object_ = 0;
    std::unique_ptr<CReqEventAttach> attach_;
    std::unique_ptr<PendingRequest> attachReply_;
    // Written on the link's thread when the attach's answer arrives: the SID, if its subscription was over
    // by then, or whether the subscription took the object and the SID, which are then its to end.
    std::atomic<uint32_t> unroutedSid_ = 0;
    std::atomic<bool> routed_ = false;
};

}  // namespace VELKOR
