#include <velkor/users.h>

#include "exports/Export.h"
#include "management/user/UserMgrFunMdl.h"

using namespace VELKOR;

VK_BOOL VK_OperateUser(VK_HANDLE login, const OperateUserParam* in, int32_t /*reserved*/) {
    return OnDevice(login, CUserMgrFunMdl::OperateUser, in);
}

int32_t VK_GetUserList(VK_HANDLE login, int32_t maxCount, UserInfo* entries, int32_t waitMs) {
    return CountOnDevice(login, CUserMgrFunMdl::GetUserList, maxCount, entries, waitMs);
}

int32_t VK_GetUserGroupList(VK_HANDLE login, int32_t maxCount, UserGroupInfo* entries, int32_t waitMs) {
    return CountOnDevice(login, CUserMgrFunMdl::GetUserGroupList, maxCount, entries, waitMs);
}

int32_t VK_GetUserAuthorityList(VK_HANDLE login, int32_t maxCount, UserAuthorityItem* entries,
                                int32_t waitMs) {
    return CountOnDevice(login, CUserMgrFunMdl::GetUserAuthorityList, maxCount, entries, waitMs);
}

int32_t VK_GetActiveUserList(VK_HANDLE login, int32_t maxCount, ActiveUserInfo* entries, int32_t waitMs) {
    return CountOnDevice(login, CUserMgrFunMdl::GetActiveUserList, maxCount, entries, waitMs);
}
