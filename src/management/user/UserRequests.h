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

// A list of records, each read from one element of the reply by ReadList.
template <MethodName Name, class Record, void (*ReadList)(JsonView params, std::vector<Record>&)>
class CReqUserRecords : public PlainRequest<Name> {
public:
    const std::vector<Record>& Records() const { return records_; }

private:
    int ReadReply(JsonView params) override {
        records_.clear();
        ReadList(params, records_);
        return VK_OK;
    }

    std::vector<Record> records_;
};

void ReadUserList(JsonView params, std::vector<UserInfo>& users);
void ReadActiveUserList(JsonView params, std::vector<ActiveUserInfo>& users);
void ReadGroupList(JsonView params, std::vector<UserGroupInfo>& groups);
void ReadAuthorityList(JsonView params, std::vector<UserAuthorityItem>& names);

using CReqUserList = CReqUserRecords<"userManager.getUserInfoAll", UserInfo, ReadUserList>;
using CReqUserActiveList =
    CReqUserRecords<"userManager.getActiveUserInfoAll", ActiveUserInfo, ReadActiveUserList>;
using CReqUserGroupList = CReqUserRecords<"userManager.getGroupInfoAll", UserGroupInfo, ReadGroupList>;
using CReqUserAuthorityList =
    CReqUserRecords<"userManager.getAuthorityList", UserAuthorityItem, ReadAuthorityList>;

}  // namespace VELKOR
