// Configuration, the clock, state and capabilities.
#include <velkor/library.h>

#include "exports/Export.h"
#include "foundation/Log.h"
#include "management/config/ConfigFunMdl.h"

using namespace VELKOR;

VK_BOOL VK_QueryConfig(VK_HANDLE login, const QueryConfigParam* in, QueryConfigResult* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::QueryConfig, in, out, waitMs);
}

VK_BOOL VK_SetupConfig(VK_HANDLE login, const SetupConfigParam* in, SetupConfigResult* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::SetupConfig, in, out, waitMs);
}

VK_BOOL VK_GetDeviceTime(VK_HANDLE login, const SizeOnlyParam* in, DeviceTimeParam* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetDeviceTime, in, out, waitMs);
}

VK_BOOL VK_SetDeviceTime(VK_HANDLE login, const DeviceTimeParam* in, SizeOnlyParam* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::SetDeviceTime, in, out, waitMs);
}

VK_BOOL VK_QueryState(VK_HANDLE login, const QueryStateInParam* in, QueryStateOutParam* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::QueryState, in, out, waitMs);
}

VK_BOOL VK_QuerySystemInfo(VK_HANDLE login, SystemInfoParam* param) {
    return OnDevice(login, CConfigFunMdl::QuerySystemInfo, param);
}

VK_BOOL VK_QueryNewSystemInfo(VK_HANDLE login, NewSystemInfoParam* param) {
    return OnDevice(login, CConfigFunMdl::QueryNewSystemInfo, param);
}

VK_BOOL VK_GetDevCaps(VK_HANDLE login, const DevCapsParam* param) {
    const VK_BOOL done = OnDevice(login, CConfigFunMdl::GetDevCaps, param);
    // The module logs its own failures; this one never reaches it.
    if (!done && VK_GetLastError() == VK_ERROR_INVALID_HANDLE) LOG_ERROR("invalid Handle!");
    return done;
}

VK_BOOL VK_GetAuthClassifyList(VK_HANDLE login, const void* /*reserved*/, AuthClassifyList* out,
                               int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetAuthClassifyList, out, waitMs);
}
