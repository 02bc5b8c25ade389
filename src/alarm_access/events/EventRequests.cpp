#include "alarm_access/events/EventRequests.h"

#include "foundation/StrParse.h"
#include "foundation/Versioned.h"

namespace VELKOR {

bool SplitEventCodes(std::string_view codes, Json::Value& array) {
    const CStrParse parse(codes, "&&");
    if (parse.GetCount() == 0) return false;
    array = Json::arrayValue;
    for (const std::string& code : parse.GetTokens()) array.append(code);
    return true;
}

CReqEventAttach::CReqEventAttach(std::string_view codes, int32_t proc, uint32_t object)
    : DeviceRequest("eventManager.attach"), codes_(codes), proc_(proc), object_(object) {}

bool CReqEventAttach::FillParams(Json::Value& root) const {
    Json::Value& params = root["params"];
    if (proc_ != 0) {
        params["proc"] = proc_;
        params["object"] = object_;
    }
    return SplitEventCodes(codes_, params["codes"]);
}

int CReqEventAttach::ReadReply(JsonView params) {
    sid_ = params["SID"].AsUInt();
    return VK_OK;
}

CReqEventDetach::CReqEventDetach(std::string_view codes, uint32_t sid, uint32_t object, int32_t proc,
                                 uint32_t procObject)
    : DeviceRequest("eventManager.detach"),
      codes_(codes),
      sid_(sid),
      object_(object),
      proc_(proc),
      procObject_(procObject) {}

bool CReqEventDetach::FillAttachFormParams(Json::Value& params) const {
    params["SID"] = sid_;
    if (proc_ != 0) {
        params["proc"] = proc_;
        params["object"] = procObject_;
    }
    return SplitEventCodes(codes_, params["codes"]);
}

bool CReqEventDetach::FillParams(Json::Value& root) const {
    root["object"] = object_;
    Json::Value& params = root["params"];
    params["SID"] = sid_;
    if (proc_ != 0) params["proc"] = proc_;
    return SplitEventCodes(codes_, params["codes"]);
}

void ReadEventManagerCaps(JsonView params, EventManagerCaps& caps) {
    const JsonView found = params["caps"];
    const auto flag = [&](const char* key, VK_BOOL& field) {
        if (found.Has(key)) field = found[key].AsBool();
    };
    flag("AlarmOutEnable", caps.alarmOutEnable);
    flag("BeepEnable", caps.beepEnable);
    flag("MMSEnable", caps.mmsEnable);
    flag("SupportAlarmBell", caps.supportAlarmBell);
    flag("SupportAccessControl", caps.supportAccessControl);
    flag("SupportAlarmServer", caps.supportAlarmServer);
}

int GetEventManagerCaps(CDevice& device, EventManagerCaps* host, int waitMs) {
    if (!HasSize(host)) return VK_ERROR_INVALID_PARAM;
    CReqEventManagerCaps request;
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    const auto events =
        DeviceObject::Open<CReqEventManagerDestroy>(device, CReqEventManagerInstance(), waitMs);
    if (!events) return events.Error();
    if (const int error = events.Send(request, waitMs)) return error;
    CopyVersioned(request.Result(), *host);
    return VK_OK;
}

}  // namespace VELKOR
