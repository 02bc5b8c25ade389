// The device objects on which configuration and state requests act. Each is made with the default wait.
#pragma once

#include <string_view>

#include "core/DeviceObject.h"

namespace VELKOR {

// Makes a device object whose id may come as a negative number, as storage objects do.
class CReqSignedInstance : public CReqInstance {
public:
    using CReqInstance::CReqInstance;

protected:
    int OnReply(JsonView root) override;
};

DeviceObject ConfigInstance(CDevice& device);
DeviceObject AudioEncodeInstance(CDevice& device, int32_t channel, int32_t streamType);
DeviceObject VideoInputInstance(CDevice& device, int32_t channel);
DeviceObject NetAppInstance(CDevice& device);
// The names are in the host's code page, as the lists give them.
DeviceObject StorageInstance(CDevice& device, std::string_view name);
DeviceObject WorkDirectoryInstance(CDevice& device, std::string_view name);

}  // namespace VELKOR
