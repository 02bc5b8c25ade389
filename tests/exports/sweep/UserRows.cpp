// The structures of a device's accounts.
#include <velkor/users.h>

#include "exports/sweep/Rows.h"

namespace velkor_test::sweep {
namespace {

constexpr const char* kUsers = R"({"users": [
    {"Id": 1, "Name": "admin", "Type": "Local", "Memo": "m1", "Group": "admin", "Level": 3,
     "ModifiedTime": "2024-05-06 07:08:09", "AuthorityList": ["Config", "Monitor_01"],
     "AuthorityDetail": {"Bypass": [1, 2], "AlarmOut": [4]}, "PoliceID": "P-1"},
    {"Id": 2, "Name": "guest", "Sharable": true, "MaxMonitorChannels": 16, "AuthorityList": ["Monitor_02"],
     "AuthorityDetail": {"AccessControl": [7]}}]})";

void TeachUsers(SimulatedDevice& device) {
    for (const char* method :
         {"userManager.addGroup", "userManager.modifyGroup", "userManager.addUser", "userManager.modifyUser",
          "userManager.modifyPassword", "userManager.blockPeer"}) {
        device.Answer(method);
    }
    device.Answer("userManager.getUserInfoAll", kUsers);
    device.Answer("userManager.getUserInfo",
                  R"({"user": {"Id": 4, "Name": "guest", "Memo": "m", "Level": 3, "Group": "user",
                               "ModifiedTime": "2024-05-06 07:08:09", "AuthorityList": ["Config"],
                               "AuthorityDetail": {"DefenceConfig": [5]}}})");
    device.Answer("userManager.getGroupInfoAll",
                  R"([{"Id": 2, "Name": "admin", "Memo": "all", "AuthorityList": ["Config", "Monitor_01"],
                       "AuthorityDetail": {"Bypass": [1, 2]}},
                      {"Id": 3, "Name": "user", "AuthorityList": ["Monitor_01"]}])");
    device.Answer("userManager.getAuthorityList", R"(["Monitor_01", "Config", "Account"])");
    device.Answer(
        "userManager.getActiveUserInfoAll",
        R"({"users": [{"Id": 8, "Name": "admin", "Group": "admin", "GroupLevel": 1, "ClientType": "Web",
                                 "ClientAddress": "127.0.0.1", "LoginTime": "2024-05-06 07:08:09"},
                                {"Id": 9, "Name": "op", "ClientType": "Sdk", "LoginTime": "2024-05-07 01:02:03"}]})");
}

void AUser(UserInfo& user) {
    user.id = 12;
    Text(user.name, "guest");
    Text(user.password, "pw one");
    Text(user.type, "Local");
    user.modifiedTime = {sizeof(NetTime), 2024, 1, 2, 3, 4, 5, 0};
    Text(user.memo, "night");
    Text(user.group, "user");
    Text(user.authorityList[0], "Monitor_01");
    Text(user.authorityList[1], "Config");
    user.authorityCount = 2;
    user.sharable = 1;
    user.level = 2;
    user.maxMonitorChannels = 16;
    user.anonymous = 1;
    Text(user.policeId, "P-1");
    Text(user.policeName, "Officer");
    user.authorityDetail.accessControlCount = 2;
    user.authorityDetail.accessControl[1] = 9;
    user.authorityDetail.defenceConfigCount = 1;
    user.authorityDetail.defenceConfig[0] = 4;
}

void AGroup(UserGroupInfo& group) {
    group.id = 3;
    Text(group.name, "operators");
    Text(group.memo, "day shift");
    Text(group.authorityList[0], "Monitor_01");
    Text(group.authorityList[1], "Config");
    group.authorityCount = 2;
}

// VK_OperateUser of `type`, with the data that `data` gives.
Call Operate(int32_t type, std::function<void*(Case&)> data) {
    return [=](Case& c) {
        void* given = data(c);
        auto* in = c.Struct<OperateUserParam>([&](OperateUserParam& p) {
            p.type = type;
            p.data = given;
            p.waitMs = kWait;
        });
        return Bool(VK_OperateUser(c.login, in, 0));
    };
}

