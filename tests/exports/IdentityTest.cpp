// What a device says it is, and the temporary objects that some of those questions need.
#include <vector>

#include <velkor/state.h>

#include "core/requests/IdentityRequests.h"
#include "exports/Export.h"
#include "management/config/DeviceIdentity.h"
#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::IsEmpty;

template <class T>
int QueryState(VK_HANDLE login, StateType type, T& result) {
    const QueryStateInParam in{.dwSize = sizeof in, .type = type, .param = nullptr};
    QueryStateOutParam out{
        .dwSize = sizeof out, .buffer = &result, .bufferLength = sizeof result, .returnedLength = 0};
    return ErrorOf(VK_QueryState(login, &in, &out, kWait));
}

class IdentityTest : public DeviceTest {
protected:
    IdentityTest() {
        device.Answer("magicBox.getSerialNo", R"({"sn": "SIM0001"})");
        device.Answer("magicBox.getHardwareVersion", R"({"version": "1.00"})");
        device.Answer("system.getAPIVersion", R"({"version": [3, 1, 2]})");
        device.Answer(
            "magicBox.getSoftwareVersion",
            R"({"version": {"Version": "2.800.0", "BuildDate": "2024-05-06", "WebVersion": "3.2.1"}})");
        device.On("magicBox.getProductDefinition", [](const ReceivedRequest& request) {
            const std::string name = request.params["name"].asString();
            if (name == "VideoStandards")
                return Reply::Success(R"({"definition": ["PAL", "SECAM", "NTSC"]})");
            if (name == "MaxExtraStream") return Reply::Success(R"({"definition": 2.5})");
            return Reply::Refusal(kDeviceInvalidRequest);
        });
    }
};

TEST_F(IdentityTest, GathersTheVersionsAndFreesTheObjectItMade) {
    auto info = Sized<DeviceVersionInfo>();
    ASSERT_EQ(QueryState(login, VK_STATE_VERSION, info), VK_OK);
    EXPECT_STREQ(info.serialNumber, "SIM0001");
    EXPECT_STREQ(info.deviceType, SimulatedDevice::kType);
    EXPECT_STREQ(info.apiVersion, "1.2.3");  // the device names the least significant number first
    EXPECT_STREQ(info.softwareVersion, "2.800.0");
    EXPECT_STREQ(info.webVersion, "3.2.1");
    EXPECT_STREQ(info.hardwareVersion, "1.00");
    EXPECT_EQ(info.buildDate.year, 2024);
    EXPECT_EQ(info.buildDate.month, 5);
    EXPECT_EQ(info.buildDate.day, 6);

    const ReceivedRequest serial = device.Last("magicBox.getSerialNo");
    EXPECT_EQ(serial.target.component, "magicBox");
    std::vector<uint32_t> destroyed;
    for (const auto& request : device.Requests("magicBox.destroy")) destroyed.push_back(request.object);
    EXPECT_THAT(destroyed, testing::Contains(serial.object));
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
}

TEST_F(IdentityTest, FailedInstanceSendsNothingOnIt) {
    device.Refuse("magicBox.factory.instance");
    auto info = Sized<DeviceVersionInfo>();
    ASSERT_EQ(QueryState(login, VK_STATE_VERSION, info), VK_OK);  // the rest is still told
    EXPECT_STREQ(info.serialNumber, "");
    EXPECT_EQ(device.Count("magicBox.getSerialNo"), 0U);
    EXPECT_EQ(device.Count("magicBox.destroy"), 0U);
}

