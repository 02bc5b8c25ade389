#pragma once

#include <velkor/control.h>
#include <velkor/records.h>

#include "core/DeviceObject.h"
#include "core/FunMdl.h"

namespace VELKOR {

// Reads and writes what a device is set to, and reads its state and capabilities.
// An operation that needs no state of the module is static.
class CConfigFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    // Configuration and the clock.

    // State and capabilities.

    // Records.
    static DeviceObject RecordUpdaterInstance(CDevice& device, int32_t recordType);
    // Both write the record that `in` points to, and only when they succeed.
    static int GetRecord(CDevice& device, const RecordOperateParam* in, int waitMs);
    static int GetAccessCardEx(CDevice& device, const RecordOperateParam* in, int waitMs);
    static int SetQRCodeDecodeInfo(CDevice& device, const QRCodeDecodeInfo* in, int waitMs);

    // Configuration files.

    // Arming.

    // Lifts, smart locks and wireless settings.
};

}  // namespace VELKOR
