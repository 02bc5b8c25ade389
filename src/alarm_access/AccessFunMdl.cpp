#include "alarm_access/AccessFunMdl.h"

#include "alarm_access/records/RecordFinder.h"
#include "alarm_access/smartlock/OfflineAuth.h"

namespace VELKOR {

int CAccessFunMdl::Stop() {
    recordFinders_.TakeAll();
    for (const auto& attachment : offlineAuths_.TakeAll()) attachment->Detach();
    return VK_OK;
}

int CAccessFunMdl::ReleaseDevice(CDevice& device) {
    recordFinders_.TakeAllOf(device);
    for (const auto& attachment : offlineAuths_.TakeAllOf(device)) attachment->Detach();
    return VK_OK;
}

}  // namespace VELKOR
