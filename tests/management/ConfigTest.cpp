/*
 * Checks reading and writing a device's configuration, its clock and its safety level through the
 * public C calls, against a simulated device. Each test sets the device's answers, makes a call,
 * then compares the request the device received with what the caller got back. Structure sizes
 * matter throughout: a caller's smaller size must limit what is written to it, or have the call
 * refused when a needed field falls outside. Requests are counted after bad input to show that it
 * never reached the device.
 */
#include <cstring>

#include <velkor/config.h>
#include <velkor/control.h>

#include "support/DeviceTest.h"

namespace velkor_test {
namespace {

using testing::IsEmpty;

class ConfigTest : public DeviceTest {
protected:
    ConfigTest() {
        // This list decides which names can be queried: "General" and "Encode" pass, while
        // "Unknown" ends as unsupported.
        device.Answer("configManager.getMemberNames", R"({"names": ["General", "Encode"]})");
        device.Answer("configManager.getConfig", R"({"table": {"Name": "Gate"}})");
        device.Answer("configManager.setConfig", R"({"options": ["NeedReboot", "Other"]})");
    }

    // Runs one query into the shared buffer and returns its error code. The length starts at -7,
    // which no real text can have, so a test that still finds -7 knows the library left the field
    // alone. It is copied out on failure too.
    int Query(const char* name, int32_t channel, uint32_t resultSize = sizeof(QueryConfigResult)) {
        const QueryConfigParam in{sizeof in, name, channel};
        QueryConfigResult out{resultSize, buffer, static_cast<int32_t>(bufferSize), -7};
        const int error = ErrorOf(VK_QueryConfig(login, &in, &out, kWait));
        returnedLength = out.returnedLength;
        return error;
    }

    char buffer[512] = {};
    // The size told to the library, apart from the array's real size, so that a test can feign a
    // small buffer.
    size_t bufferSize = sizeof buffer;
    int32_t returnedLength = 0;
};

TEST_F(ConfigTest, ReadsTheReplyAndNamesItsChannel) {
    ASSERT_EQ(Query("General", VK_CONFIG_NO_CHANNEL), VK_OK);
    const ReceivedRequest get = device.Last("configManager.getConfig");
    // Without a channel the request carries no "channel" key, yet the reply handed to the host
    // names it as -1.
    EXPECT_EQ(get.params, R"({"name": "General"})"_json);
    EXPECT_EQ(get.target.component, "configManager");
    const auto reply = TryParseJsonText(buffer);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["params"], R"({"table": {"Name": "Gate"}, "channel": -1})"_json);
    // The length leaves out the terminating NUL.
    EXPECT_EQ(returnedLength, static_cast<int32_t>(std::strlen(buffer)));

    // A reply that names its channel arrives as the device wrote it.
    const std::string text = R"({"id": 1, "result": true, "params": {"channel": 2, "table": {}}})";
    device.Once("configManager.getConfig", Reply::Text(text));
    ASSERT_EQ(Query("General", 2), VK_OK);
    EXPECT_EQ(device.Last("configManager.getConfig").params, R"({"name": "General", "channel": 2})"_json);
    EXPECT_EQ(std::string(buffer), text);
    EXPECT_EQ(returnedLength, static_cast<int32_t>(text.size()));

    // One without params is given them, to name its channel.
    device.Once("configManager.getConfig", Reply::Text(R"({"id": 1, "result": true})"));
    ASSERT_EQ(Query("General", 2), VK_OK);
    EXPECT_EQ((*TryParseJsonText(buffer))["params"], R"({"channel": 2})"_json);

    // So does one whose params could not hold a channel without losing what they are.
    const std::string list = R"({"id": 1, "result": true, "params": ["Gate", "Door"]})";
    device.Once("configManager.getConfig", Reply::Text(list));
    ASSERT_EQ(Query("General", 2), VK_OK);
    EXPECT_EQ(std::string(buffer), list);

