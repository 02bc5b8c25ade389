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

constexpr NameTable kArmModes({{"Disarming", VK_ARM_DISARM},
                               {"Arming", VK_ARM_ARM},
                               {"ForceArming", VK_ARM_FORCE}});
constexpr NameTable kArmProfiles({{"Outdoor", VK_ARM_PROFILE_OUTDOOR},
                                  {"AtHome", VK_ARM_PROFILE_AT_HOME},
                                  {"Whole", VK_ARM_PROFILE_WHOLE},
                                  {"RightNow", VK_ARM_PROFILE_RIGHT_NOW}});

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

CReqSetArmMode::CReqSetArmMode(const CDevice& device, std::string_view password, int32_t mode)
    : CReqPanelCommand(kMethod, device, password, OneParam("mode", CReqSetArmModeEx::ArmModeName(mode))) {}

CReqSetArmModeEx::CReqSetArmModeEx(const CDevice& device, std::string_view password, int32_t mode,
                                   int32_t profile)
    : CReqPanelCommand(kMethod, device, password, [&] {
          Json::Value params = OneParam("mode", ArmModeName(mode));
          params["profile"] = ArmProfileName(profile);
          return params;
      }()) {}

std::string CReqSetArmModeEx::ArmModeName(int32_t mode) { return std::string(kArmModes.NameOf(mode)); }

std::string CReqSetArmModeEx::ArmProfileName(int32_t profile) {
    return std::string(kArmProfiles.NameOf(profile));
}

int CReqSetArmModeEx::OnReply(JsonView root) {
    ReadArmModeDetail(root["params"]["detail"], detail_);
    if (detail_.alarmSourceCount > 0 || detail_.alarmLinkCount > 0) return VK_ERROR_FAILED;
    return root["result"].AsBool() ? VK_OK : VK_ERROR_FAILED;
}

CReqAlarmSetBypassMode::CReqAlarmSetBypassMode(const CDevice& device, const BypassModeRequest& bypass)
    : CReqPanelCommand(kMethod, device, TextOrEmpty(bypass.password),
                       [&] {
                           Json::Value params =
                               OneParam("mode", std::string(kBypassModes.NameOf(bypass.mode)));
                           WriteZones(params, bypass.localCount, bypass.localChannels, bypass.extendedCount,
                                      bypass.extendedChannels);
                           return params;
                       }()),
      mode_(bypass.mode) {}

bool CReqAlarmSetBypassMode::FillParams(Json::Value& root) const {
    return IsKnownMode(mode_) && CReqPanelCommand::FillParams(root);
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
