// Turns the codes with which a device refuses a request into the library's.
#pragma once

#include <cstdint>
#include <optional>

#include "foundation/Json.h"

namespace VELKOR {

// Nothing for a code that has no counterpart.
std::optional<int> LookupDeviceErrorCode(uint32_t deviceCode);

// The reason of a refusal, from its "error"."code": never VK_OK, and VK_ERROR_BAD_REPLY when it is not known.
int MapResponseErrorCode(JsonView root);

}  // namespace VELKOR
