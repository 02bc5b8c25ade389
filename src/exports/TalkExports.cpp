#include <velkor/talk.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

namespace {

CTalkFunMdl& Talk() { return TheLibrary().talk; }

}  // namespace

VK_HANDLE VK_StartTalk(VK_HANDLE login, const StartTalkParam* param, int32_t reserved) {
    return AsHandle([&]() -> HandleOrError {
        DeviceHold device = HoldDevice(login);
        if (!device) return VK_ERROR_INVALID_HANDLE;
        return Talk().StartTalk(std::move(device), param, reserved);
    });
}

VK_BOOL VK_SendTalkData(VK_HANDLE talk, const TalkDataParam* param) {
    return AsBool([&] { return Talk().SendTalkData(talk, param); });
}

int32_t VK_StopTalk(VK_HANDLE talk) {
    return Guarded<int32_t>(VK_ERROR_SYSTEM, [&] { return Talk().StopTalk(talk); });
}

VK_BOOL VK_StartRecord(void) {
    return AsBool([] { return Talk().StartRecord(); });
}

int32_t VK_StopRecord(void) {
    return Guarded<int32_t>(-1, [] { return Talk().StopRecord() == VK_OK ? 0 : -1; });
}

VK_BOOL VK_SetDeviceMode(VK_HANDLE login, int32_t type, const void* record) {
    return ValueOnDevice(login, VK_FALSE,
                         [&](CDevice& device) { return Talk().SetDeviceMode(device, type, record); });
}

VK_BOOL VK_AudioDec(uint8_t* data, uint32_t length) {
    return Guarded<VK_BOOL>(VK_FALSE, [&] { return Talk().AudioDec(data, length); });
}

VK_BOOL VK_AudioDecEx(VK_HANDLE talk, uint8_t* data, uint32_t length) {
    return AsBool([&] { return Talk().AudioDecEx(talk, data, length); });
}

VK_BOOL VK_AudioBroadcastAddDev(VK_HANDLE login) {
    return OnDevice(login, [](CDevice& device) { return Talk().AudioBroadcastAddDev(device); });
}

VK_BOOL VK_AudioBroadcastDelDev(VK_HANDLE login) {
    return OnDevice(login, [](CDevice& device) { return Talk().AudioBroadcastDelDev(device); });
}
