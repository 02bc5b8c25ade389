// Whether a device offers a method, from the method lists that it gives once per session.
#include "core/Transaction.h"
#include "core/requests/MethodRequests.h"
#include "exports/Export.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

TEST(MethodRequests, TellAMissingListFromAnEmptyOne) {
    const struct {
        const char* reply;
        int all, some;
        size_t names;
    } cases[] = {
        {R"({"result": true, "params": {"method": ["a.b", "a.c"]}})", VK_OK, VK_OK, 2},
        {R"({"result": true, "params": {"method": []}})", VK_OK, VK_OK, 0},
        {R"({"result": true, "params": {}})", VK_ERROR_FAILED, VK_OK, 0},
        {R"({"result": true, "params": {"method": "a.b"}})", VK_ERROR_FAILED, VK_OK, 0},
        {R"({"result": false, "params": {"method": ["a.b"]}})", VK_ERROR_FAILED, VK_ERROR_FAILED, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        VELKOR::CReqGetAllMethodList all("a.listMethod");
        VELKOR::CReqListMethod some("a.listMethod");
        EXPECT_EQ(all.Decode(c.reply), c.all);
        EXPECT_EQ(some.Decode(c.reply), c.some);
        EXPECT_EQ(some.Names().size(), c.names);
    }
}

class MethodSupportTest : public DeviceTest {
protected:
    bool Supports(const char* method, int waitMs = kWait) {
        const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
        return held && VELKOR::IsMethodSupported(*held, method, waitMs);
    }
};

TEST_F(MethodSupportTest, AsksForEachComponentOncePerSession) {
    device.Answer("demo.a");
    device.Answer("lone");
    EXPECT_TRUE(Supports("demo.a"));
    EXPECT_FALSE(Supports("demo.b"));
    EXPECT_FALSE(Supports("demo"));
    EXPECT_TRUE(Supports("lone"));
    EXPECT_EQ(device.Count("demo.listMethod"), 1U);
    EXPECT_EQ(device.Count("lone.listMethod"), 1U);

    LogInAgain();
    EXPECT_TRUE(Supports("demo.a"));
    EXPECT_EQ(device.Count("demo.listMethod"), 1U);
}

TEST_F(MethodSupportTest, AComponentThatDoesNotAnswerIsNotAskedAgain) {
    device.Answer("demo.a");
    device.Once("demo.listMethod", Reply::Silence());
    EXPECT_FALSE(Supports("demo.a", kShortWait));
    EXPECT_FALSE(Supports("demo.a"));
    EXPECT_EQ(device.Count("demo.listMethod"), 1U);

    // A refusal is asked about again.
    device.Once("other.listMethod", Reply::Refusal(kDeviceInvalidRequest));
    device.Answer("other.a");
    EXPECT_FALSE(Supports("other.a"));
    EXPECT_TRUE(Supports("other.a"));
}

TEST_F(MethodSupportTest, DoorStationsBuiltBeforeAugust2015OfferEverything) {
    const struct {
        const char* type;
        const char* built;
        bool supported;
    } cases[] = {
        {"NXQ-20", "2015-07-31 23:00:00", true},
        {"NXQ-20", "2015-08-02 00:00:00", false},
        {"VTO-20", "2015-07-31 23:00:00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.built);
        device.Answer("magicBox.getDeviceType", JsonText(std::string(R"({"type": ")") + c.type + "\"}"));
        device.Answer(
            "magicBox.getSoftwareVersion",
            JsonText(std::string(R"({"version": {"Version": "1.0", "BuildDate": ")") + c.built + "\"}}"));
        EXPECT_EQ(Supports("demo.unlisted"), c.supported);
    }
}

}  // namespace
}  // namespace velkor_test
