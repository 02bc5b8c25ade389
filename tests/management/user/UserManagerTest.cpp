// VK_OperateUser and the account lists, against the simulated device.
#include <cstring>
#include <memory>
#include <vector>

#include <velkor/users.h>

#include "exports/Export.h"
#include "management/user/UserMgrFunMdl.h"
#include "management/user/UserRequests.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const char* const kMethods[] = {
    "userManager.addGroup",         "userManager.deleteGroup",
    "userManager.modifyGroup",      "userManager.addUser",
    "userManager.deleteUser",       "userManager.modifyUser",
    "userManager.modifyPassword",   "userManager.kickOut",
    "userManager.blockPeer",        "userManager.getUserInfo",
    "userManager.getUserInfoAll",   "userManager.getGroupInfoAll",
    "userManager.getAuthorityList", "userManager.getActiveUserInfoAll",
};

// A host's record in memory that runs on past its dwSize, so that a write beyond it shows.
template <class T>
struct ShortRecord {
    explicit ShortRecord(uint32_t size) {
        std::memset(record.get(), 0xAB, sizeof(T));
        record->dwSize = size;
    }
    std::unique_ptr<T> record = std::make_unique<T>();
};

class UserManagerTest : public DeviceTest {
protected:
    UserManagerTest() {
        for (const char* method : kMethods) device.Answer(method);
    }

    int Operate(int32_t type, void* data, uint32_t size = sizeof(OperateUserParam)) {
        const OperateUserParam param{size, type, data, kWait};
        return ErrorOf(VK_OperateUser(login, &param, 0));
    }

    // Logs in again under another authority type, and adds a user.
    void AddUserUnder(const std::string& authority) {
        Credentials account = device.Account();
        account.authority = authority;
        device.SetAccount(account);
        LogInAgain();
        auto user = std::make_unique<UserInfo>(Sized<UserInfo>());
        std::strcpy(user->name, "guest");
        std::strcpy(user->password, "pw one");
        ASSERT_EQ(Operate(VK_USER_ADD_USER, user.get()), VK_OK);
    }
};

TEST_F(UserManagerTest, EachOperationSendsItsRequestOnAnObjectOfItsOwn) {
    auto group = std::make_unique<UserGroupInfo>(Sized<UserGroupInfo>());
    group->id = 3;
    std::strcpy(group->name, "operators");
    std::strcpy(group->memo, "day shift");
    std::strcpy(group->authorityList[0], "Monitor_01");
    std::strcpy(group->authorityList[1], "Config");
    group->authorityCount = 2;
    group->authorityDetail.bypassCount = 1;  // groups never send their channels
    const ModifyGroupParam modifyGroup{sizeof modifyGroup, "ops", group.get()};

    auto user = std::make_unique<UserInfo>(Sized<UserInfo>());
    user->id = 5;
    std::strcpy(user->name, "guest");
    std::strcpy(user->password, "not sent when modifying");
    const ModifyUserParam modifyUser{sizeof modifyUser, "guest", user.get()};
    uint32_t clientId = 77;
    BlockPeerParam block{sizeof block, 9, 60};

    const struct {
        int32_t type;
        void* data;
        const char* method;
        const char* params;
    } cases[] = {
        {VK_USER_ADD_GROUP, group.get(), "userManager.addGroup",
         R"({"group": {"Id": 3, "Name": "operators", "Memo": "day shift",
                       "AuthorityList": ["Monitor_01", "Config"]}})"},
        {VK_USER_DELETE_GROUP, const_cast<char*>("operators"), "userManager.deleteGroup",
         R"({"name": "operators"})"},
        {VK_USER_MODIFY_GROUP, const_cast<ModifyGroupParam*>(&modifyGroup), "userManager.modifyGroup",
         R"({"name": "ops", "group": {"Id": 3, "Name": "operators", "Memo": "day shift",
                                      "AuthorityList": ["Monitor_01", "Config"]}})"},
        {VK_USER_DELETE_USER, const_cast<char*>("guest"), "userManager.deleteUser", R"({"name": "guest"})"},
        {VK_USER_MODIFY_USER, const_cast<ModifyUserParam*>(&modifyUser), "userManager.modifyUser",
         R"({"name": "guest", "user": {"Id": 5, "Reserved": false, "Sharable": false, "Level": 0,
                                       "MaxMonitorChannels": 0, "Name": "guest", "Type": "", "Memo": "",
                                       "Group": "", "ModifiedTime": "0-0-0 0:0:0", "AuthorityDetail": null,
                                       "Anonymous": false}})"},
        {VK_USER_KICK_OUT, &clientId, "userManager.kickOut", R"({"id": 77})"},
        {VK_USER_BLOCK_PEER, &block, "userManager.blockPeer", R"({"id": 9, "seconds": 60})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        device.Forget();
        ASSERT_EQ(Operate(c.type, c.data), VK_OK);
        EXPECT_THAT(device.Methods(),
                    ElementsAre("userManager.factory.instance", c.method, "userManager.destroy"));
        const ReceivedRequest request = device.Last(c.method);
        EXPECT_EQ(request.params, JsonText(c.params));
        EXPECT_EQ(request.target.component, "userManager");
        EXPECT_THAT(device.LiveObjects(), IsEmpty());
    }
}

