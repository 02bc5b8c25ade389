#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>

#include <velkor/events.h>

#include "alarm_access/events/EventPushAssembler.h"
#include "core/Subscriber.h"

namespace VELKOR {

class CDevice;

// One subscription of a host. The device's event-manager object and the SID that routes its pushes change
// when the subscription is renewed after a lost link.
class AlarmSubscription {
public:
    AlarmSubscription(CDevice& device, const EventSubscribeParam& param);

    CDevice& Device() const { return *device_; }
    SubscribeEventCallback Callback() const { return callback_; }
    void* User() const { return user_; }
    std::string_view Codes() const { return codes_; }

    // Whether the host asked for events of this code.
    bool Wants(std::string_view code) const;

    // False, with the route dropped, once the subscription is detached or closed: whoever made the object
    // and the SID must then end them.
    bool Route(uint32_t object, uint32_t sid, Subscriber route);
    // Forgets the SID of a session that is over.
    void Unroute();

    // Ends the subscription on the device. The result is the detach's, or else the destroy's. Sends nothing
    // while a renewal has not routed it yet: the renewal ends what it makes for a subscription that is over.
    int Detach();
    // Routes no more pushes; returns once no handler is running on another thread.
    void Close();
    bool IsClosed() const { return closed_; }
    // Once detached or closed.
    bool IsOver() const { return closed_ || detached_; }

    // For the network thread of the link alone.
    EventPushAssembler& Assembler() { return assembler_; }

private:
    const std::shared_ptr<CDevice> device_;
    const SubscribeEventCallback callback_;
    void* const user_;
    const std::string codes_;
    const bool wantsAll_;
    EventPushAssembler assembler_;

    std::atomic<bool> closed_ = false;
    std::atomic<bool> detached_ = false;  // set under the mutex
    std::mutex mutex_;                    // guards the three below
    uint32_t object_ = 0;
    uint32_t sid_ = 0;
    Subscriber route_;
};

}  // namespace VELKOR