    // An older result structure gets the text, but has no room for its length.
    ASSERT_EQ(Query("Encode", 0, offsetof(QueryConfigResult, returnedLength)), VK_OK);
    EXPECT_EQ(returnedLength, -7);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(ConfigTest, ATextThatDoesNotFitIsNoSuccess) {
    // The filler makes even a partly written reply visible: all 20 bytes must still be '#' after
    // the error.
    std::memset(buffer, '#', sizeof buffer);
    bufferSize = 20;
    EXPECT_EQ(Query("General", 0), VK_ERROR_BUFFER_TOO_SMALL);
    EXPECT_EQ(std::string(buffer, 20), std::string(20, '#'));
    EXPECT_EQ(returnedLength, -7);
}

TEST_F(ConfigTest, RefusesWhatTheDeviceDoesNotHave) {
    EXPECT_EQ(Query("Unknown", 0), VK_ERROR_UNSUPPORTED);
    EXPECT_EQ(Query("", 0), VK_ERROR_INVALID_PARAM);
    // Comes last because it changes the answer for the configuration requests that follow.
    device.Refuse("configManager.getConfig");
    EXPECT_EQ(Query("General", 0), VK_ERROR_BAD_REPLY);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(ConfigTest, WritesATableAndReportsTheDevicesHints) {
    const SetupConfigParam in{sizeof in, "Encode", 1, R"({"Bitrate": 2048})"};
    auto out = Sized<SetupConfigResult>();
    ASSERT_TRUE(VK_SetupConfig(login, &in, &out, kWait));
    EXPECT_EQ(device.Last("configManager.setConfig").params,
              R"({"name": "Encode", "channel": 1, "table": {"Bitrate": 2048}})"_json);
    // Equality, not a bit test: the unknown option "Other" must add no flag.
    EXPECT_EQ(out.optionFlags, VK_CONFIG_NEED_REBOOT);

    // Text that is not JSON fails before anything is sent, so the count stays at 1.
    const SetupConfigParam broken{sizeof broken, "Encode", 1, "{Bitrate"};
    EXPECT_EQ(ErrorOf(VK_SetupConfig(login, &broken, &out, kWait)), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("configManager.setConfig"), 1U);
    EXPECT_THAT(device.LiveObjects(), IsEmpty());
}

TEST_F(ConfigTest, ReadsAndSetsTheClock) {
    device.Answer("global.getCurrentTime", R"({"time": "2024-02-29 23:59:07"})");
    device.Answer("global.setCurrentTime");
    LogInAgain();
    auto size = Sized<SizeOnlyParam>();

    auto now = Sized<DeviceTimeParam>();
    // The device's text has no milliseconds; starting from 99 proves that the field is set to 0.
    now.time.millisecond = 99;
    ASSERT_TRUE(VK_GetDeviceTime(login, &size, &now, kWait));
    const NetTime expected{sizeof(NetTime), 2024, 2, 29, 23, 59, 7, 0};
    EXPECT_EQ(std::memcmp(&now.time, &expected, sizeof expected), 0);

    // A host's older time record gets only what it has room for.
    DeviceTimeParam older{sizeof older, {16, -1, -1, -1, -1, -1, -1, -1}};
    ASSERT_TRUE(VK_GetDeviceTime(login, &size, &older, kWait));
    EXPECT_EQ(older.time.day, 29);
    EXPECT_EQ(older.time.hour, -1);

    const DeviceTimeParam set{sizeof set, {sizeof(NetTime), 2024, 3, 5, 8, 4, 9, 250}};
    ASSERT_TRUE(VK_SetDeviceTime(login, &set, &size, kWait));
    // Numbers go out without leading zeros, and the 250 milliseconds are dropped.
    EXPECT_EQ(device.Last("global.setCurrentTime").params, R"({"time": "2024-3-5 8:4:9"})"_json);

    // Too short to hold the time: nothing may reach the clock.
    const DeviceTimeParam cut{20, {sizeof(NetTime), 2024, 3, 5, 8, 4, 9, 0}};
    const DeviceTimeParam shortTime{sizeof cut, {16, 2024, 3, 5, 8, 4, 9, 0}};
    for (const DeviceTimeParam* bad : {&cut, &shortTime}) {
        EXPECT_EQ(ErrorOf(VK_SetDeviceTime(login, bad, &size, kWait)), VK_ERROR_INVALID_PARAM);
    }
    EXPECT_EQ(device.Count("global.setCurrentTime"), 1U);
}

TEST_F(ConfigTest, SetsTheSafetyLevel) {
    device.Answer("accessControlManager.setSafeLevel");
    LogInAgain();
    auto out = Sized<ControlDeviceResult>();
    const SafeLevelParam level{sizeof level, 200};
    const ControlDeviceParam command{sizeof command, VK_CONTROL_SET_SAFETY_LEVEL, &level};
    ASSERT_TRUE(VK_ControlDevice(login, &command, &out, kWait));
    EXPECT_EQ(device.Last("accessControlManager.setSafeLevel").params, R"({"level": 200})"_json);

    // Four bytes cover only the size field, so the 200 behind it does not count as given.
    const SafeLevelParam noLevel{4, 200};
    const ControlDeviceParam short_{sizeof short_, VK_CONTROL_SET_SAFETY_LEVEL, &noLevel};
    EXPECT_EQ(ErrorOf(VK_ControlDevice(login, &short_, &out, kWait)), VK_ERROR_INVALID_PARAM);
    EXPECT_EQ(device.Count("accessControlManager.setSafeLevel"), 1U);
}

}  // namespace
}  // namespace velkor_test
