// Subscribing an event-manager object to event codes from the control module.
#include <string>
#include <vector>

#include "exports/Export.h"
#include "management/control/ControlFunMdl.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using VELKOR::CControlFunMdl;

class EventSubscribeTest : public DeviceTest {
protected:
    EventSubscribeTest() {
        device.Answer("eventManager.attach", R"({"SID": 77})");
        device.Answer("eventManager.detach");
    }
};

TEST_F(EventSubscribeTest, TheSubscriptionLivesOnItsObjectAndEndsByItsId) {
    LeavesOnDevice("eventManager", "the event-manager object is its caller's, which this test is not");
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    const std::vector<std::string> codes = {"AlarmLocal", "VideoMotion"};
    uint32_t sid = 0;
    ASSERT_EQ(CControlFunMdl::AttachEvents(*held, codes, sid, 5, 9, 0, kWait), VK_OK);
    EXPECT_EQ(sid, 77U);
    const ReceivedRequest attach = device.Last("eventManager.attach");
    EXPECT_EQ(attach.params, R"({"proc": 5, "object": 9, "codes": ["AlarmLocal", "VideoMotion"]})"_json);
    EXPECT_EQ(attach.target.component, "eventManager");
    EXPECT_EQ(device.LiveObjects().size(), 1U);

    ASSERT_EQ(CControlFunMdl::DetachEvents(*held, codes, sid, 5, kWait), VK_OK);
    EXPECT_EQ(device.Last("eventManager.detach").params,
              R"({"SID": 77, "proc": 5, "codes": ["AlarmLocal", "VideoMotion"]})"_json);
}

TEST_F(EventSubscribeTest, ACodeListIsCutToItsBlockAndAFailureTakesItsObjectAway) {
    LeavesOnDevice("eventManager",
                   "the subscription and its object are their caller's, which this test is not");
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    const std::vector<std::string> codes = {std::string(1000, 'A'), std::string(100, 'B')};
    uint32_t sid = 0;
    ASSERT_EQ(CControlFunMdl::AttachEvents(*held, codes, sid, 0, 0, 0, kWait), VK_OK);
    const Json::Value sent = device.Last("eventManager.attach").params;
    EXPECT_FALSE(sent.isMember("proc"));
    ASSERT_EQ(sent["codes"].size(), 2U);
    EXPECT_EQ(sent["codes"][1], std::string(1023 - 1000 - 2, 'B'));

    device.Refuse("eventManager.attach");
    const size_t before = device.LiveObjects().size();
    sid = 0;
    EXPECT_NE(CControlFunMdl::AttachEvents(*held, codes, sid, 0, 0, 0, kWait), VK_OK);
    EXPECT_EQ(sid, 0U);
    EXPECT_EQ(device.LiveObjects().size(), before);
    // An object of the caller's stays, whatever the answer.
    const uint32_t mine = device.LiveObjects().front().id;
    EXPECT_NE(CControlFunMdl::AttachEvents(*held, codes, sid, 0, 0, mine, kWait), VK_OK);
    EXPECT_EQ(device.Last("eventManager.attach").object, mine);
    EXPECT_EQ(device.LiveObjects().size(), before);
}

}  // namespace
}  // namespace velkor_test
