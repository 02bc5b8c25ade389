#include "alarm_access/AccessFunMdl.h"

#include "alarm_access/records/RecordFinder.h"

namespace VELKOR {

int CAccessFunMdl::Stop() {
    recordFinders_.TakeAll();
    return VK_OK;
}

int CAccessFunMdl::ReleaseDevice(CDevice& device) {
    recordFinders_.TakeAllOf(device);
    return VK_OK;
}

}  // namespace VELKOR
