#include <velkor/control.h>

#include "exports/Export.h"
#include "management/config/ConfigFunMdl.h"
#include "management/control/ControlFunMdl.h"

using namespace VELKOR;

VK_BOOL VK_ControlDevice(VK_HANDLE login, const ControlDeviceParam* in, ControlDeviceResult* out,
                         int32_t waitMs) {
    return OnDevice(login, CControlFunMdl::ControlDevice, in, out, waitMs);
}

VK_BOOL VK_ResetSystem(VK_HANDLE login, int32_t waitMs) {
    return OnDevice(login, CControlFunMdl::ResetSystem, waitMs);
}

VK_BOOL VK_SelectLockToUpdate(VK_HANDLE login, const LockSelectParam* in, void* /*reserved*/,
                              int32_t waitMs) {
    return OnDevice(login, CControlFunMdl::SelectLockToUpdate, in, waitMs);
}

VK_BOOL VK_SetQRCodeDecodeInfo(VK_HANDLE login, const QRCodeDecodeInfo* in, void* /*reserved*/,
                               int32_t waitMs) {
    return OnDevice(login, CConfigFunMdl::SetQRCodeDecodeInfo, in, waitMs);
}
