// Alarm panels: subsystems and defence areas armed one by one, and the event log.
#include "alarm_access/AlarmFunMdl.h"
#include "exports/Export.h"
#include "management/config/ConfigFunMdl.h"

using namespace VELKOR;

VK_BOOL VK_SetSubsystemArmMode(VK_HANDLE login, const SubsystemArmModeParam* in, ArmModeDetail* out,
                               int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::SetSubsystemArmMode, in, out, waitMs);
}

VK_BOOL VK_SetDefenceArmMode(VK_HANDLE login, const DefenceArmModeParam* in, SizeOnlyParam* out,
                             int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::SetDefenceArmMode, in, out, waitMs);
}

VK_BOOL VK_GetSubsystemArmMode(VK_HANDLE login, const SizeOnlyParam* in, ArmStateList* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetSubsystemArmMode, in, out, waitMs);
}

VK_BOOL VK_GetDefenceArmMode(VK_HANDLE login, const ChannelListParam* in, ArmStateList* out, int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::GetDefenceArmMode, in, out, waitMs);
}

VK_BOOL VK_GetEventLog(VK_HANDLE login, const EventLogQuery* in, EventLogResult* out, int32_t waitMs) {
    return OnDevice(login, CAlarmFunMdl::GetEventLog, in, out, waitMs);
}

VK_BOOL VK_TriggerAutoInspection(VK_HANDLE login, const void* /*in*/, void* /*out*/, int32_t waitMs) {
    return OnDevice(login, CAlarmFunMdl::TriggerAutoInspection, waitMs);
}
