// Configuration, the clock, state and capabilities.
#include "exports/Export.h"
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
    return OnDevice(login, CConfigFunMdl::GetDevCaps, param);
}

VK_BOOL VK_GetAuthClassifyList(VK_HANDLE login, const void* /*reserved*/, AuthClassifyList* out,
                               int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetAuthClassifyList, out, waitMs);
}
