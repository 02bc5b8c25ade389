#pragma once

#include "core/FunMdl.h"

namespace VELKOR {

// Reads and writes what a device is set to, and reads its state and capabilities.
// An operation that needs no state of the module is static.
class CConfigFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Configuration and the clock.

    // State and capabilities.

    // Records.

    // Configuration files.

    // Arming.

    // Lifts, smart locks and wireless settings.
};

}  // namespace VELKOR
