#include "alarm_access/doors/DoorRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

using CReqAccessInstance = InstanceRequest<"accessControl.factory.instance">;
using CReqAccessDestroy = PlainRequest<"accessControl.destroy">;
using CReqSpeakInstance = InstanceRequest<"speak.factory.instance">;
using CReqSpeakDestroy = PlainRequest<"speak.destroy">;

constexpr std::string_view kOpenTypes[] = {"", "Remote", "Password", "Card", "Button"};

}  // namespace

DeviceObject AccessControlInstance(CDevice& device, int32_t channel, int waitMs) {
    return DeviceObject::Open<CReqAccessDestroy>(device, CReqAccessInstance(OneParam("channel", channel)),
                                                 waitMs);
}

DeviceObject SpeakInstance(CDevice& device, int waitMs) {
    return DeviceObject::Open<CReqSpeakDestroy>(device, CReqSpeakInstance(Json::Value()), waitMs);
}

bool CReqControlOpendoor::FillParams(Json::Value& root) const {
    Json::Value& params = root["params"];
    params["DoorIndex"] = door_.doorIndex;
    Write(params["UserID"], door_.userId);
    params["Type"] = EnumToName(door_.openType, kOpenTypes);
    if (door_.remoteCheckCode != -1) params["RemoteCheckCode"] = door_.remoteCheckCode;
    // The door station reads whom the door opens for beside the params, not inside them.
    Json::Value& target = root["target"];
    if (door_.target) WriteText(target, door_.target);
    return true;
}

}  // namespace VELKOR
