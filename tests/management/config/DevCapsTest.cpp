// Capabilities that depend on an input, through VK_GetDevCaps.
#include <cstring>

#include <velkor/capabilities.h>
#include <velkor/wireless.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

class DevCapsTest : public DeviceTest {};

// The query is read whole, as its header says, whatever its dwSize: hosts fill in the module list and the
// flag without it.
TEST_F(DevCapsTest, TheQueryIsReadWholeWhateverItsSize) {
    device.Answer("LowRateWPAN.getCaps", R"({"ModuleCaps": {"SmartLocker": [{"MaxCardAmount": 9}]}})");
    auto query = Sized<WpanCapsQuery>();
    query.dwSize = offsetof(WpanCapsQuery, noParams);
    std::strcpy(query.moduleSerialNumbers[0], "L0");
    std::strcpy(query.moduleSerialNumbers[2], "L2");
    auto caps = Sized<WpanCapsResult>();
    DevCapsParam param{sizeof param, VK_DEV_CAPS_WPAN, &query, &caps, kWait};
    ASSERT_EQ(ErrorOf(VK_GetDevCaps(login, &param)), VK_OK);
    EXPECT_EQ(device.Last("LowRateWPAN.getCaps").params,
              R"({"ModuleType": "SmartLock", "ModuleSNList": ["L0", null, "L2"]})"_json);
    EXPECT_EQ(caps.modules[0].maxCards, 9);

    query.noParams = VK_TRUE;
    caps = Sized<WpanCapsResult>();
    ASSERT_EQ(ErrorOf(VK_GetDevCaps(login, &param)), VK_OK);
    EXPECT_FALSE(device.Last("LowRateWPAN.getCaps").body.isMember("params"));
    EXPECT_EQ(caps.modules[0].maxCards, 0);
}

}  // namespace
}  // namespace velkor_test
