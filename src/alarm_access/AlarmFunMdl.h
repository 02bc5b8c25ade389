#pragma once

#include <deque>
#include <mutex>

#include <velkor/events.h>

#include "alarm_access/events/EventRecord.h"
#include "core/FunMdl.h"
#include "core/HandleTable.h"
#include "core/Operate.h"

namespace VELKOR {

class EventSubscription;

// Events and alarm panels.
// An operation that needs no state of the module is static.
class CAlarmFunMdl final : public IFunMdl, public IEventSource {
public:
    explicit CAlarmFunMdl(CManager& manager);

    int Stop() override;
    // Ends the device's subscriptions and drops its events that the host has not had yet.
    int ReleaseDevice(CDevice& device) override;

    // Events.
    HandleOrError Subscribe(CDevice& device, const EventSubscribeParam* in, int waitMs);
    // -1, with the last error set, for a subscription that is not open.
    int StopSubscribe(VK_HANDLE handle);
    void DispatchOneEvent() override;
    std::unique_ptr<IRenewal> BeginRenewal(CDevice& device) override;

    // The receiver of a subscription's pushes, on a network thread.
    PushHandler PushHandlerFor(const std::shared_ptr<EventSubscription>& subscription);

    // Alarm panels: capabilities, state and arming.

private:
    struct QueuedEvent {
        VK_HANDLE login;
        SubscribeEventCallback callback;
        void* user;
        EventRecord record;
    };

    void OnEventPush(const EventSubscription& subscription, const Push& push);
    void EndSubscriptions(std::span<const std::shared_ptr<EventSubscription>> subscriptions);

    HandleTable<EventSubscription> subscriptions_;

    std::mutex queueMutex_;  // guards queue_
    std::deque<QueuedEvent> queue_;
};

}  // namespace VELKOR
