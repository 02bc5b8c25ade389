// What the device's speaker can play, through VK_QuerySystemInfo.
#include <algorithm>
#include <cstring>
#include <memory>

#include <velkor/access.h>
#include <velkor/capabilities.h>
#include <velkor/talk.h>

#include "support/DeviceTest.h"
#include "support/Guarded.h"

namespace velkor_test {
namespace {

class SpeakerCapsTest : public DeviceTest {
protected:
    SpeakerCapsTest() {
        Json::Value formats(Json::arrayValue);
        for (int i = 0; i < 20; ++i) formats.append(R"({"Format": "PCM"})"_json);
        formats[0] =
            R"({"Format": "G.711Mu", "Property": [{"BitRate": 64, "SampleBit": 8, "SampleRate": 8000}]})"_json;
        formats[1] = R"({"Format": "Opus?", "Property": {"BitRate": 1}})"_json;
        Json::Value params;
        params["caps"]["SupportedAudioFormat"] = formats;
        device.Answer("speak.getCaps", params);
    }

    int Query(SpeakCapsInfo& caps) {
        auto param = Sized<SystemInfoParam>();
        param.type = VK_SYSTEM_INFO_SPEAKER;
        param.waitMs = kWait;
        param.buffer = &caps;
        param.bufferSize = sizeof caps;
        return ErrorOf(VK_QuerySystemInfo(login, &param));
    }
};

TEST_F(SpeakerCapsTest, AllFormatsThatFitAreReadAndTheSpeakerObjectGoes) {
    const auto caps = std::make_unique<SpeakCapsInfo>(Sized<SpeakCapsInfo>());
    ASSERT_EQ(Query(*caps), VK_OK);
    EXPECT_EQ(caps->count, VK_MAX_SPEAK_FORMATS);
    EXPECT_EQ(caps->entries[0].format, 3);
    ASSERT_EQ(caps->entries[0].count, 1);
    EXPECT_EQ(caps->entries[0].entries[0].sampleRate, 8000);
    EXPECT_EQ(caps->entries[1].format, 0);
    EXPECT_EQ(caps->entries[1].count, 0);
    EXPECT_EQ(device.Last("speak.getCaps").target.component, "speak");
    EXPECT_THAT(device.LiveObjects(), testing::IsEmpty());
}

TEST_F(SpeakerCapsTest, AHostWithoutRoomForTheFormatsGetsTheirCountAlone) {
    const auto caps = std::make_unique<SpeakCapsInfo>(Sized<SpeakCapsInfo>());
    caps->entries[0].dwSize = 0;
    caps->entries[3].format = 77;
    ASSERT_EQ(Query(*caps), VK_OK);
    EXPECT_EQ(caps->count, VK_MAX_SPEAK_FORMATS);
    EXPECT_EQ(caps->entries[3].format, 77);

    device.Answer("speak.getCaps", R"({})");
    caps->count = -3;
    ASSERT_EQ(Query(*caps), VK_OK);
    EXPECT_EQ(caps->count, -3);

    // A device that makes no speaker has none to describe: that is no success.
    device.On("speak.factory.instance", Reply::Result(0));
    device.Forget();
    EXPECT_EQ(Query(*caps), VK_ERROR_FAILED);
    EXPECT_EQ(device.Count("speak.getCaps"), 0U);
    EXPECT_EQ(caps->count, -3);
}

TEST_F(SpeakerCapsTest, AnOlderHostsFormatsAndPropertiesAreWrittenAtItsOwnStrides) {
    device.Answer("speak.getCaps", R"({"caps": {"SupportedAudioFormat": [
        {"Format": "G.711Mu", "Property": [{"BitRate": 64, "SampleBit": 8}, {"BitRate": 32, "SampleBit": 16}]},
        {"Format": "AAC", "Property": [{"BitRate": 128, "SampleBit": 16}]}]}})");

    // A host built when a property ended at its sample bits.
    struct OlderProperty {
        uint32_t dwSize;
        int32_t bitRate;
        int32_t sampleBits;
    };
    struct OlderFormat {
        uint32_t dwSize;
        int32_t format;
        int32_t count;
        OlderProperty entries[VK_MAX_SPEAK_PROPERTIES];
    };
    struct OlderCaps {
        uint32_t dwSize;
        int32_t count;
        OlderFormat entries[VK_MAX_SPEAK_FORMATS];
        unsigned char guard[64];
    };
    auto older = std::make_unique<OlderCaps>();
    std::memset(older.get(), 0xEE, sizeof *older);
    older->dwSize = offsetof(OlderCaps, guard);
    for (OlderFormat& format : older->entries) {
        format.dwSize = sizeof format;
        for (OlderProperty& property : format.entries) property = {sizeof property, -1, -1};
    }
    auto param = Sized<SystemInfoParam>();
    param.type = VK_SYSTEM_INFO_SPEAKER;
    param.waitMs = kWait;
    param.buffer = older.get();
    param.bufferSize = offsetof(OlderCaps, guard);
    ASSERT_EQ(ErrorOf(VK_QuerySystemInfo(login, &param)), VK_OK);

    EXPECT_EQ(older->count, 2);
    const OlderFormat& first = older->entries[0];
    EXPECT_EQ(first.format, 3);
    ASSERT_EQ(first.count, 2);
    EXPECT_EQ(first.entries[1].dwSize, sizeof(OlderProperty));
    EXPECT_EQ(first.entries[1].bitRate, 32);
    EXPECT_EQ(first.entries[1].sampleBits, 16);
    EXPECT_EQ(first.entries[2].bitRate, 0);
    EXPECT_EQ(older->entries[1].format, 8);
    EXPECT_EQ(older->entries[1].entries[0].bitRate, 128);
    EXPECT_EQ(older->entries[1].dwSize, sizeof(OlderFormat));
    EXPECT_TRUE(std::all_of(std::begin(older->guard), std::end(older->guard),
                            [](unsigned char byte) { return byte == 0xEE; }));
}

