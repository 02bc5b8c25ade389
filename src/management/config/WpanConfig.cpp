// The settings of paired wireless devices, such as the work mode of a lock, as a table per device.
#include "foundation/JsonFields.h"
#include "foundation/Log.h"
#include "foundation/NameTable.h"
#include "foundation/Names.h"
#include "management/config/ConfigFunMdl.h"
#include "management/config/JsonCall.h"

namespace VELKOR {
namespace {

// Row 0 is what a device reports for a lock without a mode.
constexpr std::string_view kAccessWorkModes[] = {" ",          "Normal", "Clean",
                                                 "Decoration", "Unused", "Outstanding"};

// The host's array, whose elements lie as far apart as the first one's dwSize says. Empty, and logged, for an
// array that holds no whole element.
template <class Item>
HostArray<Item> WpanItems(Item* items, int32_t arrayBytes) {
    if (arrayBytes < static_cast<int32_t>(sizeof(uint32_t))) {
        LOG_ERROR("input buffer size is less than sizeof(DWORD)");
    } else if (const uint32_t size = items->dwSize; size < sizeof(WpanConfigItem)) {
        LOG_ERROR("structSize less than zero");
    } else if (auto array = HostArrayIn(items, arrayBytes); array.Capacity() <= 0) {
        LOG_ERROR("nCnt is less or equal to Zero");
    } else {
        return array;
    }
    LOG_ERROR("get Struct Array Count With dwSize failed!");
    return {items, 0};
}

// Null when the type is not known.
std::optional<Json::Value> WpanParams(int32_t type, const char* sn) {
    if (type != VK_WPAN_CONFIG_ACCESS_WORK_MODE) {
        LOG_ERROR("The operate type is invalid:%d", type);
        return std::nullopt;
    }
    Json::Value params;
    WriteText(params["SN"], sn);
    params["name"] = "AccessWorkMode";
    return params;
}

Json::Value ModeName(int32_t mode) {
    const bool known = mode >= VK_ACCESS_WORK_MODE_NORMAL && mode < std::ssize(kAccessWorkModes);
    return std::string(known ? kAccessWorkModes[mode] : "");
}

}  // namespace

int CConfigFunMdl::QueryWPANConfig(CDevice& device, int32_t type, const char* sn, WpanConfigItem* items,
                                   int32_t arrayBytes, int waitMs) {
    if (!sn || !items) return VK_ERROR_INVALID_PARAM;
    const auto params = WpanParams(type, sn);
    if (!params) return VK_ERROR_INVALID_PARAM;
    const HostArray<WpanConfigItem> host = WpanItems(items, arrayBytes);
    if (host.Capacity() <= 0) return VK_ERROR_INVALID_PARAM;

    JsonCall call("LowRateWPANConfig.getconfig", *params);
    if (const int error = call.Run(device, waitMs)) return error;
    const JsonView table = call.Result()["table"];
    if (table.Size() > host.Capacity()) {
        LOG_ERROR("Error output count.  nCntnCfgCnt=%d, expected count=%d", host.Capacity(), table.Size());
        return VK_ERROR_INVALID_PARAM;
    }
    for (int32_t i = 0; i < table.Size(); ++i) {
        WpanConfigItem item = host.Load(i);
        item.accessWorkMode = EnumFromJson(table[i]["Mode"], kAccessWorkModes);
        host.Store(i, item);
    }
    return VK_OK;
}

int CConfigFunMdl::SetupWPANConfig(CDevice& device, int32_t type, const char* sn, const WpanConfigItem* items,
                                   int32_t arrayBytes, int waitMs, ConfigOptionFlags* optionFlags) {
    if (!sn || !items) return VK_ERROR_INVALID_PARAM;
    auto params = WpanParams(type, sn);
    if (!params) return VK_ERROR_INVALID_PARAM;
    const HostArray<const WpanConfigItem> host = WpanItems(items, arrayBytes);
    if (host.Capacity() <= 0) return VK_ERROR_INVALID_PARAM;

    Json::Value& table = (*params)["table"];
    for (int32_t i = 0; i < host.Capacity(); ++i) table[i]["Mode"] = ModeName(host.Load(i).accessWorkMode);
    JsonCall call("LowRateWPANConfig.setconfig", *params);
    const int result = call.Run(device, waitMs);
    // A device may take the settings and still have something to say of them.
    if (optionFlags) *optionFlags = ConfigOptionsToFlags(call.Result()["options"]);
    return result;
}

}  // namespace VELKOR
