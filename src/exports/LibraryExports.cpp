#include <velkor/library.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

VK_BOOL VK_Startup(int workerThreads) {
    return AsBool([&] { return TheLibrary().manager.Startup(workerThreads); });
}

int VK_Cleanup() {
    return Guarded<int>(VK_ERROR_CLEANUP, [] { return TheLibrary().manager.Cleanup(); });
}

uint32_t VK_GetSDKVersion() { return 0x3040000; }

int VK_GetLastError() { return CLastError::GetLastError(); }

void VK_SetNetworkParam(const NetworkParam* param) {
    AsBool([&] {
        TheLibrary().device.SetNetworkParam(param);
        return VK_OK;
    });
}

VK_BOOL VK_SetSecureTransmitKeyLength(const SecureKeyLengthParam* in, SecureKeyLengthResult* out) {
    return AsBool([&] { return TheLibrary().device.SetSecureKeyLength(in, out); });
}

VK_BOOL VK_LogOpen(const LogInfoParam* param) {
    return Guarded(false, [&] { return CManager::LogOpen(param) == VK_OK; });
}

VK_BOOL VK_LogClose() { return CManager::LogClose() == VK_OK; }
