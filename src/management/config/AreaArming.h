// What the panel says of an area's arm mode, as a reply's "armMode" gives it.
#pragma once

#include "foundation/Json.h"

namespace VELKOR {

struct ArmModeInfo {
    uint32_t dwSize;
    int32_t delay;  // in seconds
    int32_t mode;   // AreaArmMode
};

// A reply without "armMode" leaves `info` as it was. Never fails.
bool ArmModeInfoFromJson(JsonView params, ArmModeInfo& info);

// The params of a question about the arm mode, which names no area: {"info": null}.
Json::Value ArmModeInfoParams();

}  // namespace VELKOR
