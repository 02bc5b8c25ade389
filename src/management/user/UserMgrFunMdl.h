#pragma once

#include <velkor/users.h>

#include "core/DeviceObject.h"
#include "core/FunMdl.h"

namespace VELKOR {

// Manages the accounts of a device. Every operation makes a "userManager" object for itself and destroys it
// before it returns, so the module keeps nothing between calls.
class CUserMgrFunMdl final : public IFunMdl {
public:
    using IFunMdl::IFunMdl;

    static int OperateUser(CDevice& device, const OperateUserParam* in);
    // The "userManager" object of one operation, destroyed when the result goes.
    static DeviceObject CreateInstance(CDevice& device);

    // Each sets `count` to the entries filled, or to -1 when it fails.
    static int GetUserList(CDevice& device, int32_t& count, int32_t maxCount, UserInfo* entries, int waitMs);
    static int GetUserGroupList(CDevice& device, int32_t& count, int32_t maxCount, UserGroupInfo* entries,
                                int waitMs);
    static int GetUserAuthorityList(CDevice& device, int32_t& count, int32_t maxCount,
                                    UserAuthorityItem* entries, int waitMs);
    static int GetActiveUserList(CDevice& device, int32_t& count, int32_t maxCount, ActiveUserInfo* entries,
                                 int waitMs);

    // The operations of OperateUser; `data` is the host's, unchecked.
    static int AddGroup(CDevice& device, const UserGroupInfo* data, int waitMs);
    static int DeleteGroup(CDevice& device, const char* name, int waitMs);
    static int ModifyGroup(CDevice& device, const ModifyGroupParam* data, int waitMs);
    static int AddUser(CDevice& device, const UserInfo* data, int waitMs);
    static int DeleteUser(CDevice& device, const char* name, int waitMs);
    static int ModifyUser(CDevice& device, const ModifyUserParam* data, int waitMs);
    static int ModifyPassword(CDevice& device, const ModifyPasswordParam* data, int waitMs);
    static int KickOut(CDevice& device, const uint32_t* id, int waitMs);
    static int BlockPeer(CDevice& device, const BlockPeerParam* data, int waitMs);
    static int GetUserInfo(CDevice& device, UserInfo* data, int waitMs);
};

}  // namespace VELKOR
