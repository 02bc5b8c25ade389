// Smart-lock users, lift calls, capsule cabins and redundant power supplies.
#include "foundation/JsonFields.h"
#include "foundation/NameTable.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/JsonCall.h"
#include "management/control/SerSmartLock.h"

namespace VELKOR {
namespace {

constexpr std::string_view kLockStatuses[] = {"Unknown", "Open", "Close", "Abnormal", "FakeLocked"};
constexpr std::string_view kOnlineStatuses[] = {"", "OnLine", "OffLine"};
// Compared case and all.
constexpr NameTable kPowerSwitches({{"On", VK_POWER_SWITCH_ON},
                                    {"Off", VK_POWER_SWITCH_OFF},
                                    {"OnFault", VK_POWER_SWITCH_ON_FAULT}});

Json::Value ChannelOf(const ChannelParam& in) { return OneParam("channel", in.channel); }

bool ReadPowerSwitches(JsonView params, PowerSwitchStateList& list) {
    const JsonView states = params["state"];
    if (states.Type() != Json::arrayValue) return false;
    list.count = ReadArray(states, list.states, [](JsonView state, int32_t& out) {
        out = kPowerSwitches.ValueOf(state["Switch"].AsText());
    });
    return true;
}

}  // namespace

int CConfigFunMdl::UpdateSmartLockUser(CDevice& device, const SmartLockUser* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    Json::Value params;
    if (const int error = SmartLockUserToJson(*in, params)) return error;
    return JsonCall("SmartLock.updateUser", params).RunForDeviceError(device, waitMs);
}

int CConfigFunMdl::RemoveSmartLockUser(CDevice& device, const SmartLockUserRemove* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    Json::Value params;
    SmartLockRemoveToJson(*in, params);
    return JsonCall("SmartLock.removeUser", params).RunForDeviceError(device, waitMs);
}

int CConfigFunMdl::CallLift(CDevice& device, const LiftCallParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    Json::Value params;
    LiftCallToJson(*in, params);
    return JsonCall("LiftControl.callLift", params).Run(device, waitMs);
}

int CConfigFunMdl::ControlLift(CDevice& device, const LiftControlParam* in, int waitMs) {
    if (!in) return VK_ERROR_INVALID_PARAM;
    Json::Value params;
    LiftControlToJson(*in, params);
    return JsonCall("LiftControl.controlLift", params).Run(device, waitMs);
}

int CConfigFunMdl::GetCapsuleLockState(CDevice& device, const ChannelParam* in, CapsuleLockState* out,
                                       int waitMs) {
    if (!in || !out) return JsonCall::NullParameter(in, out);
    return JsonCall("accessControl.getLockStatus", ChannelOf(*in))
        .Run(device, waitMs, [out](JsonView params) {
            out->lockStatus = EnumFromJson(params["status"], kLockStatuses);
            out->onlineStatus = EnumFromJson(params["onLineStatus"], kOnlineStatuses);
            return true;
        });
}

int CConfigFunMdl::GetCapsuleHumanNum(CDevice& device, const ChannelParam* in, CapsuleHumanNum* out,
                                      int waitMs) {
    if (!in || !out) return JsonCall::NullParameter(in, out);
    return JsonCall("accessControl.getHumanNum", ChannelOf(*in)).Run(device, waitMs, [out](JsonView params) {
        Read(params["number"], out->number);
        return true;
    });
}

int CConfigFunMdl::GetRedundantPowerState(CDevice& device, PowerSwitchStateList* out, int32_t length,
                                          int waitMs) {
    if (!out || length < static_cast<int32_t>(sizeof *out)) return VK_ERROR_INVALID_PARAM;
    return JsonCall("redundantPower.getState", Json::Value()).Run(device, waitMs, [out](JsonView params) {
        return ReadPowerSwitches(params, *out);
    });
}

}  // namespace VELKOR