template <class Entry>
Call List(int32_t (*list)(VK_HANDLE, int32_t, Entry*, int32_t), int count) {
    return [=](Case& c) { return Count(list(c.login, count, c.Array<Entry>(count), kWait)); };
}

}  // namespace

std::vector<Row> UserRows() {
    return {
        WITHIN(AuthorityDetail, UserInfo, "a member of users and groups"),
        SWEPT(UserInfo,
              {{.name = "VK_GetUserList",
                .teach = TeachUsers,
                .call = List(VK_GetUserList, 3),
                .refusedMethod = "userManager.getUserInfoAll",
                .refusalError = VK_ERROR_FAILED,
                .expect =
                    [](Case& c) {
                        const auto* users = &c.Subject<UserInfo>();
                        EXPECT_STREQ(users[0].authorityList[1], "Monitor_01");
                        EXPECT_EQ(users[1].authorityDetail.accessControl[0], 7);
                    }},
               {.name = "VK_OperateUser, VK_USER_ADD_USER",
                .teach = TeachUsers,
                .call = Operate(VK_USER_ADD_USER, [](Case& c) { return c.Struct<UserInfo>(AUser); }),
                // A user is never made without the password that the host means.
                .required = EndOf(&UserInfo::password),
                .requiredError = VK_ERROR_INVALID_PARAM,
                .refusedMethod = "userManager.addUser",
                .refusalError = VK_ERROR_FAILED},
               {.name = "VK_OperateUser, VK_USER_GET_USER_INFO",
                .teach = TeachUsers,
                .call = Operate(
                    VK_USER_GET_USER_INFO,
                    [](Case& c) { return c.Struct<UserInfo>([](UserInfo& u) { Text(u.name, "guest"); }); }),
                .refusedMethod = "userManager.getUserInfo",
                .refusalError = VK_ERROR_FAILED,
                .expect =
                    [](Case& c) {
                        EXPECT_EQ(c.Subject<UserInfo>().authorityDetail.defenceConfig[0], 5);
                        EXPECT_EQ(c.Subject<UserInfo>().modifiedTime.hour, 7);
                    }},
               {.name = "VK_OperateUser, VK_USER_MODIFY_USER",
                .teach = TeachUsers,
                .call = Operate(VK_USER_MODIFY_USER,
                                [](Case& c) {
                                    auto* user = c.Struct<UserInfo>(AUser);
                                    return c.Struct<ModifyUserParam>([&](ModifyUserParam& p) {
                                        p.name = "guest";
                                        p.user = user;
                                    });
                                }),
                .refusedMethod = "userManager.modifyUser",
                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(UserGroupInfo,
              {{.name = "VK_GetUserGroupList",
                .teach = TeachUsers,
                .call = List(VK_GetUserGroupList, 3),
                .refusedMethod = "userManager.getGroupInfoAll",
                .refusalError = VK_ERROR_FAILED,
                .expect =
                    [](Case& c) {
                        const auto* groups = &c.Subject<UserGroupInfo>();
                        EXPECT_EQ(groups[0].authorityDetail.bypass[1], 2);
                        EXPECT_STREQ(groups[1].name, "user");
                    }},
               {.name = "VK_OperateUser, VK_USER_ADD_GROUP",
                .teach = TeachUsers,
                .call = Operate(VK_USER_ADD_GROUP, [](Case& c) { return c.Struct<UserGroupInfo>(AGroup); }),
                .refusedMethod = "userManager.addGroup",
                .refusalError = VK_ERROR_FAILED}}),
        SWEPT(ActiveUserInfo, {{.name = "VK_GetActiveUserList",
                                .teach = TeachUsers,
                                .call = List(VK_GetActiveUserList, 3),
                                .refusedMethod = "userManager.getActiveUserInfoAll",
                                .refusalError = VK_ERROR_FAILED,
                                .expect =
                                    [](Case& c) {
                                        const auto* users = &c.Subject<ActiveUserInfo>();
                                        EXPECT_STREQ(users[0].clientAddress, "127.0.0.1");
                                        EXPECT_EQ(users[1].loginTime.second, 3);
                                    }}}),
        SWEPT(UserAuthorityItem,
              {{.name = "VK_GetUserAuthorityList",
                .teach = TeachUsers,
                .call = List(VK_GetUserAuthorityList, 4),
                .refusedMethod = "userManager.getAuthorityList",
                .refusalError = VK_ERROR_FAILED,
                .expect =
                    [](Case& c) { EXPECT_STREQ((&c.Subject<UserAuthorityItem>())[2].name, "Account"); }}}),
        SWEPT(OperateUserParam, {{.name = "VK_OperateUser, VK_USER_BLOCK_PEER",
                                  .teach = TeachUsers,
                                  .call =
                                      [](Case& c) {
                                          auto* block = c.Struct<BlockPeerParam>([](BlockPeerParam& p) {
                                              p.peerId = 9;
                                              p.seconds = 60;
                                          });
                                          auto* in = c.Struct<OperateUserParam>([&](OperateUserParam& p) {
                                              p.type = VK_USER_BLOCK_PEER;
                                              p.data = block;
                                              p.waitMs = kWait;
                                          });
                                          return Bool(VK_OperateUser(c.login, in, 0));
                                      }}}),
        SWEPT(ModifyGroupParam, {{.name = "VK_OperateUser, VK_USER_MODIFY_GROUP",
                                  .teach = TeachUsers,
                                  .call = Operate(VK_USER_MODIFY_GROUP,
                                                  [](Case& c) {
                                                      auto* group = c.Struct<UserGroupInfo>(AGroup);
                                                      return c.Struct<ModifyGroupParam>(
                                                          [&](ModifyGroupParam& p) {
                                                              p.name = "ops";
                                                              p.group = group;
                                                          });
                                                  }),
                                  .refusedMethod = "userManager.modifyGroup",
                                  .refusalError = VK_ERROR_FAILED}}),
        SWEPT(ModifyUserParam, {{.name = "VK_OperateUser, VK_USER_MODIFY_USER",
                                 .teach = TeachUsers,
                                 .call = Operate(VK_USER_MODIFY_USER,
                                                 [](Case& c) {
                                                     auto* user = c.Struct<UserInfo>(AUser);
                                                     return c.Struct<ModifyUserParam>(
                                                         [&](ModifyUserParam& p) {
                                                             p.name = "guest";
                                                             p.user = user;
                                                         });
                                                 })}}),
        SWEPT(ModifyPasswordParam, {{.name = "VK_OperateUser, VK_USER_MODIFY_PASSWORD",
                                     .teach = TeachUsers,
                                     .call = Operate(VK_USER_MODIFY_PASSWORD,
                                                     [](Case& c) {
                                                         return c.Struct<ModifyPasswordParam>(
                                                             [](ModifyPasswordParam& p) {
                                                                 p.name = "guest";
                                                                 p.oldPassword = "old one";
                                                                 p.newPassword = "new one";
                                                             });
                                                     }),
                                     .required = EndOf(&ModifyPasswordParam::newPassword),
                                     .requiredError = VK_ERROR_INVALID_PARAM,
                                     .refusedMethod = "userManager.modifyPassword",
                                     .refusalError = VK_ERROR_FAILED}}),
        SWEPT(BlockPeerParam, {{.name = "VK_OperateUser, VK_USER_BLOCK_PEER",
                                .teach = TeachUsers,
                                .call = Operate(VK_USER_BLOCK_PEER,
                                                [](Case& c) {
                                                    return c.Struct<BlockPeerParam>([](BlockPeerParam& p) {
                                                        p.peerId = 9;
                                                        p.seconds = 60;
                                                    });
                                                }),
                                .refusedMethod = "userManager.blockPeer",
                                .refusalError = VK_ERROR_FAILED}}),
    };
}

}  // namespace velkor_test::sweep
