// Commands to the device as a whole.
#include "core/requests/IdentityRequests.h"
#include "foundation/JsonFields.h"
#include "management/config/ConfigFunMdl.h"
#include "management/control/ControlFunMdl.h"
#include "management/control/SerSmartLock.h"

namespace VELKOR {
namespace {

using CReqControlReboot = PlainRequest<"magicBox.reboot">;
using CReqControlShutdown = PlainRequest<"magicBox.shutdown">;

int SendToMagicBox(CDevice& device, IPDU&& request, int waitMs) {
    const DeviceObject magicBox = OpenMagicBox(device);
    return magicBox ? magicBox.Send(request, waitMs) : VK_ERROR_NO_OBJECT;
}

}  // namespace

int CControlFunMdl::RebootOrShutdown(CDevice& device, ControlDeviceType type, int waitMs) {
    switch (type) {
        case VK_CONTROL_REBOOT: return SendToMagicBox(device, CReqControlReboot(), waitMs);
        case VK_CONTROL_SHUTDOWN: return SendToMagicBox(device, CReqControlShutdown(), waitMs);
        default: return VK_ERROR_INVALID_PARAM;
    }
}

int CControlFunMdl::ResetSystem(CDevice& device, int waitMs) {
    return SendToMagicBox(device, JsonReqRes("magicBox.resetSystem"), waitMs);
}

int CControlFunMdl::RestoreOrDeleteConfig(CDevice& device, const RestoreConfigParam* in, int waitMs) {
    if (!in) return CConfigFunMdl::DeleteConfigFile(device, waitMs);
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    // A structure too short to carry the names must not delete everything.
    if (!Covers(*in, &RestoreConfigParam::names)) return VK_ERROR_FAILED;
    if (!in->names) return CConfigFunMdl::DeleteConfigFile(device, waitMs);
    return CConfigFunMdl::RestoreConfig(device, in, waitMs);
}

int CControlFunMdl::SelectLockToUpdate(CDevice& device, const LockSelectParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    JsonReqRes request("RemoteUpgrader.selectLock");
    Json::Value params;
    LockSelectToJson(*in, params);
    request.SetParams(std::move(params));
    return SendRequestSync(device, request, waitMs);
}

}  // namespace VELKOR
