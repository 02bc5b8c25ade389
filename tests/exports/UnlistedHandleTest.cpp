// Every export that takes a login handle looks it up in the device list before anything else: a handle that
// is not listed fails with VK_ERROR_INVALID_HANDLE and the export's own failure value, and is never used.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <velkor/velkor.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

// Calls the export with the handle and every other argument zero or null, and gives its result as a number:
// FALSE, a null handle and a count of 0 all read as 0.
template <class Result, class... Arguments>
intptr_t CallWith(Result (*exported)(VK_HANDLE, Arguments...), VK_HANDLE login) {
    const auto result = exported(login, Arguments{}...);
    if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<intptr_t>(result);
    } else {
        return static_cast<intptr_t>(result);
    }
}

struct Export {
    const char* name;
    intptr_t (*call)(VK_HANDLE);
};

#define VK_EXPORT(function)                                                  \
    Export {                                                                 \
#function, [](VK_HANDLE login) { return CallWith(function, login); } \
    }

const std::vector<Export> kExportsWithALogin = {
    VK_EXPORT(VK_QueryRealPlayURL),
    VK_EXPORT(VK_RealPlay),
    VK_EXPORT(VK_QueryLog),
    VK_EXPORT(VK_StartTalk),
    VK_EXPORT(VK_Subscribe),
    VK_EXPORT(VK_ControlDevice),
    VK_EXPORT(VK_QueryConfig),
    VK_EXPORT(VK_SetupConfig),
    VK_EXPORT(VK_QueryState),
    VK_EXPORT(VK_GetDeviceTime),
    VK_EXPORT(VK_SetDeviceTime),
    VK_EXPORT(VK_StartUpgrade),
    VK_EXPORT(VK_QuerySystemInfo),
    VK_EXPORT(VK_GetUserAuthorityList),
    VK_EXPORT(VK_GetUserGroupList),
    VK_EXPORT(VK_GetUserList),
    VK_EXPORT(VK_GetActiveUserList),
    VK_EXPORT(VK_OperateUser),
    VK_EXPORT(VK_SetDeviceMode),
    VK_EXPORT(VK_StartUpLoadFile),
    VK_EXPORT(VK_StartDownLoadFile),
    VK_EXPORT(VK_GetFileList),
    VK_EXPORT(VK_QueryNewSystemInfo),
    VK_EXPORT(VK_RemoveRemoteFiles),
    VK_EXPORT(VK_FindRecordSet),
    VK_EXPORT(VK_AudioBroadcastAddDev),
    VK_EXPORT(VK_AudioBroadcastDelDev),
    VK_EXPORT(VK_AttachLowRateWPAN),
    VK_EXPORT(VK_ClearRepeatEnter),
    VK_EXPORT(VK_SelectLockToUpdate),
    VK_EXPORT(VK_ControlCabinLED),
    VK_EXPORT(VK_SendNotifyToDev),
    VK_EXPORT(VK_GetCapsuleLockState),
    VK_EXPORT(VK_GetCapsuleHumanNum),
    VK_EXPORT(VK_GetAuthClassifyList),
    VK_EXPORT(VK_GetEventLog),
    VK_EXPORT(VK_SetSubsystemArmMode),
    VK_EXPORT(VK_SetDefenceArmMode),
    VK_EXPORT(VK_GetDefenceArmMode),
    VK_EXPORT(VK_GetSubsystemArmMode),
    VK_EXPORT(VK_TriggerAutoInspection),
    VK_EXPORT(VK_UpdateSmartLockUser),
    VK_EXPORT(VK_RemoveSmartLockUser),
    VK_EXPORT(VK_CallLift),
    VK_EXPORT(VK_ControlLift),
    VK_EXPORT(VK_QueryWPANConfig),
    VK_EXPORT(VK_SetupWPANConfig),
    VK_EXPORT(VK_SetQRCodeDecodeInfo),
    VK_EXPORT(VK_AttachSmartLockOfflineAuth),
    VK_EXPORT(VK_AckSmartLockOfflineAuth),
    VK_EXPORT(VK_GetDevCaps),
    VK_EXPORT(VK_ResetSystem),
    VK_EXPORT(VK_TransmitInfo),
    VK_EXPORT(VK_GetDevSelfTest),
    VK_EXPORT(VK_InsertAccessControlCards),
};

