// The params of the smart-lock user, lift and lock-selection requests, written from the host's structures.
// The structures are fixed layouts: their dwSize is not read.
#pragma once

#include <velkor/access.h>
#include <velkor/control.h>

#include "foundation/Json.h"

namespace VELKOR {

// VK_ERROR_BUILD_PARAMS for a negative count or fingerprint length, which would name credentials that the
// host never set.
int SmartLockUserToJson(const SmartLockUser& user, Json::Value& params);
void SmartLockRemoveToJson(const SmartLockUserRemove& user, Json::Value& params);
void LiftCallToJson(const LiftCallParam& call, Json::Value& params);
void LiftControlToJson(const LiftControlParam& control, Json::Value& params);
void LockSelectToJson(const LockSelectParam& selection, Json::Value& params);
// An enable switch: "Enable" is true when the host's word is not 0, and is read back as 1 or 0.
void EnableToJson(int32_t enable, Json::Value& params);
void EnableFromJson(JsonView params, int32_t& enable);

}  // namespace VELKOR
