#pragma once

#include <memory>

#include "core/DeviceObject.h"
#include "core/Subscriber.h"

namespace VELKOR {

// One subscription to a device's wireless reports, on a "LowRateWPAN" object of its own.
class WpanAttachment {
public:
    WpanAttachment(CDevice& device, DeviceObject object);

    CDevice& Device() const { return *device_; }

    void Listen(Subscriber subscriber) { subscriber_ = std::move(subscriber); }
    // Ends the subscription on the device and here, then the object. Gives the device's answer.
    int Detach();

private:
    const std::shared_ptr<CDevice> device_;  // first, as the others need it
    DeviceObject object_;
    Subscriber subscriber_;
};

}  // namespace VELKOR
