// Adding, changing and removing paired peripherals through VK_ControlDevice.
#include "management/control/ControlFunMdl.h"
#include "management/wireless/WpanRequests.h"

namespace VELKOR {
namespace {

// A missing structure counts as a missing handle, as it always has.
int Change(CDevice& device, IPDU& request, int waitMs) {
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return CControlFunMdl::WpanInstance(device, waitMs).Send(request, waitMs);
}

template <class Request, Json::Value (*Params)(const WpanDevice&)>
int ChangeDevice(CDevice& device, const WpanDeviceParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_HANDLE;
    const WpanDeviceParam param = WorkingCopy(*in);
    Request request(Params(param.device));
    return Change(device, request, waitMs);
}

}  // namespace

DeviceObject CControlFunMdl::WpanInstance(CDevice& device, int waitMs) {
    return DeviceObject::Open<CReqLowRateWPANDestroy>(device, CReqLowRateWPANInstance(), waitMs);
}

int CControlFunMdl::WpanAdd(CDevice& device, const WpanDeviceParam* in, int waitMs) {
    return ChangeDevice<CReqLowRateWPANAdd, WpanAddParams>(device, in, waitMs);
}

int CControlFunMdl::WpanModify(CDevice& device, const WpanDeviceParam* in, int waitMs) {
    return ChangeDevice<CReqLowRateWPANModify, WpanModifyParams>(device, in, waitMs);
}

int CControlFunMdl::WpanRemove(CDevice& device, const WpanRemoveParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_HANDLE;
    CReqLowRateWPANRemove request(WpanRemoveParams(WorkingCopy(*in)));
    return Change(device, request, waitMs);
}

int CControlFunMdl::WpanRemoveAll(CDevice& device, const SizeOnlyParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_HANDLE;
    CReqLowRateWPANRemoveAll request;
    return Change(device, request, waitMs);
}

}  // namespace VELKOR
