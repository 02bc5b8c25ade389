// The state of a device's network, power supplies and audio encoder. Outputs are left alone on failure.
#pragma once

#include <vector>

#include <velkor/state.h>

#include "core/DeviceObject.h"

namespace VELKOR {

// The first `maxCount` interfaces, each with what dial information the device has on it.
int GetNetInterfaces(CDevice& device, std::vector<NetInterfaceInfo>& interfaces, int32_t maxCount,
                     int waitMs);
// Completes `info`, which names the interface. `netApp` is from NetAppInstance.
int GetDialInfo(const DeviceObject& netApp, NetInterfaceInfo& info, int waitMs);
// The first `maxCount` devices.
int GetRemoteDeviceStatus(CDevice& device, std::vector<RemoteDeviceStatus>& devices, int32_t maxCount,
                          int waitMs);

int GetPowerState(CDevice& device, PowerStateInfo& host, int waitMs);

// As many formats as an AudioFormatCapsList holds.
int GetAudioEncodeFormatCaps(CDevice& device, int32_t channel, int32_t streamType,
                             std::vector<AudioFormatCaps>& formats, int waitMs);

}  // namespace VELKOR
