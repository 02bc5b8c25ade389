// The requests of the device's "upgrader" object.
#pragma once

#include <velkor/upgrade.h>

#include "core/DeviceObject.h"
#include "foundation/Versioned.h"

namespace VELKOR {

using CReqUpgradeInstance = InstanceRequest<"upgrader.factory.instance">;
using CReqUpgradeDestroy = PlainRequest<"upgrader.destroy">;
using CReqUpgradePrepare = PlainRequest<"upgrader.prepare">;
using CReqUpgradeExecute = PlainRequest<"upgrader.execute">;
using CReqUpgradeCancel = PlainRequest<"upgrader.cancel">;

// One chunk of the image, which travels as the binary tail.
class CReqUpgradeAppenData : public PlainRequest<"upgrader.appendData"> {
public:
    CReqUpgradeAppenData(size_t length, uint64_t totalLength);
};

void ReadUpgradeState(JsonView params, UpgradeProgress& progress);

using CReqUpgradeState = Query<"upgrader.getState", UpgradeProgress, ReadUpgradeState>;

}  // namespace VELKOR
