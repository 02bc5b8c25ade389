// Writes the "action" of a request's params from the number in a host's structure.
#pragma once

#include <cstdint>

#include "foundation/Json.h"

namespace VELKOR {

// Action 1 is "Invite"; any other is written as the empty text.
void TalkControlToJson(Json::Value& params, int32_t action);

// Writes the device's number for the actions 1 to 9, and nothing for any other.
void ActionToJson(int32_t action, Json::Value& params);

}  // namespace VELKOR