#undef VK_EXPORT

class UnlistedHandleTest : public LibraryTest {};

TEST_F(UnlistedHandleTest, EveryExportWithALoginRefusesAHandleThatIsNotListed) {
    // A session stays logged in beside the stale one, so that a call that wrongly got through would reach the
    // device.
    LoginTo stay(device);
    const VK_HANDLE listed = stay();
    ASSERT_EQ(ErrorOf(listed), VK_OK);
    LoginTo leave(device);
    const VK_HANDLE loggedOut = leave();
    ASSERT_EQ(ErrorOf(loggedOut), VK_OK);
    VK_Logout(loggedOut);
    device.Forget();

    std::string local(64, 'x');  // a foreign object: looking inside it would be the fault
    for (VK_HANDLE handle :
         {static_cast<VK_HANDLE>(nullptr), loggedOut, static_cast<VK_HANDLE>(local.data())}) {
        for (const Export& exported : kExportsWithALogin) {
            VK_Login(nullptr, nullptr);  // leaves a different last error behind
            ASSERT_EQ(VK_GetLastError(), VK_ERROR_INVALID_PARAM);
            EXPECT_EQ(exported.call(handle), 0) << exported.name;
            EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE) << exported.name;
        }
    }
    EXPECT_EQ(local, std::string(64, 'x'));
    EXPECT_THAT(device.Methods(), testing::IsEmpty());
    VK_Logout(listed);
}

// The exports of handles that modules give out fail with FALSE and the code of the failure as the last
// error, which the module names: a handle that is not open is VK_ERROR_INVALID_HANDLE.
TEST_F(UnlistedHandleTest, HandlesOfTheModulesThatAreNotOpenAreNamedInTheLastError) {
    std::string local(64, 'x');
    const auto handle = static_cast<VK_HANDLE>(local.data());
    auto item = Sized<LogItem>();
    const NextLogParam next{sizeof next, 1};
    NextLogResult page{sizeof page, 1, &item, 0};
    const struct {
        const char* name;
        std::function<VK_BOOL()> call;
        int error;
    } cases[] = {
        {"VK_GetNextLog", [&] { return VK_GetNextLog(handle, &next, &page, kWait); },
         VK_ERROR_INVALID_HANDLE},
        {"VK_GetNextLog without a page", [&] { return VK_GetNextLog(handle, &next, nullptr, kWait); },
         VK_ERROR_INVALID_PARAM},
        {"VK_StopQueryLog", [&] { return VK_StopQueryLog(handle); }, VK_ERROR_INVALID_HANDLE},
        {"VK_StopSubscribe", [&] { return VK_StopSubscribe(handle); }, VK_ERROR_INVALID_HANDLE},
        {"VK_DetachLowRateWPAN", [&] { return VK_DetachLowRateWPAN(handle); }, VK_ERROR_INVALID_HANDLE},
        {"VK_DetachSmartLockOfflineAuth", [&] { return VK_DetachSmartLockOfflineAuth(handle); },
         VK_ERROR_INVALID_HANDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves a different last error behind.
        c.error == VK_ERROR_INVALID_PARAM ? static_cast<void>(VK_Logout(nullptr))
                                          : static_cast<void>(VK_Login(nullptr, nullptr));
        ASSERT_NE(VK_GetLastError(), c.error);
        EXPECT_EQ(c.call(), VK_FALSE);
        EXPECT_EQ(VK_GetLastError(), c.error);
    }
    EXPECT_EQ(local, std::string(64, 'x'));
}

}  // namespace
}  // namespace velkor_test
