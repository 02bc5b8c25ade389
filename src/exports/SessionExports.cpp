#include <velkor/session.h>

#include "exports/Export.h"
#include "exports/Library.h"

using namespace VELKOR;

VK_HANDLE VK_Login(const LoginInParam* in, LoginOutParam* out) {
    return AsHandle([&] { return TheLibrary().device.Login(in, out); });
}

int VK_Logout(VK_HANDLE login) {
    AsBool([&] { return TheLibrary().device.Logout(login); });
    return 0;
}

VK_HANDLE VK_StartLogin(const StartLoginParam* in, StartLoginResult* out) {
    return AsHandle([&] { return TheLibrary().device.StartLogin(in, out); });
}

VK_BOOL VK_StopLogin(VK_HANDLE login) {
    return AsBool([&] { return TheLibrary().device.StopLogin(login); });
}

VK_BOOL VK_CancelLoginTask(int taskId) {
    return AsBool([&] { return TheLibrary().device.CancelLoginTask(taskId); });
}

VK_BOOL VK_TransmitInfo(VK_HANDLE login, const TransmitInParam* in, TransmitOutParam* out, int waitMs) {
    return OnDevice(login, CDeviceFunMdl::TransmitInfo, in, out, waitMs);
}

VK_BOOL VK_GetDevSelfTest(VK_HANDLE login, const SelfTestInParam* in, SelfTestOutParam* out, int waitMs) {
    return OnDevice(login, CDeviceFunMdl::GetDevSelfTest, in, out, waitMs);
}
