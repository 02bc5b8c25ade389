// Smart-lock offline authorisation: a lock that cannot reach its platform asks, through the device, whether
// to let a credential in, and the host answers.
#pragma once

#include <memory>
#include <string>

#include <velkor/access.h>

#include "core/Device.h"
#include "core/Request.h"
#include "core/Subscriber.h"

namespace VELKOR {

// Reads a "client.notifyOfflineAuth" push. VK_ERROR_BAD_REPLY for another message, or one without a
// credential.
int ReadOfflineAuthPush(JsonView root, OfflineAuthInfo& info);

// One attachment to the requests of one lock. Dropping it stops the pushes, but tells the device nothing.
class OfflineAuthAttachment {
public:
    OfflineAuthAttachment(CDevice& device, std::string_view uuid, uint32_t attachId);

    CDevice& Device() const { return *device_; }
    uint32_t AttachId() const { return attachId_; }

    void Listen(Subscriber subscriber) { subscriber_ = std::move(subscriber); }
    // Sends "SmartLock.detach" while the device is logged in, the logout's own included, then stops the
    // pushes. Gives the detach's result.
    int Detach(Ending ending);

private:
    const std::shared_ptr<CDevice> device_;
    const std::string uuid_;
    const uint32_t attachId_;  // the id of the attach request, which the pushes carry
    Subscriber subscriber_;
};

}  // namespace VELKOR
