#include "foundation/Names.h"

#include <gtest/gtest.h>

#include "foundation/NetTime.h"

namespace VELKOR {
namespace {

TEST(NetTime, ReadsPaddedOrNotAndWritesUnpadded) {
    NetTime time{};
    EXPECT_TRUE(TextToNetTime("2022-07-13 08:09:10", time));
    EXPECT_EQ(NetTimeToText(time), "2022-7-13 8:9:10");
    EXPECT_EQ(time.dwSize, sizeof(NetTime));

    time = {0, 1, 1, 1, 5, 5, 5, 999};
    EXPECT_FALSE(TextToNetTime("2023-7-3", time));
    EXPECT_EQ(time.year, 2023);
    EXPECT_EQ(time.day, 3);
    EXPECT_EQ(time.hour, 5) << "fields after the mismatch keep their values";
    EXPECT_EQ(time.millisecond, 0);

    EXPECT_TRUE(TextToNetTime(NetTimeToText({sizeof(NetTime), 2022, 7, 3, 9, 5, 0}), time));
    EXPECT_EQ(time.minute, 5);

    const int32_t low = INT32_MIN;
    EXPECT_EQ(NetTimeToText({sizeof(NetTime), low, low, low, low, low, low}).size(), 63U);
}

TEST(Names, TablesReadBothWaysWithTheirFallbacks) {
    EXPECT_EQ(AudioFormatFromName("G.711Mu"), 3);
    EXPECT_EQ(AudioFormatFromName("pcm"), 0);
    EXPECT_EQ(AudioFormatFromName("MP3"), 0);
    EXPECT_EQ(AudioFormatToName(8), "AAC");
    EXPECT_EQ(AudioFormatToName(9), "PCM");

    EXPECT_EQ(StreamTypeToName(-1), "Auto");
    EXPECT_EQ(StreamTypeToName(4), "Main");
    EXPECT_EQ(StreamNameToType("Extra3"), 3);
    EXPECT_EQ(StreamNameToType("extra3"), 0);

    EXPECT_EQ(DeviceClassFromName("nxq"), 14);
    EXPECT_EQ(DeviceClassFromName("NXD"), 19);
    EXPECT_EQ(DeviceClassFromName("Camera?"), 0);
    EXPECT_EQ(DeviceClassToName(14), "") << "a class that is only ever read";

    EXPECT_EQ(ProtocolTypeToName(23), "VideoTrec");
    EXPECT_EQ(ProtocolTypeToName(24), "");
    EXPECT_EQ(ProtocolTypeFromName("onvif"), 0);
    EXPECT_EQ(LevelFromName("High"), 1);
    EXPECT_EQ(LevelFromName("Low"), -1);
    EXPECT_EQ(LevelToName(2), "");
}

TEST(Names, ConfigOptionsAddOneBitEach) {
    Json::Value options;
    options.append("NeedReboot");
    options.append("NeedRestart");
    options.append("Unheard");
    EXPECT_EQ(ConfigOptionsToFlags(options), VK_CONFIG_NEED_REBOOT | VK_CONFIG_NEED_RESTART);
    EXPECT_EQ(ConfigOptionsToFlags(Json::Value("NeedReboot")), 0);
    Json::Value object;
    object["NeedReboot"] = "NeedReboot";
    EXPECT_EQ(ConfigOptionsToFlags(object), 0);
}

TEST(Names, TextBetweenAndObjectIds) {
    EXPECT_EQ(TextBetween("realm=\"Login\" nonce", "realm=\"", "\""), "Login");
    EXPECT_EQ(TextBetween("realm=\"Login", "realm=\"", "\""), std::nullopt);
    EXPECT_EQ(ObjectIdFromJsonText(R"({"object": 3000000000, "id": 1})"), 3000000000U);
    EXPECT_EQ(ObjectIdFromJsonText(R"({"object": -1})"), 0U);
    EXPECT_EQ(ObjectIdFromJsonText("{"), 0U);
}

}  // namespace
}  // namespace VELKOR
