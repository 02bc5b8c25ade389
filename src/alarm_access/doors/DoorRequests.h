// The requests on the doors of an access controller, its speaker and its lift cabin displays.
#pragma once

#include <velkor/access.h>

#include "core/DeviceObject.h"

namespace VELKOR {

// The access-control object of one door; -1 names them all.
DeviceObject AccessControlInstance(CDevice& device, int32_t channel, int waitMs = kDefaultWait);
// The device's loudspeaker.
DeviceObject SpeakInstance(CDevice& device, int waitMs);

// A refusal is VK_ERROR_FAILED, as for the door's other commands.
class CReqControlOpendoor : public PlainRequest<"accessControl.openDoor"> {
public:
    // `door` is a working copy of the current layout, which the request keeps.
    explicit CReqControlOpendoor(const OpenDoorParam& door) : door_(door) {}

private:
    bool FillParams(Json::Value& root) const override;

    const OpenDoorParam door_;
};

}  // namespace VELKOR
