// The two dispatching exports as calls of one line, each giving VK_OK or the last error.
#pragma once

#include <cstdint>

#include <velkor/control.h>
#include <velkor/state.h>

#include "support/DeviceTest.h"

namespace velkor_test {

// VK_QueryState of `type` into `buffer`, which is as long as its type, with `param` as the type's input.
template <class T>
int State(VK_HANDLE login, int32_t type, T& buffer, const void* param = nullptr) {
    const QueryStateInParam in{sizeof in, type, param};
    QueryStateOutParam out{sizeof out, &buffer, sizeof buffer, 0};
    return ErrorOf(VK_QueryState(login, &in, &out, kWait));
}

// VK_ControlDevice of `type` on `data`, with a result of this version.
inline int Control(VK_HANDLE login, int32_t type, const void* data) {
    const ControlDeviceParam in{sizeof in, type, data};
    auto out = Sized<ControlDeviceResult>();
    return ErrorOf(VK_ControlDevice(login, &in, &out, kWait));
}

}  // namespace velkor_test
