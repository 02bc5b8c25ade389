// Smart-lock users, lifts, capsule cabins and the settings of wireless devices.
#include "exports/Export.h"
#include "management/config/ConfigFunMdl.h"

using namespace VELKOR;

VK_BOOL VK_UpdateSmartLockUser(VK_HANDLE login, const SmartLockUser* in, void* /*reserved*/, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::UpdateSmartLockUser, in, waitMs);
}

VK_BOOL VK_RemoveSmartLockUser(VK_HANDLE login, const SmartLockUserRemove* in, void* /*reserved*/,
                               int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::RemoveSmartLockUser, in, waitMs);
}

VK_BOOL VK_CallLift(VK_HANDLE login, const LiftCallParam* in, void* /*reserved*/, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::CallLift, in, waitMs);
}

VK_BOOL VK_ControlLift(VK_HANDLE login, const LiftControlParam* in, void* /*reserved*/, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::ControlLift, in, waitMs);
}

VK_BOOL VK_GetCapsuleLockState(VK_HANDLE login, const ChannelParam* in, CapsuleLockState* out,
                               int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetCapsuleLockState, in, out, waitMs);
}

VK_BOOL VK_GetCapsuleHumanNum(VK_HANDLE login, const ChannelParam* in, CapsuleHumanNum* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetCapsuleHumanNum, in, out, waitMs);
}

VK_BOOL VK_QueryWPANConfig(VK_HANDLE login, int32_t type, const char* sn, WpanConfigItem* items,
                           int32_t arrayBytes, int32_t waitMs, void* /*reserved*/) {
    return OnDevice(login, CConfigFunMdl::QueryWPANConfig, type, sn, items, arrayBytes, waitMs);
}

VK_BOOL VK_SetupWPANConfig(VK_HANDLE login, int32_t type, const char* sn, const WpanConfigItem* items,
                           int32_t arrayBytes, int32_t waitMs, ConfigOptionFlags* optionFlags,
                           void* /*reserved*/) {
    return OnDevice(login, CConfigFunMdl::SetupWPANConfig, type, sn, items, arrayBytes, waitMs, optionFlags);
}
