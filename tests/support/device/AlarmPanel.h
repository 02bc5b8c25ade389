#pragma once

#include <json/json.h>

#include "support/SimulatedDevice.h"

// An alarm panel's answers.
namespace velkor_test {

// Teaches the device the panel's state and capability queries, each with a realistic answer: eight local
// zones, two extension boxes, two bells, two subsystems.
void TeachAlarmPanel(SimulatedDevice& device);

// The panel's realistic answer to `method`; null for a method that it does not know.
Json::Value PanelAnswer(const std::string& method);

}  // namespace velkor_test
