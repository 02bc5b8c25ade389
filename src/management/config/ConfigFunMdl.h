#pragma once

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
    // Both write the record that `in` points to, and only when they succeed.
    static int GetRecord(CDevice& device, const RecordOperateParam* in, int waitMs);
    static int GetAccessCardEx(CDevice& device, const RecordOperateParam* in, int waitMs);
    static int SetQRCodeDecodeInfo(CDevice& device, const QRCodeDecodeInfo* in, int waitMs);

    // Configuration files.
    static int DeleteConfigFile(CDevice& device, int waitMs);
    // VK_ERROR_FAILED when the host's structure names nothing to restore.
    static int RestoreConfig(CDevice& device, const RestoreConfigParam* in, int waitMs);

    // Arming.

    // Lifts, smart locks and wireless settings.
    static int GetLowRateWPANCodeIDNum(CDevice& device, WpanCodeIdCount* host, int waitMs);
    static int GetWPANCodeIDList(CDevice& device, WPANListParam* host, int waitMs);
    static int GetWPANDevSignal(CDevice& device, WPANListParam* host, int waitMs);
    static int GetLowRateWPANCaps(CDevice& device, const WpanCapsQuery* in, WpanCapsResult* out, int waitMs);
};

}  // namespace VELKOR
