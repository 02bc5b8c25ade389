#pragma once

#include <velkor/control.h>
#include <velkor/records.h>

#include "core/FunMdl.h"

namespace VELKOR {

// Makes a device do things.
// An operation that needs no state of the module is static.
class CControlFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Device control.
    static int ControlDevice(CDevice& device, const ControlDeviceParam* in, ControlDeviceResult* out,
                             int waitMs);
    static int RebootOrShutdown(CDevice& device, ControlDeviceType type, int waitMs);
    static int ResetSystem(CDevice& device, int waitMs);
    static int SelectLockToUpdate(CDevice& device, const LockSelectParam* in, int waitMs);
    static int UpdateRecord(CDevice& device, ControlDeviceType operation, const RecordOperateParam* in,
                            ControlDeviceResult* out, int waitMs);

    // Doors, speakers and cabin displays.

    // Firmware upgrade.

    // Low-rate wireless devices.
};

}  // namespace VELKOR
