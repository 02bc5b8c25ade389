// Turns a host's search condition into the params of "RecordFinder.startFind".
#pragma once

#include <cstdint>

#include "foundation/Json.h"

namespace VELKOR {

// `condition` is null or the whole condition structure of the set. Null when there are no params to send.
Json::Value StartFindParams(int32_t recordType, const void* condition);

}  // namespace VELKOR