TEST_F(UserManagerTest, AnAddedUserGoesWhole) {
    auto user = std::make_unique<UserInfo>(Sized<UserInfo>());
    user->id = 12;
    std::strcpy(user->name, "guest");
    std::strcpy(user->type, "Local");
    user->modifiedTime = {sizeof(NetTime), 2024, 1, 2, 3, 4, 5, 0};
    std::strcpy(user->memo, "night");
    std::strcpy(user->group, "user");
    user->authorityCount = 5000;  // more than the list holds: all of the list is sent, and no more
    for (auto& name : user->authorityList) std::strcpy(name, "Monitor_01");
    std::strcpy(user->authorityList[1023], "Last");
    user->reserved = 1;
    user->level = 2;
    user->maxMonitorChannels = 16;
    user->anonymous = 3;
    std::strcpy(user->policeId, "P-1");
    user->authorityDetail.accessControlCount = 300;
    user->authorityDetail.accessControl[255] = 9;
    user->authorityDetail.defenceConfigCount = 2;
    user->authorityDetail.defenceConfig[0] = 4;
    user->authorityDetail.defenceConfig[1] = 5;
    ASSERT_EQ(Operate(VK_USER_ADD_USER, user.get()), VK_OK);

    Json::Value sent = device.Last("userManager.addUser").params["user"];
    EXPECT_EQ(sent["AuthorityList"].size(), 1024U);
    EXPECT_EQ(sent["AuthorityList"][1023], "Last");
    EXPECT_EQ(sent["AuthorityDetail"]["AccessControl"].size(), 256U);
    EXPECT_EQ(sent["AuthorityDetail"]["AccessControl"][255], 9);
    sent.removeMember("AuthorityList");
    sent["AuthorityDetail"].removeMember("AccessControl");
    sent.removeMember("Password");
    EXPECT_EQ(sent, R"({"Id": 12, "Reserved": true, "Sharable": false, "Level": 2, "MaxMonitorChannels": 16,
                        "Name": "guest", "Type": "Local", "Memo": "night", "Group": "user",
                        "ModifiedTime": "2024-1-2 3:4:5", "AuthorityDetail": {"DefenceConfig": [4, 5]},
                        "Anonymous": true, "PoliceID": "P-1"})"_json);
}

TEST_F(UserManagerTest, PasswordsTravelInTheFormThatTheLoginAskedFor) {
    for (const std::string authority : {"Default", "OldDigest", "basic"}) {
        SCOPED_TRACE(authority);
        AddUserUnder(authority);
        const Credentials added{"guest", "pw one", device.Account().realm, authority};
        EXPECT_EQ(device.Last("userManager.addUser").params["user"]["Password"], added.StoredDigest());
        // The modify-user request's own writer gives the same form, though its body never carries it.
        auto record = std::make_unique<UserInfo>(Sized<UserInfo>());
        std::strcpy(record->name, "guest");
        std::strcpy(record->password, "pw one");
        Json::Value user;
        ASSERT_TRUE(
            VELKOR::CReqUserModifyUser::WritePassword(user, *record, VELKOR::HoldDevice(login)->Challenge()));
        EXPECT_EQ(user["Password"], added.StoredDigest());

        const ModifyPasswordParam change{sizeof change, "guest", "pw one", "pw two"};
        ASSERT_EQ(Operate(VK_USER_MODIFY_PASSWORD, const_cast<ModifyPasswordParam*>(&change)), VK_OK);
        const Credentials changed{"guest", "pw two", device.Account().realm, authority};
        const ReceivedRequest request = device.Last("userManager.modifyPassword");
        EXPECT_EQ(request.params["name"], "guest");
        EXPECT_EQ(request.params["pwdOld"], added.StoredDigest());
        EXPECT_EQ(request.params["pwd"], changed.StoredDigest());
        EXPECT_EQ(request.text.find("pw t"), std::string::npos);
    }
}

