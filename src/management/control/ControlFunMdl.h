#pragma once

#include "core/FunMdl.h"

namespace VELKOR {

// Makes a device do things.
// An operation that needs no state of the module is static.
class CControlFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Device control.

    // Doors, speakers and cabin displays.

    // Firmware upgrade.

    // Low-rate wireless devices.
};

}  // namespace VELKOR
