#include "alarm_access/alarm/AlarmObjects.h"

#include "foundation/JsonFields.h"
#include "foundation/crypto/Passwords.h"

namespace VELKOR {
namespace {

using CReqAccessControlInstance = InstanceRequest<"accessControlManager.factory.instance">;
using CReqAccessControlDestroy = PlainRequest<"accessControlManager.destroy">;
using CReqAlarmSubSystemInstance = InstanceRequest<"alarmSubSystem.factory.instance">;
using CReqAlarmSubSytemDestroy = PlainRequest<"alarmSubSystem.destroy">;
using CReqCommPortInstance = InstanceRequest<"commPort.factory.instance">;
using CReqCommPortDestroy = PlainRequest<"commPort.destroy">;
using CReqDevCommInstance = InstanceRequest<"devComm.factory.instance">;
using CReqDevCommDestroy = PlainRequest<"devComm.destroy">;
using CReqAnalogAlarmInstance = InstanceRequest<"analogAlarm.factory.instance">;
using CReqAnalogAlarmDestroy = PlainRequest<"analogAlarm.destroy">;

}  // namespace

DeviceObject AccessControlManagerInstance(CDevice& device) {
    return DeviceObject::Open<CReqAccessControlDestroy>(device, CReqAccessControlInstance());
}

DeviceObject AlarmSubSystemInstance(CDevice& device, int32_t subsystem, int waitMs) {
    return DeviceObject::Open<CReqAlarmSubSytemDestroy>(
        device, CReqAlarmSubSystemInstance(OneParam("channel", subsystem)), waitMs);
}

DeviceObject CommPortInstance(CDevice& device) {
    return DeviceObject::Open<CReqCommPortDestroy>(device, CReqCommPortInstance());
}

DeviceObject DevCommInstance(CDevice& device, int32_t channel) {
    return DeviceObject::Open<CReqDevCommDestroy>(device, CReqDevCommInstance(OneParam("channel", channel)));
}

DeviceObject AnalogAlarmInstance(CDevice& device) {
    return DeviceObject::Open<CReqAnalogAlarmDestroy>(device, CReqAnalogAlarmInstance());
}

bool PanelCredentials::WritePassword(Json::Value& params, std::string_view password) const {
    const auto pwd = MakeOperatorConfirmation({challenge_.encryption, user_, challenge_.realm, password});
    if (!pwd) return false;
    params["pwd"] = *pwd;
    return true;
}

bool CReqPanelCommand::FillParams(Json::Value& root) const {
    Json::Value& params = root["params"];
    if (!credentials_.WritePassword(params, password_)) return false;
    for (const std::string& name : params_.getMemberNames()) params[name] = params_[name];
    return true;
}

namespace {

Json::Value ChannelArray(int32_t count, const int32_t* channels) {
    Json::Value list(Json::arrayValue);
    if (channels) WriteArray(list, std::span(channels, static_cast<size_t>(count)));
    return list;
}

}  // namespace

void WriteZones(Json::Value& params, int32_t localCount, const int32_t* local, int32_t extendedCount,
                const int32_t* extended) {
    if (localCount > 0) params["channels"]["Local"] = ChannelArray(localCount, local);
    if (extendedCount > 0) params["channels"]["Extended"] = ChannelArray(extendedCount, extended);
}

void ReadArmModeDetail(JsonView detail, ArmModeDetail& out) {
    if (detail["AlarmSource"].Type() == Json::arrayValue) {
        out.alarmSourceCount = ReadArray(detail["AlarmSource"], out.alarmSources);
    }
    if (detail["AlarmLink"].Type() == Json::arrayValue) {
        out.alarmLinkCount = ReadArray(detail["AlarmLink"], out.alarmLinks);
    }
}

}  // namespace VELKOR
