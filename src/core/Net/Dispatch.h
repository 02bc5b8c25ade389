#pragma once

#include <functional>
#include <memory>

#include "core/Net/TcpSocket.h"

namespace VELKOR {

class CDevice;

// Hands a frame of the device's link to the request, notification or subscription that it is for, if any.
void DispatchDeviceMessage(CDevice& device, Bytes frame);

// A further link to a device that is logged in. It carries no requests: its traffic is counted as the
// device's and its loss is reported to `onLost`. Null, with the last error set, when it cannot be made.
std::shared_ptr<CTcpSocket> ConnectTcpSocket(const ConnectParam& param, CDevice& device,
                                             std::function<void()> onLost);

}  // namespace VELKOR
