#pragma once

#include "core/FunMdl.h"

namespace VELKOR {

// Access control.
// An operation that needs no state of the module is static.
class CAccessFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Record sets.

    // Doors, speakers and cabin displays.

    // Smart locks.
};

}  // namespace VELKOR
