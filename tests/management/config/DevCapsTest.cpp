// Capabilities that depend on an input, through VK_GetDevCaps.
#include <cstring>

#include <velkor/capabilities.h>
#include <velkor/wireless.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {
namespace {

class DevCapsTest : public DeviceTest {};

// The list of modules is one member: a version that does not hold all of it names none.
TEST_F(DevCapsTest, AnOlderQueryIsReadNoFurtherThanItsVersion) {
    device.Answer("LowRateWPAN.getCaps", R"({"ModuleCaps": {"SmartLocker": [{"MaxCardAmount": 9}]}})");
    // Room for one module's serial number; guard bytes stand where newer hosts have more.
    Guarded<WpanCapsQuery> query(offsetof(WpanCapsQuery, moduleSerialNumbers) +
                                 sizeof query->moduleSerialNumbers[0]);
    std::strcpy(query->moduleSerialNumbers[0], "L0");
    auto caps = Sized<WpanCapsResult>();
    DevCapsParam param{sizeof param, VK_DEV_CAPS_WPAN, query.get(), &caps, kWait};
    ASSERT_EQ(ErrorOf(VK_GetDevCaps(login, &param)), VK_OK);
    EXPECT_EQ(device.Last("LowRateWPAN.getCaps").params, R"({"ModuleType": "SmartLock"})"_json);
    EXPECT_EQ(caps.modules[0].maxCards, 9);
}

}  // namespace
}  // namespace velkor_test
