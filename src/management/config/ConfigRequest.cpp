#include "management/config/ConfigRequest.h"

#include "foundation/Names.h"

namespace VELKOR {

CReqConfig::CReqConfig(std::string_view name, int32_t channel)
    : DeviceRequest("configManager.getConfig"), name_(name), channel_(channel) {}

CReqConfig::CReqConfig(std::string_view name, int32_t channel, std::string_view table, uint32_t saveOptions)
    : DeviceRequest("configManager.setConfig"),
      name_(name),
      channel_(channel),
      table_(table),
      saveOptions_(saveOptions) {}

bool CReqConfig::FillParams(Json::Value& root) const {
    Json::Value& params = root["params"];
    params["name"] = name_;
    if (channel_ >= 0) params["channel"] = channel_;
    if (saveOptions_ & kDelaySave) params["options"].append("DelaySave");
    if (saveOptions_ & kWithoutLog) params["options"].append("WithoutLog");
    return !table_ || ParseJson(*table_, params["table"]);
}

int CReqConfig::ReadReply(JsonView params) {
    optionFlags_ = ConfigOptionsToFlags(params["options"]);
    return VK_OK;
}

}  // namespace VELKOR
