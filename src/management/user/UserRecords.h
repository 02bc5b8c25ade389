// The device's JSON for accounts and groups, in both directions.
#pragma once

#include <optional>
#include <string_view>

#include <velkor/users.h>

#include "foundation/Json.h"

namespace VELKOR {

// Each fills a record that was made with its sizes set; what the JSON lacks stays as it was.
void ReadUserInfo(JsonView user, UserInfo& info);
void ReadUserGroupInfo(JsonView group, UserGroupInfo& info);
void ReadActiveUserInfo(JsonView user, ActiveUserInfo& info);
void ReadAuthorityDetail(JsonView detail, AuthorityDetail& info);

// A "user" object. "Password" is written only when a form of it is given.
Json::Value UserInfoToJson(const UserInfo& info, std::optional<std::string_view> password = std::nullopt);
// A "group" object, which never carries the channels.
Json::Value UserGroupInfoToJson(const UserGroupInfo& info);
// Writes the lists that are not empty into `detail`, which stays null when every list is empty.
void WriteAuthorityDetail(Json::Value& detail, const AuthorityDetail& info);

}  // namespace VELKOR
