#include "management/config/ConfigNames.h"

#include "core/Device.h"
#include "core/Transaction.h"

namespace VELKOR {
namespace {

void ReadNames(JsonView params, int64_t limit, std::vector<std::string>& names) {
    ReadRecords(params["names"], limit, names, ReadName);
}

using CReqConfigGetMemberNames = ListQuery<"configManager.getMemberNames", std::string, ReadNames>;

struct KnownConfigNames {
    std::mutex mutex;  // guards names
    std::vector<std::string> names;

    bool Holds(std::string_view name) const { return std::ranges::find(names, name) != names.end(); }
};

}  // namespace

int FetchConfigMemberNames(CDevice& device, std::vector<std::string>& names, int waitMs) {
    names.clear();
    // Every name is needed, to know which the device has.
    CReqConfigGetMemberNames request(OneParam("name", ""), kWholeList);
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return Ask(device, request, names, waitMs);
}

bool IsConfigNameSupported(CDevice& device, std::string_view name, int waitMs) {
    auto& known = device.Attachment<KnownConfigNames>();
    if (std::scoped_lock lock(known.mutex); !known.names.empty()) return known.Holds(name);

    std::vector<std::string> names;
    if (FetchConfigMemberNames(device, names, waitMs) != VK_OK) return false;
    std::scoped_lock lock(known.mutex);
    known.names = std::move(names);
    return known.Holds(name);
}

}  // namespace VELKOR
