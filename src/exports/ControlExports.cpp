#include <velkor/control.h>
#include <velkor/wireless.h>

#include "exports/Export.h"
#include "exports/Library.h"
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

VK_HANDLE VK_AttachLowRateWPAN(VK_HANDLE login, const WpanAttachParam* in, SizeOnlyParam* out,
                               int32_t waitMs) {
    return OpenOnDevice(login, [=](CDevice& device) {
        return TheLibrary().control.AttachLowRateWPAN(device, in, out, waitMs);
    });
}

VK_BOOL VK_DetachLowRateWPAN(VK_HANDLE attachment) {
    return AsSuccess([=] { return TheLibrary().control.DetachLowRateWPAN(attachment); });
}