TEST_F(IdentityTest, ReadsProductDefinitions) {
    int32_t standards = -1;
    ASSERT_EQ(QueryState(login, VK_STATE_VIDEO_STANDARDS, standards), VK_OK);
    EXPECT_EQ(standards, VK_VIDEO_STANDARD_PAL | VK_VIDEO_STANDARD_NTSC);
    EXPECT_EQ(device.Last("magicBox.getProductDefinition").params, R"({"name": "VideoStandards"})"_json);

    int32_t extraStreams = -1;
    ASSERT_EQ(QueryState(login, VK_STATE_MAX_EXTRA_STREAMS, extraStreams), VK_OK);
    EXPECT_EQ(extraStreams, 0);  // not an integer
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(IdentityTest, VideoStandardsAreNamedExactly) {
    Json::Value definition;
    device.On("magicBox.getProductDefinition", [&definition](const ReceivedRequest&) {
        Json::Value params;
        params["definition"] = definition;
        return Reply::Success(params);
    });
    const struct {
        const char* definition;
        int32_t standards;
    } cases[] = {
        {R"(["PAL", "SECAM", "NTSC"])", VK_VIDEO_STANDARD_PAL | VK_VIDEO_STANDARD_NTSC},
        {R"(["pal", "Ntsc"])", 0},
        {R"(["PAL ", "ntsc", "NTSC"])", VK_VIDEO_STANDARD_NTSC},
        {R"("PAL")", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.definition);
        definition = JsonText(c.definition);
        int32_t standards = -1;
        ASSERT_EQ(QueryState(login, VK_STATE_VIDEO_STANDARDS, standards), VK_OK);
        EXPECT_EQ(standards, c.standards);
    }
}

TEST_F(IdentityTest, ADeviceThatGivesItsVersionInPiecesHasItPutTogether) {
    device.Hide("magicBox.getSoftwareVersion");
    LogInAgain();
    Json::Value definitions = R"({"MajorVersion": 2, "MinorVersion": 800, "Revision": 0, "Vendor": "General",
                                  "OEMVersion": 3, "WebVersion": "5.1"})"_json;
    device.On("magicBox.getProductDefinition", [&definitions](const ReceivedRequest& request) {
        const std::string name = request.params["name"].asString();
        if (!definitions.isMember(name)) return Reply::Refusal(kDeviceInvalidRequest);
        Json::Value params;
        params["definition"] = definitions[name];
        return Reply::Success(params);
    });

    const struct {
        const char* change;
        const char* version;
    } cases[] = {{"", "2.800.0 General 3"}, {"Vendor", "2.800.0"}, {"Revision", ""}};
    for (const auto& [change, version] : cases) {
        SCOPED_TRACE(change);
        if (std::string(change) == "Vendor") definitions["Vendor"] = "";
        if (std::string(change) == "Revision") definitions.removeMember("Revision");
        auto info = Sized<DeviceVersionInfo>();
        ASSERT_EQ(QueryState(login, VK_STATE_VERSION, info), VK_OK);
        EXPECT_STREQ(info.softwareVersion, version);
        EXPECT_STREQ(info.webVersion, "5.1");  // the product's, as no software version gave one
        EXPECT_EQ(info.buildDate.year, 0);
    }
    EXPECT_EQ(device.Count("magicBox.getSoftwareVersion"), 0U);
}

TEST_F(IdentityTest, TheQuestionsThatOnlyTheLibraryAsks) {
    const VELKOR::DeviceHold held = VELKOR::HoldDevice(login);
    ASSERT_TRUE(held);

    // A buffer of 8 takes 7 characters of the type, which is asked for also when the class is refused.
    device.Answer("magicBox.getDeviceClass", R"({"type": "nxq"})");
    device.Answer("magicBox.getDeviceType", R"({"type": "SIM-1000-XYZ"})");
    int32_t deviceClass = -1;
    char type[8];
    ASSERT_EQ(VELKOR::GetDeviceClassAndType(*held, deviceClass, type, kWait), VK_OK);
    EXPECT_EQ(deviceClass, 14);
    EXPECT_STREQ(type, "SIM-100");
    device.Refuse("magicBox.getDeviceClass");
    device.Answer("magicBox.getDeviceType", R"({"type": "NEW"})");
    EXPECT_EQ(VELKOR::GetDeviceClassAndType(*held, deviceClass, type, kWait), VK_ERROR_FAILED);
    EXPECT_STREQ(type, "NEW");

    // The unnamed definition only tells whether the device answers it, on a magicBox that it then ends.
    device.Answer("magicBox.getProductDefinition", R"({"definition": null})");
    EXPECT_EQ(VELKOR::GetProductDefinition(*held, kWait), VK_OK);
    EXPECT_EQ(device.Last("magicBox.getProductDefinition").params, R"({"name": ""})"_json);
    EXPECT_TRUE(WaitUntil([&] { return device.LiveObjects().empty(); }));
    device.Refuse("magicBox.factory.instance");
    EXPECT_EQ(VELKOR::GetProductDefinition(*held, kWait), VK_ERROR_NO_OBJECT);
    EXPECT_EQ(device.Count("magicBox.getProductDefinition"), 1U);
}

}  // namespace
}  // namespace velkor_test
