#pragma once

#include <velkor/access.h>
#include <velkor/alarm.h>
#include <velkor/authorities.h>
#include <velkor/capabilities.h>
#include <velkor/config.h>
#include <velkor/control.h>
#include <velkor/records.h>
#include <velkor/state.h>
#include <velkor/wireless.h>

#include "core/DeviceObject.h"
#include "core/FunMdl.h"

namespace VELKOR {

// Reads and writes what a device is set to, and reads its state and capabilities.
// An operation that needs no state of the module is static.
class CConfigFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Configuration and the clock.
    static int QueryConfig(CDevice& device, const QueryConfigParam* in, QueryConfigResult* out, int waitMs);
    static int SetupConfig(CDevice& device, const SetupConfigParam* in, SetupConfigResult* out, int waitMs);
    static int GetDeviceTime(CDevice& device, const SizeOnlyParam* in, DeviceTimeParam* out, int waitMs);
    static int SetDeviceTime(CDevice& device, const DeviceTimeParam* in, const SizeOnlyParam* out,
                             int waitMs);
    static int SetSafeLevel(CDevice& device, const SafeLevelParam* in, ControlDeviceResult* out, int waitMs);

    // State and capabilities.
    static int QueryState(CDevice& device, const QueryStateInParam* in, QueryStateOutParam* out, int waitMs);
    static int QuerySystemInfo(CDevice& device, SystemInfoParam* host);
    static int QueryNewSystemInfo(CDevice& device, NewSystemInfoParam* host);
    static int GetDevCaps(CDevice& device, const DevCapsParam* host);
    static int GetAuthClassifyList(CDevice& device, AuthClassifyList* out, int waitMs);

    // Records.
    static DeviceObject RecordUpdaterInstance(CDevice& device, int32_t recordType);
    // These write the record that `in` points to, and only when they succeed. GetRecord reads from any of the
    // four sets that follow it. Those read on the updater object `objectId`, or, when that is 0, on one made
    // for the call.
    static int GetRecord(CDevice& device, const RecordOperateParam* in, int waitMs);
    static int GetAccessControlCardRecord(CDevice& device, const RecordOperateParam* in, uint32_t objectId,
                                          int waitMs);
    static int GetAccessControlCustomPasswordRecord(CDevice& device, const RecordOperateParam* in,
                                                    uint32_t objectId, int waitMs);
    static int GetAccessControlCardRecRecord(CDevice& device, const RecordOperateParam* in, uint32_t objectId,
                                             int waitMs);
    static int GetHolidayRecord(CDevice& device, const RecordOperateParam* in, uint32_t objectId, int waitMs);
    static int GetAccessCardEx(CDevice& device, const RecordOperateParam* in, int waitMs);
    static int SetQRCodeDecodeInfo(CDevice& device, const QRCodeDecodeInfo* in, int waitMs);

    // Configuration files.
    static int DeleteConfigFile(CDevice& device, int waitMs);
    // VK_ERROR_FAILED when the host's structure names nothing to restore.
    static int RestoreConfig(CDevice& device, const RestoreConfigParam* in, int waitMs);

    // Arming subsystems and defence areas with the operator's password, and reading their modes.
    static int SetSubsystemArmMode(CDevice& device, const SubsystemArmModeParam* in, ArmModeDetail* out,
                                   int waitMs);
    static int SetDefenceArmMode(CDevice& device, const DefenceArmModeParam* in, SizeOnlyParam* out,
                                 int waitMs);
    static int GetSubsystemArmMode(CDevice& device, const SizeOnlyParam* in, ArmStateList* out, int waitMs);
    static int GetDefenceArmMode(CDevice& device, const ChannelListParam* in, ArmStateList* out, int waitMs);
    // VK_ERROR_INVALID_PARAM for a buffer that does not hold all of `out`.
    static int GetRedundantPowerState(CDevice& device, PowerSwitchStateList* out, int32_t length, int waitMs);

    // Lifts, smart locks, capsule cabins and wireless settings.
    static int UpdateSmartLockUser(CDevice& device, const SmartLockUser* in, int waitMs);
    static int RemoveSmartLockUser(CDevice& device, const SmartLockUserRemove* in, int waitMs);
    static int CallLift(CDevice& device, const LiftCallParam* in, int waitMs);
    static int ControlLift(CDevice& device, const LiftControlParam* in, int waitMs);
    static int GetCapsuleLockState(CDevice& device, const ChannelParam* in, CapsuleLockState* out,
                                   int waitMs);
    static int GetCapsuleHumanNum(CDevice& device, const ChannelParam* in, CapsuleHumanNum* out, int waitMs);
    static int QueryWPANConfig(CDevice& device, int32_t type, const char* sn, WpanConfigItem* items,
                               int32_t arrayBytes, int waitMs);
    static int SetupWPANConfig(CDevice& device, int32_t type, const char* sn, const WpanConfigItem* items,
                               int32_t arrayBytes, int waitMs, ConfigOptionFlags* optionFlags);
    static int GetLowRateWPANCodeIDNum(CDevice& device, WpanCodeIdCount* host, int waitMs);
    static int GetWPANCodeIDList(CDevice& device, WPANListParam* host, int waitMs);
    static int GetWPANDevSignal(CDevice& device, WPANListParam* host, int waitMs);
    static int GetLowRateWPANCaps(CDevice& device, const WpanCapsQuery* in, WpanCapsResult* out, int waitMs);
};

}  // namespace VELKOR
