#include <velkor/upgrade.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

VK_HANDLE VK_StartUpgrade(VK_HANDLE login, const UpgradeStartParam* in, void* /*reserved*/, int32_t waitMs) {
    return OpenOnDevice(
        login, [=](CDevice& device) { return TheLibrary().control.StartUpgrade(device, in, waitMs); });
}

VK_BOOL VK_ExecuteUpgrade(VK_HANDLE upgrade) {
    return AsBool([=] { return TheLibrary().control.ExecuteUpgrade(upgrade); });
}

VK_BOOL VK_StopUpgrade(VK_HANDLE upgrade) {
    return AsBool([=] { return TheLibrary().control.StopUpgrade(upgrade); });
}