TEST_F(UserManagerTest, WhatCannotBeReadWhollySendsNothing) {
    const ModifyPasswordParam change{sizeof change, "guest", "old", "new"};
    ModifyPasswordParam noPasswords = change;
    noPasswords.dwSize = 8;  // the name only
    const ModifyGroupParam noGroup{sizeof noGroup, "ops", nullptr};
    auto record = Sized<UserInfo>();
    record.dwSize = 0;
    const struct {
        const char* name;
        int32_t type;
        const void* data;
        uint32_t size;
        int error;
    } cases[] = {
        {"unknown operation", 12, &change, sizeof(OperateUserParam), VK_ERROR_FAILED},
        {"no type", VK_USER_MODIFY_PASSWORD, &change, 4, VK_ERROR_INVALID_PARAM},
        {"no data pointer", VK_USER_MODIFY_PASSWORD, &change, 8, VK_ERROR_INVALID_PARAM},
        {"no data", VK_USER_KICK_OUT, nullptr, sizeof(OperateUserParam), VK_ERROR_INVALID_PARAM},
        {"no passwords", VK_USER_MODIFY_PASSWORD, &noPasswords, sizeof(OperateUserParam),
         VK_ERROR_INVALID_PARAM},
        {"no group", VK_USER_MODIFY_GROUP, &noGroup, sizeof(OperateUserParam), VK_ERROR_INVALID_PARAM},
        {"record without size", VK_USER_GET_USER_INFO, &record, sizeof(OperateUserParam),
         VK_ERROR_INVALID_PARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Operate(c.type, const_cast<void*>(c.data), c.size), c.error);
    }
    EXPECT_EQ(ErrorOf(VK_OperateUser(login, nullptr, 0)), VK_ERROR_INVALID_PARAM);
    EXPECT_THAT(device.Methods(), IsEmpty());

    Json::Value user;
    EXPECT_FALSE(VELKOR::CReqUserModifyUser::WritePassword(user, record, {"realm", "random", "Unknown"}));
    EXPECT_TRUE(user.isNull());
}

