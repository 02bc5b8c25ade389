// What the panel says of an area's arm mode, as a reply's "armMode" gives it.
#pragma once

#include "alarm_access/alarm/AlarmObjects.h"
#include "foundation/Json.h"

namespace VELKOR {

struct ArmModeInfo {
    uint32_t dwSize;
    int32_t delay;  // in seconds
    int32_t mode;   // AreaArmMode
};

// A reply without "armMode" leaves `info` as it was. Never fails.
bool ArmModeInfoFromJson(JsonView params, ArmModeInfo& info);

// The params of a question about the arm mode, which names no area: {"info": null}.
Json::Value ArmModeInfoParams();

// Arms or disarms one subsystem. What stood in the way comes also with a refusal.
class CReqArmMode : public CReqPanelCommand {
public:
    CReqArmMode(const CDevice& device, const SubsystemArmModeParam& area);

    const ArmModeDetail& GetDetail() const { return detail_; }

protected:
    int OnReply(JsonView root) override;

private:
    ArmModeDetail detail_ = MakeVersioned<ArmModeDetail>();
};

// Arms or disarms one defence area.
class CReqSetDefenceArmMode : public CReqPanelCommand {
public:
    CReqSetDefenceArmMode(const CDevice& device, const DefenceArmModeParam& area);

protected:
    int OnReply(JsonView root) override;
};

}  // namespace VELKOR
