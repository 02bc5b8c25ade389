#pragma once

#include "core/DeviceObject.h"
#include "core/FunMdl.h"

namespace VELKOR {

// Makes the objects of a device's front panel and video outputs, for the modules that have requests for them.
class CMatrixFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    static DeviceObject CreateFaceBoardInstance(CDevice& device);
    static DeviceObject CreateVideoOutputInstance(CDevice& device, int32_t channel);
};

}  // namespace VELKOR
