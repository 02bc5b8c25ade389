// Commands to an alarm panel: its bells and outputs, its subsystems, and arming and bypassing with the
// operator's password.
#include "alarm_access/AlarmFunMdl.h"
#include "alarm_access/alarm/AlarmObjects.h"
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

using CReqAlarmBellStart = PlainRequest<"alarm.startAlarmBell">;
using CReqAlarmBellStop = PlainRequest<"alarm.stopAlarmBell">;
using CReqSetAlarmOut = PlainRequest<"alarm.setAlarmOut">;
using CReqSilentAlarm = PlainRequest<"alarm.setSilentAlarm">;

// The subsystem object answers a refusal as a reply that makes no sense.
class CReqAlarmSubSystemSetActive : public PlainRequest<"alarmSubSystem.setActive"> {
public:
    explicit CReqAlarmSubSystemSetActive(int32_t active) : NamedRequest(OneParam("active", active != 0)) {}

protected:
    int OnReply(JsonView root) override { return root["result"].AsBool() ? VK_OK : VK_ERROR_BAD_REPLY; }
};

template <class Request>
int RingBell(CDevice& device, const AlarmBellParam* in, int waitMs) {
    if (!IsMethodSupported(device, Request::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    if (!in) return VK_ERROR_INVALID_PARAM;
    AlarmBellParam bell{sizeof bell, -1};
    CopyVersioned(*in, bell);
    Request request(OneParam("channel", bell.channel));
    return OpenAlarmObject(device).Send(request, waitMs);
}

// The host's output of an arming: no status text, no record, and what kept the panel from being armed.
void StoreArmResult(const ArmModeDetail& detail, ControlDeviceResult* host) {
    if (!HasSize(host)) return;
    auto result = MakeVersioned<ControlDeviceResult>();
    result.armModeDetail = detail;
    SizeUnsizedMember(*host, &ControlDeviceResult::armModeDetail);
    CopyVersioned(result, *host);
}

}  // namespace

int CAlarmFunMdl::StartAlarmBell(CDevice& device, const AlarmBellParam* in, int waitMs) {
    return RingBell<CReqAlarmBellStart>(device, in, waitMs);
}

int CAlarmFunMdl::StopAlarmBell(CDevice& device, const AlarmBellParam* in, int waitMs) {
    return RingBell<CReqAlarmBellStop>(device, in, waitMs);
}

int CAlarmFunMdl::SetAlarmOut(CDevice& device, const AlarmOutParam* in, int waitMs) {
    if (!in || !Covers(*in, &AlarmOutParam::channel)) return VK_ERROR_INVALID_PARAM;
    const AlarmOutParam output = WorkingCopy(*in);
    Json::Value params;
    params["channel"] = output.channel;
    params["action"] = output.action == 1 ? "on" : "off";
    CReqSetAlarmOut request(params);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return OpenAlarmObject(device).Send(request, waitMs);
}

int CAlarmFunMdl::SetSilentAlarm(CDevice& device, int waitMs) {
    CReqSilentAlarm request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return OpenAlarmObject(device).Send(request, waitMs);
}

int CAlarmFunMdl::SetSubSystemActive(CDevice& device, const AlarmSubSystemActive* in, int waitMs) {
    if (!in || !Covers(*in, &AlarmSubSystemActive::subsystem)) return VK_ERROR_INVALID_PARAM;
    const AlarmSubSystemActive subsystem = WorkingCopy(*in);
    CReqAlarmSubSystemSetActive request(subsystem.active);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return AlarmSubSystemInstance(device, subsystem.subsystem, waitMs).Send(request, waitMs);
}

// The arm and bypass commands look at their structure, password included, before they ask for the method.

int CAlarmFunMdl::SetArmMode(CDevice& device, const ArmModeRequest* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_HANDLE;
    const ArmModeRequest arm = WorkingCopy(*in);
    if (!HasSize(in) || !arm.password) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqSetArmMode::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    CReqSetArmMode request(device, arm.password, arm.mode);
    return OpenAlarmObject(device).Send(request, waitMs);
}

int CAlarmFunMdl::SetArmModeEx(CDevice& device, const ArmModeExRequest* in, ControlDeviceResult* out,
                               int waitMs) {
    if (!in) return VK_ERROR_INVALID_HANDLE;
    const ArmModeExRequest arm = WorkingCopy(*in);
    if (!HasSize(in) || !arm.password) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqSetArmModeEx::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    CReqSetArmModeEx request(device, arm.password, arm.mode, arm.profile);
    const int result = OpenAlarmObject(device).Send(request, waitMs);
    StoreArmResult(request.GetDetail(), out);
    return result;
}

int CAlarmFunMdl::SetBypassMode(CDevice& device, const BypassModeRequest* in, int waitMs) {
    if (!HasSize(in)) return VK_ERROR_INVALID_HANDLE;
    const BypassModeRequest bypass = WorkingCopy(*in);
    if (!bypass.password || bypass.mode <= 0 || (bypass.localCount > 0 && !bypass.localChannels) ||
        (bypass.extendedCount > 0 && !bypass.extendedChannels)) {
        return VK_ERROR_INVALID_HANDLE;
    }
    if (!IsMethodSupported(device, CReqAlarmSetBypassMode::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    // The device knows no other mode; such a command is not sent, and needs no object.
    if (!CReqAlarmSetBypassMode::IsKnownMode(bypass.mode)) return VK_ERROR_FAILED;
    CReqAlarmSetBypassMode request(device, bypass);
    return OpenAlarmObject(device).Send(request, waitMs);
}

}  // namespace VELKOR
