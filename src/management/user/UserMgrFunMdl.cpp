// VK_OperateUser and the account lists.
#include "management/user/UserMgrFunMdl.h"

#include <algorithm>

#include "core/Device.h"
#include "foundation/JsonFields.h"
#include "foundation/crypto/Passwords.h"
#include "management/user/UserRequests.h"

namespace VELKOR {
namespace {

// Sends the request on a "userManager" object of its own.
int SendOnUserManager(CDevice& device, IPDU& request, int waitMs) {
    return CUserMgrFunMdl::CreateInstance(device).Send(request, waitMs);
}

int SendOnUserManagerIfOffered(CDevice& device, IPDU& request, int waitMs) {
    if (!Offers(device, request, waitMs)) return VK_ERROR_UNSUPPORTED;
    return SendOnUserManager(device, request, waitMs);
}

// The form in which the device keeps a password, as its login challenge asks. Nothing for a form that the
// library does not know: sending anything else would set a password that nobody can type.
std::optional<std::string> StoredPassword(const CDevice& device, std::string_view user,
                                          std::string_view password) {
    const LoginChallenge challenge = device.Challenge();
    return MakeStoredPassword({challenge.encryption, user, challenge.realm, password});
}

Json::Value NameParam(const char* name) {
    Json::Value params;
    WriteBytes(params["name"], TextOrEmpty(name));
    return params;
}

struct UserOperation {
    int32_t type;
    int (*run)(CDevice&, void* data, int waitMs);
};

template <class Data>
int Invoke(int (*run)(CDevice&, Data*, int), CDevice& device, void* data, int waitMs) {
    return run(device, static_cast<Data*>(data), waitMs);
}

// Hands the host's data to an operation as the structure that it takes.
template <auto Run>
int Adapt(CDevice& device, void* data, int waitMs) {
    return Invoke(Run, device, data, waitMs);
}

constexpr UserOperation kOperations[] = {
    {VK_USER_ADD_GROUP, Adapt<CUserMgrFunMdl::AddGroup>},
    {VK_USER_DELETE_GROUP, Adapt<CUserMgrFunMdl::DeleteGroup>},
    {VK_USER_MODIFY_GROUP, Adapt<CUserMgrFunMdl::ModifyGroup>},
    {VK_USER_ADD_USER, Adapt<CUserMgrFunMdl::AddUser>},
    {VK_USER_DELETE_USER, Adapt<CUserMgrFunMdl::DeleteUser>},
    {VK_USER_MODIFY_USER, Adapt<CUserMgrFunMdl::ModifyUser>},
    {VK_USER_MODIFY_PASSWORD, Adapt<CUserMgrFunMdl::ModifyPassword>},
    {VK_USER_KICK_OUT, Adapt<CUserMgrFunMdl::KickOut>},
    {VK_USER_BLOCK_PEER, Adapt<CUserMgrFunMdl::BlockPeer>},
    {VK_USER_GET_USER_INFO, Adapt<CUserMgrFunMdl::GetUserInfo>},
};

enum class Offered { kAssumed, kChecked };

// Sends {"name": the record's present name, key: its new content}. What is missing is refused before the
// device is asked whether it offers the method; a content without its name would rename the record to
// nothing.
template <class Request, class Change, class Content, class ToJson>
int SendChange(CDevice& device, const Change* data, const Content* Change::*content, const char* key,
               ToJson toJson, Offered offered, int waitMs) {
    if (!data) return VK_ERROR_INVALID_PARAM;
    const Change change = WorkingCopy(*data);
    if (!change.name || !(change.*content) || !Covers(*(change.*content), &Content::name))
        return VK_ERROR_INVALID_PARAM;
    if (offered == Offered::kChecked && !IsMethodSupported(device, Request::kMethod, waitMs))
        return VK_ERROR_UNSUPPORTED;
    const auto record = std::make_unique<Content>(WorkingCopy(*(change.*content)));
    Json::Value params = NameParam(change.name);
    params[key] = toJson(*record);
    Request request(std::move(params));
    return SendOnUserManager(device, request, waitMs);
}

// Copies the records into the host's array, each as far as its own dwSize reaches.
template <class Request, class Record>
int ReadList(CDevice& device, int32_t& count, int32_t maxCount, Record* entries, int waitMs,
             bool checkOffered) {
    count = -1;
    if (!entries && maxCount > 0) return VK_ERROR_INVALID_PARAM;
    const HostArray<Record> host(entries, maxCount);
    if (host.LacksStride()) return VK_ERROR_INVALID_PARAM;
    // A record takes up to 38 KB, and an element of the reply as little as "{}".
    Request request(host.Capacity());
    const int error = checkOffered ? SendOnUserManagerIfOffered(device, request, waitMs)
                                   : SendOnUserManager(device, request, waitMs);
    if (error) return error;
    count = host.Fill(request.Result());
    return VK_OK;
}

}  // namespace

DeviceObject CUserMgrFunMdl::CreateInstance(CDevice& device) {
    return DeviceObject::Open<CReqUserMgrDestroy>(device, CReqUserMgrInstance());
}

int CUserMgrFunMdl::OperateUser(CDevice& device, const OperateUserParam* in) {
    if (!HasSize(in)) return VK_ERROR_INVALID_PARAM;
    const OperateUserParam param = WorkingCopy(*in);
    if (!param.data) return VK_ERROR_INVALID_PARAM;
    const auto* row = std::ranges::find(kOperations, param.type, &UserOperation::type);
    if (row == std::end(kOperations)) return VK_ERROR_FAILED;
    return row->run(device, param.data, param.waitMs);
}

int CUserMgrFunMdl::AddGroup(CDevice& device, const UserGroupInfo* data, int waitMs) {
    if (!data || !Covers(*data, &UserGroupInfo::name)) return VK_ERROR_INVALID_PARAM;
    const auto group = std::make_unique<UserGroupInfo>(WorkingCopy(*data));
    CReqUserAddGroup request(OneParam("group", UserGroupInfoToJson(*group)));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::DeleteGroup(CDevice& device, const char* name, int waitMs) {
    if (!name) return VK_ERROR_INVALID_PARAM;
    CReqUserDeleteGroup request(NameParam(name));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::ModifyGroup(CDevice& device, const ModifyGroupParam* data, int waitMs) {
    return SendChange<CReqUserModifyGroup>(device, data, &ModifyGroupParam::group, "group",
                                           UserGroupInfoToJson, Offered::kAssumed, waitMs);
}

int CUserMgrFunMdl::AddUser(CDevice& device, const UserInfo* data, int waitMs) {
    // A record that ends before its password would make an account with the empty one.
    if (!data || !Covers(*data, &UserInfo::password)) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqUserAddUser::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    const auto user = std::make_unique<UserInfo>(WorkingCopy(*data));
    // The digest binds the password to the account that is being made.
    const auto password = StoredPassword(device, FieldText(user->name), FieldText(user->password));
    if (!password) return VK_ERROR_FAILED;
    CReqUserAddUser request(OneParam("user", UserInfoToJson(*user, *password)));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::DeleteUser(CDevice& device, const char* name, int waitMs) {
    if (!name) return VK_ERROR_INVALID_PARAM;
    if (!IsMethodSupported(device, CReqUserDeleteUser::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    CReqUserDeleteUser request(NameParam(name));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::ModifyUser(CDevice& device, const ModifyUserParam* data, int waitMs) {
    // The password has a request of its own.
    const auto withoutPassword = [](const UserInfo& user) { return UserInfoToJson(user); };
    return SendChange<CReqUserModifyUser>(device, data, &ModifyUserParam::user, "user", withoutPassword,
                                          Offered::kChecked, waitMs);
}

int CUserMgrFunMdl::ModifyPassword(CDevice& device, const ModifyPasswordParam* data, int waitMs) {
    // Unlike the other changes of an account, this one asks the device before it looks at the data.
    if (!IsMethodSupported(device, CReqUserModifyPassword::kMethod, waitMs)) return VK_ERROR_UNSUPPORTED;
    // A block too short for the passwords would reach the device as empty ones.
    if (!data || !Covers(*data, &ModifyPasswordParam::newPassword)) return VK_ERROR_INVALID_PARAM;
    const ModifyPasswordParam change = WorkingCopy(*data);
    const std::string_view name = TextOrEmpty(change.name);
    const auto oldPassword = StoredPassword(device, name, TextOrEmpty(change.oldPassword));
    const auto newPassword = StoredPassword(device, name, TextOrEmpty(change.newPassword));
    if (!oldPassword || !newPassword) return VK_ERROR_FAILED;

    Json::Value params = NameParam(change.name);
    WriteBytes(params["pwdOld"], *oldPassword);
    WriteBytes(params["pwd"], *newPassword);
    CReqUserModifyPassword request(std::move(params));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::KickOut(CDevice& device, const uint32_t* id, int waitMs) {
    if (!id) return VK_ERROR_INVALID_PARAM;
    CReqUserKickOut request(OneParam("id", *id));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::BlockPeer(CDevice& device, const BlockPeerParam* data, int waitMs) {
    // Without its time the block would be for no time at all, whatever the device makes of that.
    if (!data || !Covers(*data, &BlockPeerParam::seconds)) return VK_ERROR_INVALID_PARAM;
    const BlockPeerParam block = WorkingCopy(*data);
    Json::Value params;
    params["id"] = block.peerId;
    params["seconds"] = block.seconds;
    CReqUserBlockPeer request(std::move(params));
    return SendOnUserManager(device, request, waitMs);
}

int CUserMgrFunMdl::GetUserInfo(CDevice& device, UserInfo* data, int waitMs) {
    if (!data || !Covers(*data, &UserInfo::name)) return VK_ERROR_INVALID_PARAM;
    const auto asked = std::make_unique<UserInfo>(WorkingCopy(*data));
    Json::Value params;
    WriteBytes(params["name"], FieldText(asked->name));
    const auto request = std::make_unique<CReqUserInfo>(std::move(params));
    if (const int error = SendOnUserManager(device, *request, waitMs)) return error;
    CopyVersioned(request->User(), *data);
    return VK_OK;
}

int CUserMgrFunMdl::GetUserList(CDevice& device, int32_t& count, int32_t maxCount, UserInfo* entries,
                                int waitMs) {
    return ReadList<CReqUserList>(device, count, maxCount, entries, waitMs, true);
}

int CUserMgrFunMdl::GetUserGroupList(CDevice& device, int32_t& count, int32_t maxCount,
                                     UserGroupInfo* entries, int waitMs) {
    return ReadList<CReqUserGroupList>(device, count, maxCount, entries, waitMs, false);
}

int CUserMgrFunMdl::GetUserAuthorityList(CDevice& device, int32_t& count, int32_t maxCount,
                                         UserAuthorityItem* entries, int waitMs) {
    return ReadList<CReqUserAuthorityList>(device, count, maxCount, entries, waitMs, false);
}

int CUserMgrFunMdl::GetActiveUserList(CDevice& device, int32_t& count, int32_t maxCount,
                                      ActiveUserInfo* entries, int waitMs) {
    return ReadList<CReqUserActiveList>(device, count, maxCount, entries, waitMs, true);
}

}  // namespace VELKOR
