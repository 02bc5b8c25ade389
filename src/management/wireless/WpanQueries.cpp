// The wireless questions of VK_QueryState and VK_GetDevCaps.
#include <cstring>

#include "foundation/Log.h"
#include "management/config/ConfigFunMdl.h"
#include "management/control/ControlFunMdl.h"
#include "management/wireless/WpanRequests.h"

namespace VELKOR {
namespace {

template <class Request, class Record>
int ReadPage(CDevice& device, WPANListParam* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    WPANListParam page = WorkingCopy(*host);
    const HostArray<Record> entries(static_cast<Record*>(page.entries), page.maxCount);
    if (!page.entries || entries.LacksStride()) return VK_ERROR_INVALID_PARAM;

    Request request(page);
    if (const int error = CControlFunMdl::WpanInstance(device, waitMs).Send(request, waitMs)) return error;
    // The device may send more than were asked for; the host walks as many entries as this count says.
    page.returnedCount = entries.Fill(request.Records());
    CopyVersioned(page, *host);
    return VK_OK;
}

}  // namespace

int CConfigFunMdl::GetLowRateWPANCodeIDNum(CDevice& device, WpanCodeIdCount* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    auto count = MakeVersioned<WpanCodeIdCount>();
    const DeviceObject object = CControlFunMdl::WpanInstance(device, waitMs);
    if (const int error = object.Ask(CReqLowRateWPANCodeIDNum(), count, waitMs)) return error;
    CopyVersioned(count, *host);
    return VK_OK;
}

int CConfigFunMdl::GetWPANCodeIDList(CDevice& device, WPANListParam* host, int waitMs) {
    return ReadPage<CReqLowRateWPANCodeIDList, WpanDevice>(device, host, waitMs);
}

int CConfigFunMdl::GetWPANDevSignal(CDevice& device, WPANListParam* host, int waitMs) {
    return ReadPage<CReqLowRateWPANGetWirelessDevSignal, WpanSignal>(device, host, waitMs);
}

int CConfigFunMdl::GetLowRateWPANCaps(CDevice& device, const WpanCapsQuery* in, WpanCapsResult* out,
                                      int waitMs) {
    if (!in || !out) {
        LOG_ERROR("Parameter is null, pInParam = %p,pOutParam = %p", static_cast<const void*>(in),
                  static_cast<void*>(out));
        return VK_ERROR_INVALID_PARAM;
    }
    if (in->dwSize == 0 || out->dwSize == 0) {
        LOG_ERROR("dwSize is 0, pInParam->dwSize = %d,pOutParam->dwSize = %d", in->dwSize, out->dwSize);
        return VK_ERROR_INVALID_PARAM;
    }
    const DeviceObject object = CControlFunMdl::WpanInstance(device, waitMs);
    if (!object) {
        LOG_ERROR("Instance failed");
        return object.Error();
    }
    // The query is taken whole, whatever its dwSize: hosts fill in the modules and the flag without it.
    CReqLowRateWPANGetCaps request(*in);
    if (const int error = object.Send(request, waitMs)) {
        LOG_ERROR("Get Caps fail");
        return error;
    }

    // Rows and count go as far as the host's version holds them.
    const WpanCapsResult& caps = request.Caps();
    const size_t rowsEnd = std::min<size_t>(out->dwSize, offsetof(WpanCapsResult, count));
    const size_t rowsRoom =
        rowsEnd > sizeof out->dwSize ? (rowsEnd - sizeof out->dwSize) / sizeof(WpanModuleCaps) : 0;
    const auto rows = std::min<size_t>(static_cast<size_t>(caps.count), rowsRoom);
    std::memcpy(out->modules, caps.modules, rows * sizeof(WpanModuleCaps));
    if (Covers(*out, &WpanCapsResult::count)) out->count = caps.count;
    return VK_OK;
}

}  // namespace VELKOR
