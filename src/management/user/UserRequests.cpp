#include "management/user/UserRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/crypto/Passwords.h"

namespace VELKOR {

bool CReqUserModifyUser::WritePassword(Json::Value& user, const UserInfo& record,
                                       const LoginChallenge& challenge) {
    const auto password = MakeStoredPassword(
        {challenge.encryption, FieldText(record.name), challenge.realm, FieldText(record.password)});
    if (!password) return false;
    WriteBytes(user["Password"], *password);
    return true;
}

int CReqUserInfo::ReadReply(JsonView params) {
    const JsonView user = params["user"];
    if (user.IsNull()) return VK_ERROR_FAILED;
    ReadUserInfo(user, user_);
    return VK_OK;
}

void ReadUserList(JsonView params, int64_t limit, std::vector<UserInfo>& users) {
    ReadRecords(params["users"], limit, users, ReadUserInfo);
}

void ReadActiveUserList(JsonView params, int64_t limit, std::vector<ActiveUserInfo>& users) {
    ReadRecords(params["users"], limit, users, ReadActiveUserInfo);
}

// Unlike users, a group that is not an object is passed over.
void ReadGroupList(JsonView params, int64_t limit, std::vector<UserGroupInfo>& groups) {
    ReadRecords(params, limit, groups, ReadUserGroupInfo,
                [](JsonView element) { return element.Type() == Json::objectValue; });
}

void ReadAuthorityList(JsonView params, int64_t limit, std::vector<UserAuthorityItem>& names) {
    ReadRecords(params, limit, names,
                [](JsonView element, UserAuthorityItem& item) { Read(element, item.name); });
}

}  // namespace VELKOR
