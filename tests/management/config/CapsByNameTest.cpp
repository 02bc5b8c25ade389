// Capability methods asked by name, through VK_QueryNewSystemInfo.
#include <velkor/capabilities.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class CapsByNameTest : public DeviceTest {
protected:
    int Ask(const char* method, int32_t channel, GuardedBuffer& buffer) {
        param = {sizeof param, method, channel, buffer.data(), static_cast<int32_t>(buffer.size()), kWait};
        return ErrorOf(VK_QueryNewSystemInfo(login, &param));
    }

    NewSystemInfoParam param{};
};

TEST_F(CapsByNameTest, TheObjectFollowsFromTheMethodsName) {
    device.Answer("devVideoAnalyse.getCaps", R"({"caps": {"MaxRules": 8}})");
    GuardedBuffer buffer(256);
    ASSERT_EQ(Ask("devVideoAnalyse.getCapsEx", 1, buffer), VK_OK);
    EXPECT_THAT(device.Methods(), ElementsAre("devVideoAnalyse.factory.instance", "devVideoAnalyse.getCaps",
                                              "devVideoAnalyse.destroy"));
    EXPECT_EQ(device.Last("devVideoAnalyse.factory.instance").params, R"({"channel": 1})"_json);
    EXPECT_FALSE(device.Last("devVideoAnalyse.getCaps").body.isMember("params"));
    EXPECT_STREQ(param.method, "devVideoAnalyse.getCaps");
    EXPECT_EQ(JsonText(std::string(buffer.Text()))["params"], R"({"caps": {"MaxRules": 8}})"_json);
    EXPECT_TRUE(buffer.Intact());

    device.Forget();
    device.Answer("alarm.getExAlarmBoxCaps", R"({"caps": {}})");
    ASSERT_EQ(Ask("alarm.getExAlarmBoxCaps", 3, buffer), VK_OK);
    EXPECT_EQ(device.Last("alarm.factory.instance").body.isMember("params"), false);
    EXPECT_EQ(device.Last("alarm.getExAlarmBoxCaps").params, R"({"channel": 3})"_json);

    device.Forget();
    device.Answer("workDirectory.getCaps");
    ASSERT_EQ(Ask("workDirectory.getCaps", 0, buffer), VK_OK);
    EXPECT_EQ(device.Methods().front(), "workDirectory.factory.create");

    device.Forget();
    device.Answer("recordfinder.getcaps");
    ASSERT_EQ(Ask("recordfinder.getcaps", 0, buffer), VK_OK);
    EXPECT_THAT(device.Methods(), ElementsAre("recordfinder.getcaps"));
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(CapsByNameTest, WhatDoesNotFitIsNotCut) {
    device.Answer("speak.getCaps", R"({"caps": {"Text": "0123456789012345678901234567890123456789"}})");
    GuardedBuffer buffer(32);
    EXPECT_EQ(Ask("speak.getCaps", 0, buffer), VK_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(buffer.Text(), "");
    EXPECT_TRUE(buffer.Intact());
    EXPECT_THAT(device.LiveObjects(), IsEmpty());

    device.Forget();
    EXPECT_EQ(Ask("getCaps", 0, buffer), VK_ERROR_INVALID_TYPE);
    EXPECT_EQ(Ask(".getCaps", 0, buffer), VK_ERROR_INVALID_TYPE);
    const std::string longName = std::string(250, 'o') + ".getCaps";
    EXPECT_EQ(Ask(longName.c_str(), 0, buffer), VK_ERROR_INVALID_TYPE);
    // Whether the device lists the method is asked, but nothing of the query.
    EXPECT_THAT(device.Methods(), testing::Each(testing::Eq("magicBox.getDeviceType")));

    device.Refuse("speak.getCaps");
    EXPECT_EQ(Ask("speak.getCaps", 0, buffer), VK_ERROR_FAILED);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

}  // namespace
}  // namespace velkor_test
