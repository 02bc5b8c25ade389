#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/SimulatedDevice.h"

// What a device sends to the subscriptions of its event-manager objects.
namespace velkor_test {

struct DeviceEvent {
    std::string code;
    std::string action = "Start";
    Json::Value index = 0;  // any JSON, to send one of the wrong type
    JsonText data = {};     // null leaves "Data" out
};

// A "client.notifyEventStream" push of these events.
WireMessage EventPush(uint32_t sid, const std::vector<DeviceEvent>& events, std::string binary = "");

// Answers every attach with the next SID from `first` on, and every detach with success.
void AcceptSubscriptions(SimulatedDevice& device, uint32_t first = 1);

}  // namespace velkor_test
