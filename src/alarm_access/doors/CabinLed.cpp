// The commands of a lift cabin display. They act on no device object, and are sent without asking whether
// the device offers them.
#include "alarm_access/AccessFunMdl.h"
#include "core/Transaction.h"
#include "core/requests/ControlActions.h"
#include "foundation/JsonFields.h"

namespace VELKOR {
namespace {

using CReqControlAccessSyncCabinLedTime = PlainRequest<"CabinLed.syncTime">;
using CReqControlAccessCabinLedPlayControl = PlainRequest<"CabinLed.playControl">;
using CReqControlAccessCabinLedModifyContent = PlainRequest<"CabinLed.modifyContent">;

Json::Value CabinContentToJson(const CabinLedContent& content) {
    Json::Value params;
    Json::Value& out = params["content"];
    out["Cmd"] = content.command;
    out["MsgId"] = content.messageId;
    out["Effect"] = content.effect;
    out["Speed"] = content.speed;
    out["Duration"] = content.duration;
    // The display shows bytes: the text is not converted.
    WriteBytes(out["Text"], content.text);
    return params;
}

}  // namespace

int CAccessFunMdl::CabinLedSyncTime(CDevice& device, const CabinLedTimeParam* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    CReqControlAccessSyncCabinLedTime request;
    return SendRequestSync(device, request, kDefaultWait);
}

int CAccessFunMdl::CabinLedPlayControl(CDevice& device, const CabinLedPlayParam* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    const CabinLedPlayParam play = WorkingCopy(*in);
    Json::Value params;
    ActionToJson(play.action, params);
    CReqControlAccessCabinLedPlayControl request =
        params.isNull() ? CReqControlAccessCabinLedPlayControl()
                        : CReqControlAccessCabinLedPlayControl(std::move(params));
    return SendRequestSync(device, request, kDefaultWait);
}

int CAccessFunMdl::CabinLedModifyContent(CDevice& device, const CabinLedContent* in) {
    if (!in || !IsValidParamSize(*in)) return VK_ERROR_INVALID_PARAM;
    CReqControlAccessCabinLedModifyContent request(CabinContentToJson(WorkingCopy(*in)));
    return SendRequestSync(device, request, kDefaultWait);
}

}  // namespace VELKOR
