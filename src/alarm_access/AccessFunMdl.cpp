#include "alarm_access/AccessFunMdl.h"

#include "alarm_access/records/RecordFinder.h"
#include "alarm_access/smartlock/OfflineAuth.h"

namespace VELKOR {

int CAccessFunMdl::Stop() {
    for (const auto& finder : recordFinders_.TakeAll()) finder->End();
    for (const auto& attachment : offlineAuths_.TakeAll()) attachment->Detach(Ending::kByLogout);
    return VK_OK;
}

int CAccessFunMdl::ReleaseDevice(CDevice& device) {
    for (const auto& finder : recordFinders_.TakeAllOf(device)) finder->End();
    for (const auto& attachment : offlineAuths_.TakeAllOf(device)) attachment->Detach(Ending::kByLogout);
    return VK_OK;
}

}  // namespace VELKOR
