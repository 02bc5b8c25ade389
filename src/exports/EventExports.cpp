// Event subscriptions.
#include <velkor/events.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

VK_HANDLE VK_Subscribe(VK_HANDLE login, const EventSubscribeParam* in, void* /*reserved*/, int32_t waitMs) {
    return OpenOnDevice(login,
                        [=](CDevice& device) { return TheLibrary().alarm.Subscribe(device, in, waitMs); });
}

VK_BOOL VK_StopSubscribe(VK_HANDLE subscription) {
    return AsSuccess([=] { return TheLibrary().alarm.StopSubscribe(subscription); });
}
