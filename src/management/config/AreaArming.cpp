// Arming and disarming the subsystems and defence areas of an alarm panel one by one, and reading their
// modes. The commands carry the operator's password as the login's scheme demands.
#include "management/config/AreaArming.h"

#include <cstring>

#include "alarm_access/alarm/AlarmObjects.h"
#include "foundation/JsonFields.h"
#include "foundation/Log.h"
#include "foundation/NameTable.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/JsonCall.h"

namespace VELKOR {
namespace {

constexpr NameTable kAreaArmModes({{"Arming", VK_AREA_ARMING}, {"Disarming", VK_AREA_DISARMING}});
constexpr NameTable kSubsystemStates({{"active", VK_AREA_STATE_ACTIVE},
                                      {"inactive", VK_AREA_STATE_INACTIVE},
                                      {"undistributed", VK_AREA_STATE_UNDISTRIBUTED},
                                      {"AllArming", VK_AREA_STATE_ALL_ARMING},
                                      {"AllDisarming", VK_AREA_STATE_ALL_DISARMING},
                                      {"PartArming", VK_AREA_STATE_PART_ARMING}});

// A mode that is neither is not sent.
Json::Value AreaParams(int32_t channel, int32_t mode) {
    Json::Value params = OneParam("channel", channel);
    if (const std::string_view name = kAreaArmModes.NameOf(mode); !name.empty()) {
        params["mode"] = std::string(name);
    }
    return params;
}

}  // namespace

CReqArmMode::CReqArmMode(const CDevice& device, const SubsystemArmModeParam& area)
    : CReqPanelCommand("alarmSubregion.setArmMode", device, FieldText(area.password),
                       AreaParams(area.channel, area.mode)) {}

int CReqArmMode::OnReply(JsonView root) {
    ReadArmModeDetail(root["params"]["detail"], detail_);
    return root["result"].AsBool() ? VK_OK : VK_ERROR_FAILED;
}

CReqSetDefenceArmMode::CReqSetDefenceArmMode(const CDevice& device, const DefenceArmModeParam& area)
    : CReqPanelCommand("alarm.setDefenceMode", device, FieldText(area.password),
                       AreaParams(area.channel, area.mode)) {}

int CReqSetDefenceArmMode::OnReply(JsonView root) {
    return root["result"].AsBool() ? VK_OK : VK_ERROR_BAD_REPLY;
}

namespace {

template <size_t N>
bool ReadArmStates(JsonView params, ArmStateList& list, const NameTable<N>& names) {
    if (params["State"].Type() != Json::arrayValue) {
        list.count = 0;
        return true;
    }
    list.count = ReadArray(params["State"], list.states, [&names](JsonView name, int32_t& state) {
        state = names.FindIgnoringCase(name.AsText()).value_or(0);
    });
    return true;
}

}  // namespace

bool ArmModeInfoFromJson(JsonView params, ArmModeInfo& info) {
    const JsonView arm = params["armMode"];
    if (arm.IsNull()) return true;
    info.mode = kAreaArmModes.FindIgnoringCase(arm["Mode"].AsText()).value_or(VK_AREA_ARM_NONE);
    Read(arm["Delay"], info.delay);
    return true;
}

Json::Value ArmModeInfoParams() { return OneParam("info", Json::Value()); }

int CConfigFunMdl::SetSubsystemArmMode(CDevice& device, const SubsystemArmModeParam* in, ArmModeDetail* out,
                                       int waitMs) {
    if (!in || !out) {
        LOG_ERROR("Parameter is null, Inparam = %p, Outparam = %p", static_cast<const void*>(in),
                  static_cast<void*>(out));
        return VK_ERROR_INVALID_PARAM;
    }
    CReqArmMode request(device, *in);
    const int result = SendRequestSync(device, request, waitMs);
    std::memcpy(out, &request.GetDetail(), sizeof *out);
    return result;
}

int CConfigFunMdl::SetDefenceArmMode(CDevice& device, const DefenceArmModeParam* in, SizeOnlyParam* out,
                                     int waitMs) {
    if (!in || !out) {
        LOG_ERROR("Parameter is null, Inparam = %p, Outparam = %p", static_cast<const void*>(in),
                  static_cast<void*>(out));
        return VK_ERROR_INVALID_PARAM;
    }
    CReqSetDefenceArmMode request(device, *in);
    const int result = SendRequestSync(device, request, waitMs);
    if (result == VK_OK) out->dwSize = sizeof *out;
    return result;
}

int CConfigFunMdl::GetSubsystemArmMode(CDevice& device, const SizeOnlyParam* in, ArmStateList* out,
                                       int waitMs) {
    if (!in || !out) return JsonCall::NullParameter(in, out);
    return JsonCall("alarm.getSubSystem", Json::Value()).Run(device, waitMs, [out](JsonView params) {
        return ReadArmStates(params, *out, kSubsystemStates);
    });
}

int CConfigFunMdl::GetDefenceArmMode(CDevice& device, const ChannelListParam* in, ArmStateList* out,
                                     int waitMs) {
    if (!in || !out) return JsonCall::NullParameter(in, out);
    Json::Value channels(Json::arrayValue);
    WriteArray(channels, FirstOf(in->channels, in->count));
    return JsonCall("alarm.getDefenceArmMode", OneParam("channel", channels))
        .Run(device, waitMs, [out](JsonView params) { return ReadArmStates(params, *out, kAreaArmModes); });
}

}  // namespace VELKOR
