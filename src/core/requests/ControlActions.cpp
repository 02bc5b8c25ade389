#include "core/requests/ControlActions.h"

#include "foundation/NameTable.h"

namespace VELKOR {
namespace {

constexpr std::string_view kTalkActions[] = {"", "Invite"};

// By the host's number, which starts at 1.
constexpr int32_t kDeviceActions[] = {0, 1, 2, 3, 4, 5, 6, 7, 255};

}  // namespace

void TalkControlToJson(Json::Value& params, int32_t action) {
    params["action"] = EnumToName(action, kTalkActions);
}

void ActionToJson(int32_t action, Json::Value& params) {
    if (action >= 1 && action <= std::ssize(kDeviceActions)) params["action"] = kDeviceActions[action - 1];
}

}  // namespace VELKOR
