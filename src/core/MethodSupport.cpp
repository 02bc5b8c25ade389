#include "core/Device.h"
#include "core/SealedExchange.h"
#include "core/Transaction.h"
#include "core/requests/IdentityRequests.h"
#include "core/requests/MethodRequests.h"
#include "foundation/NetTime.h"
#include "foundation/Text.h"

namespace VELKOR {
namespace {

std::string_view ComponentOf(std::string_view method) {
    return TrimBlanks(method.substr(0, method.find('.')));
}

// The method lists of one device, by component.
class MethodCache {
public:
    // Nothing when the component's list is not here.
    std::optional<bool> Lists(std::string_view method) const {
        std::scoped_lock lock(mutex_);
        const auto list = lists_.find(ComponentOf(method));
        if (list == lists_.end()) return std::nullopt;
        return std::ranges::find(list->second, method) != list->second.end();
    }

    void Store(std::string_view component, std::vector<std::string> methods) {
        std::scoped_lock lock(mutex_);
        lists_.insert_or_assign(std::string(component), std::move(methods));
    }

private:
    mutable std::mutex mutex_;  // guards lists_
    std::map<std::string, std::vector<std::string>, std::less<>> lists_;
};

void FetchComponentMethods(CDevice& device, std::string_view component, int waitMs) {
    std::vector<std::string> methods;
    const int status = ListMethods(device, methods, std::string(component) + ".listMethod", waitMs);

    // A component that does not answer is not waited for again. The exception is the one that offers sealing:
    // a single slow reply must not send the rest of the session's secrets in the clear.
    const bool staysSilent = status == VK_ERROR_TIMEOUT && component != ComponentOf(kMultiSecMethod);
    if (status == VK_OK || status == VK_ERROR_BAD_REPLY || staysSilent) {
        device.Attachment<MethodCache>().Store(component, std::move(methods));
    }
}

}  // namespace

bool IsMethodSupported(CDevice& device, std::string_view method, int waitMs) {
    const auto& cache = device.Attachment<MethodCache>();
    if (!cache.Lists(method).has_value()) FetchComponentMethods(device, ComponentOf(method), waitMs);
    return cache.Lists(method).value_or(false) || IsOldDoorStation(device, waitMs);
}

bool IsOldDoorStation(CDevice& device, int waitMs) {
    std::string type;
    if (GetDeviceType(device, type, waitMs) != VK_OK || type.find("NXQ") == std::string::npos) return false;

    SoftwareVersionInfo version{};
    if (GetSoftwareVersion(device, version, waitMs) != VK_OK) return false;
    const NetTime& built = version.buildDate;
    return MakeLocalTime(built.year, built.month, built.day, built.hour, built.minute, built.second) <=
           MakeLocalTime(2015, 8, 1, 0, 0, 0);
}

}  // namespace VELKOR
