// The requests on the doors of an access controller, its speaker and its lift cabin displays.
#pragma once

#include <velkor/access.h>

#include "core/DeviceObject.h"

namespace VELKOR {

// The access-control object of one door; -1 names them all.
DeviceObject AccessControlInstance(CDevice& device, int32_t channel, int waitMs = kDefaultWait);
// The device's loudspeaker.
DeviceObject SpeakInstance(CDevice& device, int waitMs);

class CReqControlOpendoor : public IPDU {
public:
    static constexpr std::string_view kMethod = "accessControl.openDoor";

    // `door` is a working copy of the current layout, which the request keeps.
    explicit CReqControlOpendoor(const OpenDoorParam& door) : IPDU(kMethod), door_(door) {}

private:
    bool FillParams(Json::Value& root) const override;

    const OpenDoorParam door_;
};

}  // namespace VELKOR
