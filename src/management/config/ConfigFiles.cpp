// Deleting the device's configuration files, and restoring configurations to their defaults.
#include "core/Transaction.h"
#include "foundation/StrParse.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/DeviceObjects.h"

namespace VELKOR {
namespace {

using CReqConfigManagerDeleteFile = PlainRequest<"configManager.deleteFile">;
using CReqRestoreConfig = PlainRequest<"configManager.restore">;

}  // namespace

int CConfigFunMdl::DeleteConfigFile(CDevice& device, int waitMs) {
    CReqConfigManagerDeleteFile request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    const DeviceObject config = ConfigInstance(device);
    return config.Send(request, waitMs);
}

int CConfigFunMdl::RestoreConfig(CDevice& device, const RestoreConfigParam* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqRestoreConfig::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    const RestoreConfigParam param = WorkingCopy(*in);
    // Names that the host's version does not carry restore nothing.
    const CStrParse names(param.names ? param.names : "", "&&");
    if (names.GetCount() == 0) return VK_ERROR_FAILED;

    Json::Value params;
    for (const std::string& name : names.GetTokens()) params["names"].append(name);
    CReqRestoreConfig request(std::move(params));
    const DeviceObject config = ConfigInstance(device);
    return config.Send(request, waitMs);
}

}  // namespace VELKOR