// A record that ends before a member that the operation needs would reach the device with that member empty:
// an account with the empty password, or renamed to nothing, or a peer blocked for no time.
TEST_F(UserManagerTest, ARecordThatEndsBeforeWhatTheOperationNeedsIsRefused) {
    device.Answer("userManager.getUserInfo", R"({"user": {"Name": "guest"}})");
    ShortRecord<UserInfo> user(0);
    std::strcpy(user.record->name, "guest");
    std::strcpy(user.record->password, "secret");
    ShortRecord<UserGroupInfo> group(0);
    std::strcpy(group.record->name, "operators");
    const ModifyUserParam modifyUser{sizeof modifyUser, "guest", user.record.get()};
    const ModifyGroupParam modifyGroup{sizeof modifyGroup, "ops", group.record.get()};
    ShortRecord<BlockPeerParam> block(0);
    block.record->peerId = 9;
    block.record->seconds = 60;
    ShortRecord<ModifyPasswordParam> change(0);
    change.record->name = "guest";
    change.record->oldPassword = "old";
    change.record->newPassword = "new";

    const struct {
        int32_t type;
        void* data;
        uint32_t* dwSize;  // of the record that the operation reads
        uint32_t needed;   // the end of the last member that it needs
        const char* method;
    } cases[] = {
        {VK_USER_ADD_USER, user.record.get(), &user.record->dwSize, EndOf(&UserInfo::password),
         "userManager.addUser"},
        {VK_USER_MODIFY_USER, const_cast<ModifyUserParam*>(&modifyUser), &user.record->dwSize,
         EndOf(&UserInfo::name), "userManager.modifyUser"},
        {VK_USER_GET_USER_INFO, user.record.get(), &user.record->dwSize, EndOf(&UserInfo::name),
         "userManager.getUserInfo"},
        {VK_USER_ADD_GROUP, group.record.get(), &group.record->dwSize, EndOf(&UserGroupInfo::name),
         "userManager.addGroup"},
        {VK_USER_MODIFY_GROUP, const_cast<ModifyGroupParam*>(&modifyGroup), &group.record->dwSize,
         EndOf(&UserGroupInfo::name), "userManager.modifyGroup"},
        {VK_USER_BLOCK_PEER, block.record.get(), &block.record->dwSize, EndOf(&BlockPeerParam::seconds),
         "userManager.blockPeer"},
        {VK_USER_MODIFY_PASSWORD, change.record.get(), &change.record->dwSize,
         EndOf(&ModifyPasswordParam::newPassword), "userManager.modifyPassword"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        *c.dwSize = c.needed - 1;
        EXPECT_EQ(Operate(c.type, c.data), VK_ERROR_INVALID_PARAM);
        EXPECT_EQ(device.Count(c.method), 0U);
        *c.dwSize = c.needed;
        EXPECT_EQ(Operate(c.type, c.data), VK_OK);
        EXPECT_EQ(device.Count(c.method), 1U);
    }
    EXPECT_EQ(
        device.Last("userManager.addUser").params["user"]["Password"],
        (Credentials{"guest", "secret", device.Account().realm, device.Account().authority}.StoredDigest()));
    EXPECT_EQ(device.Last("userManager.blockPeer").params, R"({"id": 9, "seconds": 60})"_json);
}

TEST_F(UserManagerTest, MissingDataIsRefusedBeforeTheMethodIsAskedForExceptForAPassword) {
    using VELKOR::CUserMgrFunMdl;
    for (const char* method : {"userManager.addUser", "userManager.deleteUser", "userManager.modifyUser",
                               "userManager.modifyPassword"}) {
        device.Hide(method);
    }
    LogInAgain();
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    const ModifyUserParam noRecord{sizeof noRecord, "guest", nullptr};
    auto user = std::make_unique<UserInfo>(Sized<UserInfo>());
    const ModifyUserParam change{sizeof change, "guest", user.get()};

    EXPECT_EQ(CUserMgrFunMdl::AddUser(*held, nullptr, kWait), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(CUserMgrFunMdl::DeleteUser(*held, nullptr, kWait), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(CUserMgrFunMdl::ModifyUser(*held, &noRecord, kWait), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(CUserMgrFunMdl::ModifyPassword(*held, nullptr, kWait), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(CUserMgrFunMdl::AddUser(*held, user.get(), kWait), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(CUserMgrFunMdl::DeleteUser(*held, "guest", kWait), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(CUserMgrFunMdl::ModifyUser(*held, &change, kWait), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(device.Count("userManager.factory.instance"), 0U);
}

TEST_F(UserManagerTest, OneUserFillsOnlyWhatTheHostsVersionHolds) {
    device.Answer("userManager.getUserInfo",
                  R"({"user": {"Id": 4, "Name": "guest", "Password": "leaked?", "Memo": "m", "Level": 3}})");
    ShortRecord<UserInfo> host(40);
    std::strcpy(host.record->name, "guest");
    ASSERT_EQ(Operate(VK_USER_GET_USER_INFO, host.record.get()), VK_OK);
    EXPECT_EQ(device.Last("userManager.getUserInfo").params, R"({"name": "guest"})"_json);
    EXPECT_EQ(host.record->id, 4U);
    EXPECT_STREQ(host.record->name, "guest");
    EXPECT_EQ(static_cast<uint8_t>(host.record->password[0]), 0xAB);

    auto whole = std::make_unique<UserInfo>(Sized<UserInfo>());
    std::strcpy(whole->name, "guest");
    std::strcpy(whole->password, "mine");
    ASSERT_EQ(Operate(VK_USER_GET_USER_INFO, whole.get()), VK_OK);
    EXPECT_STREQ(whole->password, "");
    EXPECT_STREQ(whole->memo, "m");
    EXPECT_EQ(whole->level, 3);

    device.Answer("userManager.getUserInfo", R"({"user": null})");
    EXPECT_EQ(Operate(VK_USER_GET_USER_INFO, whole.get()), VK_ERROR_FAILED);
}

TEST_F(UserManagerTest, UserListsFillOlderShorterLayouts) {
    Json::Value users;
    for (int i = 0; i < 3; ++i) {
        Json::Value user;
        user["Id"] = i + 1;
        user["Name"] = "user" + std::to_string(i);
        user["Level"] = 7;
        users["users"].append(user);
    }
    for (int i = 0; i < 1500; ++i) users["users"][0]["AuthorityList"].append("A" + std::to_string(i));
    for (int i = 0; i < 300; ++i) users["users"][0]["AuthorityDetail"]["AccessControl"].append(i);
    device.Answer("userManager.getUserInfoAll", users);

    // Three host records of 104 bytes each, which end before the type; the third must stay as it was.
    constexpr uint32_t kOld = offsetof(UserInfo, type);
    std::vector<unsigned char> memory(3 * kOld, 0xAB);
    for (int i = 0; i < 3; ++i) std::memcpy(&memory[i * kOld], &kOld, sizeof kOld);
    auto* old = reinterpret_cast<UserInfo*>(memory.data());
    EXPECT_EQ(VK_GetUserList(login, 2, old, kWait), 2);
    UserInfo second{};
    std::memcpy(&second, &memory[kOld], kOld);
    EXPECT_EQ(second.id, 2U);
    EXPECT_STREQ(second.name, "user1");
    EXPECT_EQ(memory[2 * kOld + 4], 0xAB);

    auto whole = std::make_unique<UserInfo>(Sized<UserInfo>());
    EXPECT_EQ(VK_GetUserList(login, 1, whole.get(), kWait), 1);
    EXPECT_EQ(whole->authorityCount, 1024U);
    EXPECT_STREQ(whole->authorityList[1023], "A1023");
    EXPECT_EQ(whole->authorityDetail.accessControlCount, 256);
    EXPECT_EQ(whole->authorityDetail.accessControl[255], 255);
    EXPECT_EQ(whole->level, 7);

    EXPECT_EQ(VK_GetUserList(login, 0, nullptr, kWait), 0);
}

TEST_F(UserManagerTest, GroupAuthorityAndActiveLists) {
    device.Answer("userManager.getGroupInfoAll",
                  R"([5, {"Id": 2, "Name": "admin", "Memo": "all", "AuthorityList": ["Config"],
                          "AuthorityDetail": {"Bypass": [1, 2]}}])");
    auto group = std::make_unique<UserGroupInfo>(Sized<UserGroupInfo>());
    EXPECT_EQ(VK_GetUserGroupList(login, 4, group.get(), kWait), 1);
    EXPECT_EQ(group->id, 2U);
    EXPECT_STREQ(group->name, "admin");
    EXPECT_STREQ(group->authorityList[0], "Config");
    EXPECT_EQ(group->authorityCount, 1U);
    EXPECT_EQ(group->authorityDetail.bypassCount, 2);
    EXPECT_EQ(group->authorityDetail.bypass[1], 2);

    device.Answer("userManager.getAuthorityList", R"(["Monitor_01", 3, "Config"])");
    UserAuthorityItem names[4] = {Sized<UserAuthorityItem>(), Sized<UserAuthorityItem>(),
                                  Sized<UserAuthorityItem>(), Sized<UserAuthorityItem>()};
    EXPECT_EQ(VK_GetUserAuthorityList(login, 4, names, kWait), 3);
    EXPECT_STREQ(names[0].name, "Monitor_01");
    EXPECT_STREQ(names[1].name, "");
    EXPECT_STREQ(names[2].name, "Config");
    device.Answer("userManager.getAuthorityList", "null");
    EXPECT_EQ(VK_GetUserAuthorityList(login, 4, names, kWait), 0);

    device.Answer("userManager.getActiveUserInfoAll",
                  R"({"users": [{"Id": 8, "Name": "admin", "Group": "admin", "GroupLevel": 1,
                                 "ClientType": "Web", "ClientAddress": "127.0.0.1",
                                 "LoginTime": "2024-05-06 07:08:09"}]})");
    auto active = Sized<ActiveUserInfo>();
    EXPECT_EQ(VK_GetActiveUserList(login, 1, &active, kWait), 1);
    EXPECT_EQ(active.id, 8U);
    EXPECT_STREQ(active.clientAddress, "127.0.0.1");
    EXPECT_EQ(active.loginTime.year, 2024);
    EXPECT_EQ(active.loginTime.second, 9);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(UserManagerTest, ListsThatCannotBeHadSayWhy) {
    device.Restore("userManager.getUserInfoAll");
    LogInAgain();
    auto user = std::make_unique<UserInfo>(Sized<UserInfo>());
    EXPECT_EQ(VK_GetUserList(login, 1, user.get(), kWait), -1);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(VK_GetUserGroupList(login, 3, nullptr, kWait), -1);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count("userManager.factory.instance"), 0U);

    device.On("userManager.getGroupInfoAll", Reply::Result(false));
    auto group = std::make_unique<UserGroupInfo>(Sized<UserGroupInfo>());
    EXPECT_EQ(VK_GetUserGroupList(login, 1, group.get(), kWait), -1);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_FAILED);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    VK_Logout(login);
    EXPECT_EQ(VK_GetUserGroupList(login, 1, group.get(), kWait), 0);
    EXPECT_EQ(VK_GetLastError(), VK_ERROR_INVALID_HANDLE);
    login = nullptr;
}

}  // namespace
}  // namespace velkor_test
