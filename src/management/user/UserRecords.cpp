#include "management/user/UserRecords.h"

#include <utility>

#include "foundation/JsonFields.h"

namespace VELKOR {
namespace {

using ChannelArray = int32_t[VK_MAX_AUTHORITY_CHANNELS];

struct ChannelList {
    const char* key;
    int32_t AuthorityDetail::*count;
    ChannelArray AuthorityDetail::*channels;
};

// In the order of the structure, which is the order in which they are written.
constexpr ChannelList kChannelLists[] = {
    {"AccessControl", &AuthorityDetail::accessControlCount, &AuthorityDetail::accessControl},
    {"AlarmConfirm", &AuthorityDetail::alarmConfirmCount, &AuthorityDetail::alarmConfirm},
    {"AlarmOut", &AuthorityDetail::alarmOutCount, &AuthorityDetail::alarmOut},
    {"Bypass", &AuthorityDetail::bypassCount, &AuthorityDetail::bypass},
    {"DefenceConfig", &AuthorityDetail::defenceConfigCount, &AuthorityDetail::defenceConfig},
};

using AuthorityNames = char[VK_MAX_USER_AUTHORITIES][32];

// Leaves the names alone unless the device sent a list.
void ReadAuthorityNames(JsonView list, AuthorityNames& names, uint32_t& count) {
    if (list.Type() != Json::arrayValue) return;
    count = static_cast<uint32_t>(ReadArray(list, names));
}

void WriteAuthorityList(Json::Value& list, const AuthorityNames& names, uint32_t count) {
    WriteArray(list, FirstOf(names, count));
}

}  // namespace

void ReadAuthorityDetail(JsonView detail, AuthorityDetail& info) {
    for (const ChannelList& list : kChannelLists) {
        const JsonView channels = detail[list.key];
        if (channels.Type() != Json::arrayValue) continue;
        info.*list.count = ReadArray(channels, info.*list.channels);
    }
}

void WriteAuthorityDetail(Json::Value& detail, const AuthorityDetail& info) {
    Json::Value lists;
    for (const ChannelList& list : kChannelLists) {
        WriteArray(lists[list.key], FirstOf(info.*list.channels, info.*list.count));
        if (lists[list.key].isNull()) lists.removeMember(list.key);
    }
    detail = lists.empty() ? Json::Value() : std::move(lists);
}

void ReadUserInfo(JsonView user, UserInfo& info) {
    Read(user["Id"], info.id);
    ReadFlag(user["Reserved"], info.reserved);
    ReadFlag(user["Sharable"], info.sharable);
    Read(user["Level"], info.level);
    Read(user["MaxMonitorChannels"], info.maxMonitorChannels);
    Read(user["Anonymous"], info.anonymous);
    Read(user["Name"], info.name);
    Read(user["Type"], info.type);
    Read(user["Memo"], info.memo);
    Read(user["Group"], info.group);
    Read(user["PoliceID"], info.policeId);
    Read(user["PoliceName"], info.policeName);
    Read(user["ModifiedTime"], info.modifiedTime);
    ReadAuthorityNames(user["AuthorityList"], info.authorityList, info.authorityCount);
    ReadAuthorityDetail(user["AuthorityDetail"], info.authorityDetail);
}

Json::Value UserInfoToJson(const UserInfo& info, std::optional<std::string_view> password) {
    Json::Value user;
    user["Id"] = info.id;
    user["Reserved"] = info.reserved != 0;
    user["Sharable"] = info.sharable != 0;
    user["Level"] = info.level;
    user["MaxMonitorChannels"] = info.maxMonitorChannels;
    Write(user["Name"], info.name);
    if (password) WriteBytes(user["Password"], *password);
    Write(user["Type"], info.type);
    Write(user["Memo"], info.memo);
    Write(user["Group"], info.group);
    Write(user["ModifiedTime"], info.modifiedTime);
    WriteAuthorityList(user["AuthorityList"], info.authorityList, info.authorityCount);
    if (user["AuthorityList"].isNull()) user.removeMember("AuthorityList");
    WriteAuthorityDetail(user["AuthorityDetail"], info.authorityDetail);
    user["Anonymous"] = info.anonymous != 0;
    if (info.policeId[0] != '\0') Write(user["PoliceID"], info.policeId);
    if (info.policeName[0] != '\0') Write(user["PoliceName"], info.policeName);
    return user;
}

void ReadUserGroupInfo(JsonView group, UserGroupInfo& info) {
    Read(group["Id"], info.id);
    Read(group["Name"], info.name);
    Read(group["Memo"], info.memo);
    ReadAuthorityNames(group["AuthorityList"], info.authorityList, info.authorityCount);
    ReadAuthorityDetail(group["AuthorityDetail"], info.authorityDetail);
}

Json::Value UserGroupInfoToJson(const UserGroupInfo& info) {
    Json::Value group;
    group["Id"] = info.id;
    Write(group["Name"], info.name);
    Write(group["Memo"], info.memo);
    WriteAuthorityList(group["AuthorityList"], info.authorityList, info.authorityCount);
    if (group["AuthorityList"].isNull()) group.removeMember("AuthorityList");
    return group;
}

void ReadActiveUserInfo(JsonView user, ActiveUserInfo& info) {
    Read(user["Id"], info.id);
    Read(user["Name"], info.name);
    Read(user["Group"], info.group);
    Read(user["GroupLevel"], info.groupLevel);
    Read(user["ClientType"], info.clientType);
    Read(user["ClientAddress"], info.clientAddress);
    Read(user["LoginTime"], info.loginTime);
}

}  // namespace VELKOR