TEST_F(SpeakerCapsTest, LongerAndShorterFormatsAndPropertiesAreWrittenAtTheHostsStrides) {
    constexpr size_t kFormats = offsetof(SpeakCapsInfo, entries);
    constexpr size_t kProperties = offsetof(SpeakAudioFormatCaps, entries);
    const struct {
        const char* name;
        uint32_t propertySize;
        uint32_t formatAdds;  // bytes behind the properties
    } cases[] = {
        {"8 bytes longer", sizeof(SpeakAudioProperty) + 8, 8},
        {"8 bytes shorter", sizeof(SpeakAudioProperty) - 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t formatSize = kProperties + VK_MAX_SPEAK_PROPERTIES * c.propertySize + c.formatAdds;
        const size_t size = kFormats + VK_MAX_SPEAK_FORMATS * formatSize;
        HostBytes host(size);
        host.Put(0, static_cast<int32_t>(size));
        const auto property = [&](size_t format, size_t i) {
            return kFormats + format * formatSize + kProperties + i * c.propertySize;
        };
        for (size_t f = 0; f < VK_MAX_SPEAK_FORMATS; ++f) {
            host.Put(kFormats + f * formatSize, formatSize);
            for (size_t i = 0; i < VK_MAX_SPEAK_PROPERTIES; ++i) host.Put(property(f, i), c.propertySize);
        }
        HostBytes expected = host;
        expected.Put(offsetof(SpeakCapsInfo, count), VK_MAX_SPEAK_FORMATS);
        for (size_t f = 0; f < VK_MAX_SPEAK_FORMATS; ++f) {
            const size_t format = kFormats + f * formatSize;
            expected.Put(format + offsetof(SpeakAudioFormatCaps, format), f == 0 ? VK_TALK_AUDIO_G711MU : 0);
            expected.Put(format + offsetof(SpeakAudioFormatCaps, count), f == 0 ? 1 : 0);
            for (size_t i = 0; i < VK_MAX_SPEAK_PROPERTIES; ++i) {
                const bool first = f == 0 && i == 0;
                expected.Put(property(f, i) + offsetof(SpeakAudioProperty, bitRate), first ? 64 : 0);
                if (c.propertySize < sizeof(SpeakAudioProperty)) continue;
                expected.Put(property(f, i) + offsetof(SpeakAudioProperty, sampleBits), first ? 8 : 0);
                expected.Put(property(f, i) + offsetof(SpeakAudioProperty, sampleRate), first ? 8000 : 0);
            }
        }
        auto param = Sized<SystemInfoParam>();
        param.type = VK_SYSTEM_INFO_SPEAKER;
        param.waitMs = kWait;
        param.buffer = host.data();
        param.bufferSize = static_cast<int32_t>(size);
        ASSERT_EQ(ErrorOf(VK_QuerySystemInfo(login, &param)), VK_OK);
        EXPECT_EQ(host.Mismatch(expected), host.Size())
            << "written where the host keeps it, and nowhere else";
    }
}

TEST_F(SpeakerCapsTest, TheReturnedSizeIsThatOfThisVersionWhateverTheHostsHolds) {
    const auto caps = std::make_unique<SpeakCapsInfo>(Sized<SpeakCapsInfo>());
    caps->dwSize = offsetof(SpeakCapsInfo, entries) + sizeof caps->entries[0];
    SystemInfoParam param{sizeof param, VK_SYSTEM_INFO_SPEAKER, 0, 0, kWait, caps.get(), sizeof *caps, -1};
    ASSERT_EQ(ErrorOf(VK_QuerySystemInfo(login, &param)), VK_OK);
    EXPECT_EQ(param.returnedSize, static_cast<int32_t>(sizeof(SpeakCapsInfo)));
    EXPECT_EQ(caps->count, VK_MAX_SPEAK_FORMATS);
}

}  // namespace
}  // namespace velkor_test
