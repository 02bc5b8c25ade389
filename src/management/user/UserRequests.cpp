#include "management/user/UserRequests.h"

#include "foundation/JsonFields.h"
#include "foundation/crypto/Passwords.h"

namespace VELKOR {
namespace {

template <class Record, class Reader>
void ReadEach(JsonView list, std::vector<Record>& records, Reader read) {
    for (const JsonView element : list.AsArray())
        read(element, records.emplace_back(MakeVersioned<Record>()));
}

}  // namespace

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

void ReadUserList(JsonView params, std::vector<UserInfo>& users) {
    ReadEach(params["users"], users, ReadUserInfo);
}

void ReadActiveUserList(JsonView params, std::vector<ActiveUserInfo>& users) {
    ReadEach(params["users"], users, ReadActiveUserInfo);
}

// Unlike users, a group that is not an object is passed over.
void ReadGroupList(JsonView params, std::vector<UserGroupInfo>& groups) {
    for (const JsonView element : params.AsArray()) {
        if (element.Type() == Json::objectValue)
            ReadUserGroupInfo(element, groups.emplace_back(MakeVersioned<UserGroupInfo>()));
    }
}

void ReadAuthorityList(JsonView params, std::vector<UserAuthorityItem>& names) {
    ReadEach(params, names, [](JsonView element, UserAuthorityItem& item) { Read(element, item.name); });
}

}  // namespace VELKOR
