// Searches of a device's log.
#include <velkor/logs.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

VK_HANDLE VK_QueryLog(VK_HANDLE login, const LogQueryCondition* condition, int32_t /*reserved*/,
                      int32_t waitMs) {
    return OpenOnDevice(
        login, [=](CDevice& device) { return TheLibrary().log.QueryLog(device, condition, waitMs); });
}

VK_BOOL VK_GetNextLog(VK_HANDLE query, const NextLogParam* in, NextLogResult* out, int32_t waitMs) {
    return AsSuccess([=] { return TheLibrary().log.GetNextLog(query, in, out, waitMs); });
}

VK_BOOL VK_QueryLogCount(VK_HANDLE query, const void* /*reserved*/, LogCountResult* out, int32_t waitMs) {
    return AsBool([=] { return TheLibrary().log.QueryLogCount(query, out, waitMs); });
}

VK_BOOL VK_StopQueryLog(VK_HANDLE query) {
    return AsSuccess([=] { return TheLibrary().log.StopQueryLog(query); });
}
