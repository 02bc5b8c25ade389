// The settings that need no device object: the clock and the safety level.
#include "core/Transaction.h"
#include "foundation/NetTime.h"
#include "management/config/ConfigFunMdl.h"

namespace VELKOR {
namespace {

class CReqGetCurrentTime : public PlainRequest<"global.getCurrentTime"> {
public:
    const DeviceTimeParam& Result() const { return result_; }

private:
    int ReadReply(JsonView params) override {
        return TextToNetTime(params["time"].AsText(), result_.time) ? VK_OK : VK_ERROR_BAD_REPLY;
    }

    DeviceTimeParam result_ = MakeVersioned<DeviceTimeParam>();
};

using CReqSetCurrentTime = PlainRequest<"global.setCurrentTime">;
using CReqSetSafeLevel = PlainRequest<"accessControlManager.setSafeLevel">;

bool HasTimeSize(const DeviceTimeParam* host) {
    return HasSize(host) && host->dwSize >= offsetof(DeviceTimeParam, time.year) && HasSize(&host->time);
}

// A field that the host's version lacks would go out as 0 and set the clock wrong.
bool HoldsWholeTime(const DeviceTimeParam* host) {
    return HasTimeSize(host) && Covers(host->time, &NetTime::second) &&
           CoversNested(*host, &DeviceTimeParam::time);
}

}  // namespace

int CConfigFunMdl::GetDeviceTime(CDevice& device, const SizeOnlyParam* in, DeviceTimeParam* out, int waitMs) {
    if (!HasSize(in) || !HasTimeSize(out)) return VK_ERROR_INVALID_PARAM;
    CReqGetCurrentTime request;
    if (const int error = SendIfOffered(device, request, waitMs)) return error;
    CopyVersioned(request.Result(), *out);
    return VK_OK;
}

int CConfigFunMdl::SetDeviceTime(CDevice& device, const DeviceTimeParam* in, const SizeOnlyParam* out,
                                 int waitMs) {
    if (!HoldsWholeTime(in) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    CReqSetCurrentTime request(OneParam("time", NetTimeToText(WorkingCopy(*in).time)));
    return SendIfOffered(device, request, waitMs);
}

int CConfigFunMdl::SetSafeLevel(CDevice& device, const SafeLevelParam* in, ControlDeviceResult* out,
                                int waitMs) {
    if (!in || !Covers(*in, &SafeLevelParam::level) || !HasSize(out)) return VK_ERROR_INVALID_PARAM;
    CReqSetSafeLevel request(OneParam("level", int{in->level}));
    return SendIfOffered(device, request, waitMs);
}

}  // namespace VELKOR
