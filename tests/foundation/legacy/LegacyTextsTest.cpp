#include <gmock/gmock.h>
#include <velkor/errors.h>

#include "foundation/legacy/SettingsTexts.h"
#include "foundation/legacy/UserTextReader.h"
#include "foundation/legacy/UserTextWriter.h"

namespace velkor_test {
namespace {

using namespace VELKOR::legacy;
using testing::ElementsAre;

std::string Joined(const char* item, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i ? "&&" : "") + std::string(item);
    return list;
}

TEST(LegacyUserTexts, RightItems) {
    RightItem item{};
    EXPECT_EQ(ParseRightItem("7:Config:", item), VK_OK);
    EXPECT_EQ(item.id, 7);
    EXPECT_EQ(std::string_view(item.name), "Config");
    EXPECT_EQ(std::string_view(item.memo), "");
    EXPECT_EQ(ParseRightItem("7:Config", item), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(ParseRightItem("7:Config:memo:extra", item), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(ParseRightItem(std::string(32, '1') + ":a:b", item), VK_ERROR_BAD_REPLY);
    EXPECT_EQ(ParseRightItem("1:" + std::string(33, 'n') + ":b", item), VK_ERROR_BAD_REPLY);
    item.id = 99;
    EXPECT_EQ(ParseRightItem("", item), VK_OK);
    EXPECT_EQ(item.id, 99);
}

TEST(LegacyUserTexts, ListsHaveTheirLimits) {
    int32_t numbers[kShortRightCount];
    int32_t count = 0;
    std::string hundred;
    for (int i = 1; i <= 100; ++i) hundred += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(ParseNumberList(hundred, numbers, count), VK_OK);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(numbers[99], 100);
    EXPECT_LT(ParseNumberList(hundred + ",101", numbers, count), 0);
    EXPECT_LT(ParseNumberList("12345678", numbers, count), 0);

    std::vector<ShortGroupRecord> groups;
    EXPECT_EQ(ParseLegacyList(Joined("1:admin:1,2:memo", 20), groups), VK_OK);
    EXPECT_EQ(groups.size(), 20U);
    EXPECT_LT(ParseLegacyList(Joined("1:admin:1,2:memo", 21), groups), 0);
    EXPECT_EQ(groups.size(), 20U);
    EXPECT_EQ(groups[0].rightCount, 2);
}

TEST(LegacyUserTexts, TheSeventhUserFieldIsAFlag) {
    ShortUserRecord user{};
    bool hasFlag = false;
    EXPECT_EQ(ParseUserText("3:li:pw:1:4,5:memo:0", user, hasFlag), VK_OK);
    EXPECT_TRUE(hasFlag);
    EXPECT_EQ(user.flag, 0);
    EXPECT_EQ(user.groupId, 1);
    EXPECT_EQ(std::string_view(user.password, 2), "pw");
    EXPECT_EQ(ParseUserText("3:li:pw:1:4,5:memo:x", user, hasFlag), VK_OK);
    EXPECT_EQ(user.flag, 1);
    EXPECT_EQ(ParseUserText("3:li:pw:1:4,5:memo", user, hasFlag), VK_OK);
    EXPECT_FALSE(hasFlag);
    // The rights text has 800 characters at most, however few ids it names.
    EXPECT_EQ(ParseUserText("3:li:pw:1:4" + std::string(796, ',') + ":memo", user, hasFlag), VK_OK);
    EXPECT_LT(ParseUserText("3:li:pw:1:4" + std::string(800, ',') + ":memo", user, hasFlag), 0);
}

TEST(LegacyUserTexts, TheLongFormTrimsAndCuts) {
    const UserLimits limits{.nameLength = 16, .passwordLength = 16, .rightCount = 2};
    std::vector<UserRecord> users;
    ASSERT_EQ(ParseUserListEx(" 3 : wang : pw : 1 : 4,5,6 : memo : 0 && 4:li:pw:1::", limits, users), VK_OK);
    ASSERT_EQ(users.size(), 2U);
    EXPECT_EQ(users[0].dwSize, sizeof(UserRecord));
    EXPECT_EQ(users[1].dwSize, kUserRecordSizeWithoutFlag);
    EXPECT_STREQ(users[0].name, "wang");
    EXPECT_EQ(users[0].rightCount, 2);
    EXPECT_EQ(users[0].flag, 0);
    EXPECT_LT(ParseUserListEx("3:" + std::string(17, 'n') + ":pw:1::", limits, users), 0);

    std::vector<GroupRecord> groups;
    ASSERT_EQ(ParseGroupListEx("1:admin:1,2,3:all", limits, groups), VK_OK);
    EXPECT_EQ(groups[0].dwSize, sizeof(GroupRecord));
    EXPECT_EQ(groups[0].rightCount, 2);
    std::vector<RightItem> items;
    EXPECT_EQ(ParseRightItemEx("1:a:b&&2:c:d&&3:e:f", 2, items), -1);
    EXPECT_EQ(ParseRightItemEx("1:a:b&&2:c:d", 2, items), VK_OK);

    UserRecord widened =
        ConvertUserRecord({.id = 5, .name = {'s', 'h', 'o', 'r', 't', 'n', 'a', 'm'}}, false);
    EXPECT_EQ(widened.dwSize, kUserRecordSizeWithoutFlag);
    EXPECT_STREQ(widened.name, "shortnam");
    UserRecord older{.dwSize = kUserRecordSizeWithoutFlag, .flag = 1};
    CopyUserRecordVersioned(widened, older);
    EXPECT_EQ(older.id, 5);
    EXPECT_EQ(older.flag, 1) << "beyond what the older size covers";
}

TEST(LegacyUserTexts, WritersRefuseSeparatorsInsideAField) {
    GroupRecord group{
        .dwSize = sizeof(GroupRecord), .id = 2, .name = "ops", .rightCount = 2, .rights = {1, 2}};
    const UserLimits limits{.nameLength = 16};
    std::string out = "before";
    ASSERT_EQ(BuildUserOperationText(UserOperation::kAddGroup, group, nullptr, limits, 200, out), VK_OK);
    EXPECT_EQ(out, "2:ops:1,2:");

    for (const char* forged : {"ops:9", "ops&&3:root", ":"}) {
        std::strcpy(group.name, forged);
        out = "before";
        EXPECT_EQ(BuildUserOperationText(UserOperation::kAddGroup, group, nullptr, limits, 200, out), -1)
            << forged;
        EXPECT_EQ(out, "before");
    }

    UserRecord user{.dwSize = sizeof(UserRecord), .id = 1, .groupId = 2, .name = "li", .password = "pw:x"};
    EXPECT_EQ(BuildUserOperationText(UserOperation::kAddUser, user, nullptr, limits, 200, out), -1);
    std::strcpy(user.password, "pw");
    ASSERT_EQ(BuildUserOperationText(UserOperation::kModifyPassword, user, &user, limits, 200, out), VK_OK);
    EXPECT_EQ(out, "li:pw:pw");
    EXPECT_EQ(BuildUserOperationText(static_cast<UserOperation>(7), user, &user, limits, 200, out), -1);
    EXPECT_EQ(BuildUserOperationText(UserOperation::kAddUser, user, nullptr, limits, 5, out), -1);
}

TEST(LegacySettings, FieldsRoundTrip) {
    const SettingsFields settings{.enable = true, .number2 = 3, .text3 = "name", .text10 = "tail"};
    const auto text = FormatSettingsFields(settings);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "1::3::name::0::0::::::::::tail");
    EXPECT_EQ(ParseSettingsFields(*text), settings);
    EXPECT_FALSE(ParseSettingsFields(*text + "::more"));
    EXPECT_FALSE(FormatSettingsFields({.text3 = "a::b"}));

    EXPECT_EQ(ParseQualityPreference("1::Fluency-First").preference, 1);
    EXPECT_EQ(FormatQualityPreference({true, 7}), "1::ImgQlty-First");
    EXPECT_TRUE(ParseEnableFlag("1::rest"));

    const ServerEntry entry{
        .id = 4,
        .enable = true,
        .text3 = "srv",
        .optionalParts = ServerEntry::kHasNumber10 | ServerEntry::kHasText11 | ServerEntry::kHasText13,
        .number10 = 5,
        .text11 = "t",
        .isDefault = true,
        .text13 = "x"};
    const auto entryText = FormatServerEntry(entry);
    ASSERT_TRUE(entryText);
    EXPECT_EQ(ParseServerEntry(*entryText), entry);
    const auto list = FormatServerList(std::vector<ServerEntry>(12, entry), 100000);
    ASSERT_TRUE(list);
    EXPECT_EQ(ParseServerList(*list)->size(), 10U);

    char slots[3][4];
    EXPECT_EQ(SplitToSlots("a&&bcdef&&c&&d", {&slots[0][0], sizeof slots}, 4), 3);
    EXPECT_THAT((std::array<std::string_view, 3>{slots[0], slots[1], slots[2]}),
                ElementsAre("a", "bcd", "c"));
    EXPECT_EQ(ParseVersion("3.4"), 0x00030004U);
    EXPECT_EQ(ParseVersion("34"), 0U);
}

}  // namespace
}  // namespace velkor_test
