// The commands of a lift cabin display. They act on no device object, and are sent without asking whether
// the device offers them.
#include "alarm_access/AccessFunMdl.h"
#include "core/Transaction.h"
#include "core/requests/ControlActions.h"
#include "foundation/JsonFields.h"

namespace VELKOR {

int CAccessFunMdl::CabinLedSyncTime(CDevice& device, const SizeOnlyParam* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    PlainRequest<"CabinLed.syncTime"> request;
    return SendRequestSync(device, request, kDefaultWait);
}

int CAccessFunMdl::CabinLedPlayControl(CDevice& device, const CabinLedPlayParam* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    const CabinLedPlayParam play = WorkingCopy(*in);
    Json::Value params;
    ActionToJson(play.action, params);
    PlainRequest<"CabinLed.playControl"> request =
        params.isNull() ? decltype(request)() : decltype(request)(std::move(params));
    return SendRequestSync(device, request, kDefaultWait);
}

int CAccessFunMdl::CabinLedModifyContent(CDevice& device, const CabinLedContent* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    const CabinLedContent content = WorkingCopy(*in);
    Json::Value params;
    Json::Value& out = params["content"];
    out["Cmd"] = content.command;
    out["MsgId"] = content.messageId;
    out["Effect"] = content.effect;
    out["Speed"] = content.speed;
    out["Duration"] = content.duration;
    // The display shows bytes: the text is not converted.
    WriteBytes(out["Text"], content.text);
    PlainRequest<"CabinLed.modifyContent"> request(std::move(params));
    return SendRequestSync(device, request, kDefaultWait);
}

}  // namespace VELKOR
