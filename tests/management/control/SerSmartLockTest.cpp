// The params of smart-lock users and lifts.
#include "management/control/SerSmartLock.h"

#include <cstring>
#include <memory>

#include <gmock/gmock.h>
#include <velkor/errors.h>

#include "support/device/JsonText.h"

namespace velkor_test {
namespace {

using VELKOR::SmartLockUserToJson;

std::unique_ptr<SmartLockUser> User() {
    auto user = std::make_unique<SmartLockUser>();
    std::memset(user.get(), 0, sizeof *user);
    user->dwSize = sizeof *user;
    std::memset(user->serialNumber, 'S', sizeof user->serialNumber);  // fills its field
    std::strcpy(user->holder, "H1");
    user->validFrom = {2024, 1, 2, 3, 4, 5};
    user->validTo = {10000, 1, 1, 0, 0, 0};
    user->taskId = 7;
    return user;
}

TEST(SerSmartLock, AUserNamesEveryListAndNoMoreThanItHolds) {
    const auto user = User();
    user->cardCount = 9;
    for (int i = 0; i < VK_MAX_SMART_LOCK_CREDENTIALS; ++i) user->cards[i].index = i;
    user->fingerprintCount = 2;
    user->fingerprints[0].data = "abc";
    user->fingerprints[0].dataLength = 3;
    user->fingerprints[1].data = "";
    Json::Value params;
    ASSERT_EQ(SmartLockUserToJson(*user, params), VK_OK);
    EXPECT_EQ(params["SN"], std::string(32, 'S'));
    EXPECT_EQ(params["TaskID"], 7);
    EXPECT_EQ(params["CredentialInfo"]["ValidDateStart"], "2024-01-02 03:04:05");
    EXPECT_EQ(params["CredentialInfo"]["ValidDateEnd"], "10000-01-01 00:00:00");
    EXPECT_EQ(params["MethodInfo"]["CardInfo"].size(), 4U);
    EXPECT_EQ(params["MethodInfo"]["CardInfo"][3]["Index"], 3);
    EXPECT_TRUE(params["MethodInfo"].isMember("PwdInfo"));
    EXPECT_TRUE(params["MethodInfo"]["PwdInfo"].isNull());
    EXPECT_EQ(params["MethodInfo"]["FPInfo"][0]["FingerprintData"], "YWJj");
    EXPECT_EQ(params["MethodInfo"]["FPInfo"][1]["FingerprintData"], "");
}

TEST(SerSmartLock, NegativeCountsAndLengthsAreRefused) {
    for (int32_t SmartLockUser::*count :
         {&SmartLockUser::cardCount, &SmartLockUser::passwordCount, &SmartLockUser::fingerprintCount}) {
        const auto user = User();
        user.get()->*count = -1;
        Json::Value params;
        EXPECT_EQ(SmartLockUserToJson(*user, params), VK_ERROR_BUILD_PARAMS);
    }
    const auto user = User();
    user->fingerprintCount = 1;
    user->fingerprints[0].data = "abc";
    user->fingerprints[0].dataLength = -3;
    Json::Value params;
    EXPECT_EQ(SmartLockUserToJson(*user, params), VK_ERROR_BUILD_PARAMS);
}

TEST(SerSmartLock, LiftsAndRemovals) {
    LiftControlParam control{};
    control.floorCount = 40;
    for (auto& floor : control.floors) std::strcpy(floor, "12");
    std::memcpy(control.roomNo, "RRRRRRRRRRRR", 12);  // fills its field
    control.source = 2;
    Json::Value params;
    VELKOR::LiftControlToJson(control, params);
    EXPECT_EQ(params["floor"].size(), 32U);
    EXPECT_EQ(params["detail"], R"({"RoomNo": "RRRRRRRRRRRR", "UserID": "", "CardNo": "", "Src": 2})"_json);

    LiftCallParam call{sizeof call, "3", "101", "u", "C9", 1};
    params = Json::Value();
    VELKOR::LiftCallToJson(call, params);
    EXPECT_EQ(params,
              R"({"floor": "3", "detail": {"RoomNo": "101", "UserID": "u", "CardNo": "C9", "Src": 1}})"_json);

    SmartLockUserRemove remove{sizeof remove, "SN1", "H", 2, 3, 4};
    params = Json::Value();
    VELKOR::SmartLockRemoveToJson(remove, params);
    EXPECT_EQ(params, R"({"TaskID": 4, "SN": "SN1", "Type": 2, "CredentialHolder": "H", "Index": 3})"_json);
}

TEST(SerSmartLock, AnEnableSwitchTravelsAsABoolean) {
    Json::Value params;
    VELKOR::EnableToJson(-3, params);
    EXPECT_EQ(params, R"({"Enable": true})"_json);
    VELKOR::EnableToJson(0, params);
    EXPECT_EQ(params, R"({"Enable": false})"_json);

    int32_t enable = 7;
    VELKOR::EnableFromJson(R"({"Enable": true})"_json, enable);
    EXPECT_EQ(enable, 1);
    VELKOR::EnableFromJson(R"({"Enable": false})"_json, enable);
    EXPECT_EQ(enable, 0);
}

}  // namespace
}  // namespace velkor_test
