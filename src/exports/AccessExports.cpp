#include <velkor/access.h>

#include "alarm_access/AccessFunMdl.h"
#include "exports/Export.h"
#include "exports/Library.h"
#include "management/control/ControlFunMdl.h"

using namespace VELKOR;

VK_BOOL VK_ClearRepeatEnter(VK_HANDLE login, const char* cardNo, int32_t waitMs) {
    return OnDevice(login, CAccessFunMdl::ClearRepeatEnter, cardNo, waitMs);
}

VK_BOOL VK_SendNotifyToDev(VK_HANDLE login, int32_t type, const void* in, void* out, int32_t waitMs) {
    return OnDevice(login, CControlFunMdl::SendNotifyToDev, type, in, out, waitMs);
}

VK_BOOL VK_ControlCabinLED(VK_HANDLE login, int32_t type, const void* in, void* out, int32_t waitMs) {
    return OnDevice(login, CControlFunMdl::ControlCabinLED, type, in, out, waitMs);
}

VK_HANDLE VK_AttachSmartLockOfflineAuth(VK_HANDLE login, const SmartLockAttachParam* in, SizeOnlyParam* out,
                                        int32_t waitMs) {
    return OpenOnDevice(login, [=](CDevice& device) {
        return TheLibrary().access.AttachSmartLockOfflineAuth(device, in, out, waitMs);
    });
}

VK_BOOL VK_DetachSmartLockOfflineAuth(VK_HANDLE attachment) {
    return AsSuccess([=] { return TheLibrary().access.DetachSmartLockOfflineAuth(attachment); });
}

VK_BOOL VK_AckSmartLockOfflineAuth(VK_HANDLE login, const SmartLockAckParam* in, void* /*reserved*/,
                                   int32_t /*reserved2*/) {
    return OnDevice(login, CAccessFunMdl::AckSmartLockOfflineAuth, in);
}
