#pragma once

#include "core/FunMdl.h"

namespace VELKOR {

// Events and alarm panels.
// An operation that needs no state of the module is static.
class CAlarmFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Events.

    // Alarm panels: capabilities, state and arming.
};

}  // namespace VELKOR
