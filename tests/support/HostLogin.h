// A login to the simulated device as a host program makes it, for the programs that are not tests.
#pragma once

#include <velkor/session.h>

#include "support/SimulatedDevice.h"

namespace velkor_test {

// Null when it fails; the reason is then the last error.
inline VK_HANDLE LogInAsHost(const SimulatedDevice& device, bool autoReconnect) {
    const Credentials account = device.Account();
    LoginInParam in{.dwSize = sizeof in,
                    .address = device.Address(),
                    .port = device.Port(),
                    .userName = account.user.c_str(),
                    .password = account.password.c_str(),
                    .autoReconnect = autoReconnect ? VK_TRUE : VK_FALSE,
                    .onDisconnect = nullptr,
                    .user = nullptr,
                    .skipProbe = VK_TRUE};
    LoginOutParam out{};
    out.dwSize = sizeof out;
    return VK_Login(&in, &out);
}

}  // namespace velkor_test
