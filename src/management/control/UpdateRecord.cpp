#include "alarm_access/records/UpdaterRequests.h"
#include "management/config/ConfigFunMdl.h"
#include "management/control/ControlFunMdl.h"

namespace VELKOR {

int CControlFunMdl::UpdateRecord(CDevice& device, ControlDeviceType operation, const RecordOperateParam* in,
                                 ControlDeviceResult* out, int waitMs) {
    if (!HasSize(in) || (operation == VK_CONTROL_INSERT_RECORD && !HasSize(out)))
        return VK_ERROR_INVALID_PARAM;
    const RecordOperateParam param = WorkingCopy(*in);
    CReqRecordUpdaterCtlOperate request(operation);
    if (const int error = request.Init(param)) return error;

    const DeviceObject updater = CConfigFunMdl::RecordUpdaterInstance(device, param.recordType);
    if (!updater) return updater.Error();
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (const int error = updater.Send(request, waitMs, request.Fingerprints())) return error;

    if (request.IsInsert() && out) {
        auto result = MakeVersioned<ControlDeviceResult>();
        result.recordNumber = request.RecordNumber();
        CopyVersioned(result, *out);
    }
    return VK_OK;
}

}  // namespace VELKOR
