// The requests of the device's "userManager" object.
#pragma once

#include <memory>
#include <vector>

#include <velkor/users.h>

#include "core/Device.h"
#include "core/DeviceObject.h"
#include "foundation/Versioned.h"
#include "management/user/UserRecords.h"

namespace VELKOR {

using CReqUserMgrInstance = InstanceRequest<"userManager.factory.instance">;
using CReqUserMgrDestroy = PlainRequest<"userManager.destroy">;

// Texts that name a user or group go as the host's bytes; those inside "user" and "group" are converted.
using CReqUserDeleteGroup = PlainRequest<"userManager.deleteGroup">;
using CReqUserDeleteUser = PlainRequest<"userManager.deleteUser">;
using CReqUserAddGroup = PlainRequest<"userManager.addGroup">;
using CReqUserModifyGroup = PlainRequest<"userManager.modifyGroup">;
using CReqUserAddUser = PlainRequest<"userManager.addUser">;
using CReqUserModifyPassword = PlainRequest<"userManager.modifyPassword">;
using CReqUserKickOut = PlainRequest<"userManager.kickOut">;
using CReqUserBlockPeer = PlainRequest<"userManager.blockPeer">;

// Changes an account. The password has a request of its own, so this body carries none; WritePassword gives
// the form in which the device would keep the record's password.
class CReqUserModifyUser : public PlainRequest<"userManager.modifyUser"> {
public:
    using NamedRequest::NamedRequest;

    // Sets user["Password"] from the record's Name and Password as the login's challenge asks. False, with
    // `user` left alone, for a form that the library does not know.
    static bool WritePassword(Json::Value& user, const UserInfo& record, const LoginChallenge& challenge);
};

// One user, read by name. It carries a whole UserInfo, so it belongs on the heap.
class CReqUserInfo : public PlainRequest<"userManager.getUserInfo"> {
public:
    explicit CReqUserInfo(Json::Value params) : NamedRequest(std::move(params)) {}

    const UserInfo& User() const { return user_; }

private:
    int ReadReply(JsonView params) override;

    UserInfo user_ = MakeVersioned<UserInfo>();
};

// The lists, of which no more records are read than the host has room for.
void ReadUserList(JsonView params, int64_t limit, std::vector<UserInfo>& users);
void ReadActiveUserList(JsonView params, int64_t limit, std::vector<ActiveUserInfo>& users);
void ReadGroupList(JsonView params, int64_t limit, std::vector<UserGroupInfo>& groups);
void ReadAuthorityList(JsonView params, int64_t limit, std::vector<UserAuthorityItem>& names);

using CReqUserList = ListQuery<"userManager.getUserInfoAll", UserInfo, ReadUserList>;
using CReqUserActiveList = ListQuery<"userManager.getActiveUserInfoAll", ActiveUserInfo, ReadActiveUserList>;
using CReqUserGroupList = ListQuery<"userManager.getGroupInfoAll", UserGroupInfo, ReadGroupList>;
using CReqUserAuthorityList = ListQuery<"userManager.getAuthorityList", UserAuthorityItem, ReadAuthorityList>;

}  // namespace VELKOR
