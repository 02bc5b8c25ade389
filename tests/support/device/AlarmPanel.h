#pragma once

#include <json/json.h>

#include "support/SimulatedDevice.h"

// An alarm panel's answers, and the faulty forms in which a device might give them.
namespace velkor_test {

// Teaches the device the panel's state and capability queries, each with a realistic answer: eight local
// zones, two extension boxes, two bells, two subsystems.
void TeachAlarmPanel(SimulatedDevice& device);

// The panel's realistic answer to `method`; null for a method that it does not know.
Json::Value PanelAnswer(const std::string& method);

// Every value of another JSON type than it has: arrays become objects, objects arrays, texts numbers, and
// numbers and booleans texts. Keys stay.
Json::Value WronglyTyped(const Json::Value& params);

// Every array `factor` times as long, by repeating it, and every text longer than any field of the library.
Json::Value Oversized(const Json::Value& params, int factor = 40);

}  // namespace velkor_test
